#include "Runtime/Player/SegmentPool.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <mutex>
#include <vector>

namespace
{
struct SegmentPool
{
    std::mutex lock;
    std::vector<uint8_t*> free;
    bool open = false;
};

// Never destroyed: readers still alive during static destruction give their buffers back here.
SegmentPool& GetPool()
{
    static SegmentPool* pool = new SegmentPool();
    return *pool;
}

uint8_t* AllocateSegmentBuffer()
{
    return static_cast<uint8_t*>(
        MemoryAllocate(kWebFileSegmentSize, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__));
}
} // namespace

void CreateSegmentPool()
{
    SegmentPool& pool = GetPool();
    std::lock_guard<std::mutex> lock(pool.lock);
    if (pool.open)
        return;
    pool.open = true;
    pool.free.reserve(kSegmentPoolKeepCount);
}

void DestroySegmentPool()
{
    SegmentPool& pool = GetPool();
    std::lock_guard<std::mutex> lock(pool.lock);
    for (uint8_t* buffer : pool.free)
        MemoryFree(buffer, kMemFile);
    pool.free.clear();
    pool.open = false;
}

uint8_t* TakeSegmentBuffer()
{
    SegmentPool& pool = GetPool();
    {
        std::lock_guard<std::mutex> lock(pool.lock);
        if (!pool.free.empty())
        {
            uint8_t* buffer = pool.free.back();
            pool.free.pop_back();
            return buffer;
        }
    }
    return AllocateSegmentBuffer();
}

void GiveBackSegmentBuffer(uint8_t* buffer)
{
    if (buffer == nullptr)
        return;
    SegmentPool& pool = GetPool();
    {
        std::lock_guard<std::mutex> lock(pool.lock);
        if (pool.open && int(pool.free.size()) < kSegmentPoolKeepCount)
        {
            pool.free.push_back(buffer);
            return;
        }
    }
    MemoryFree(buffer, kMemFile);
}

int GetPooledSegmentCount()
{
    SegmentPool& pool = GetPool();
    std::lock_guard<std::mutex> lock(pool.lock);
    return int(pool.free.size());
}
