#include "Kits/NetKit/NetKitMemory.h"

#include <enet/enet.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace
{
// Classes of 64 bytes to 16 KiB, doubling; anything larger goes to the system every time
// (ENet asks for that much only for large fragmented packets).
constexpr int kClassCount = 9;
constexpr size_t kSmallestClass = 64;
// Keeps the block behind it aligned for any type.
constexpr size_t kHeaderSize = alignof(std::max_align_t);
constexpr uint32_t kLargeBlock = 0xFFFFFFFFu;

struct FreeBlock
{
    FreeBlock* next;
};

struct Pool
{
    std::mutex lock;
    FreeBlock* free[kClassCount] = {};
};

Pool& GetPool()
{
    // Never destroyed: ENet may free blocks from a host destroyed during exit.
    static Pool* pool = new Pool();
    return *pool;
}

std::atomic<uint64_t> g_SystemAllocations{0};

int ClassOf(size_t size)
{
    size_t capacity = kSmallestClass;
    for (int index = 0; index < kClassCount; ++index, capacity *= 2)
        if (size <= capacity)
            return index;
    return -1;
}
} // namespace

void* NetKitAllocate(size_t size)
{
    const int sizeClass = ClassOf(size);
    if (sizeClass >= 0)
    {
        Pool& pool = GetPool();
        std::lock_guard<std::mutex> guard(pool.lock);
        if (FreeBlock* block = pool.free[sizeClass])
        {
            pool.free[sizeClass] = block->next;
            return block;
        }
    }
    const size_t capacity = sizeClass >= 0 ? kSmallestClass << sizeClass : size;
    auto* raw = static_cast<uint8_t*>(std::malloc(kHeaderSize + capacity));
    if (raw == nullptr)
        return nullptr;
    g_SystemAllocations.fetch_add(1, std::memory_order_relaxed);
    *reinterpret_cast<uint32_t*>(raw) = sizeClass >= 0 ? static_cast<uint32_t>(sizeClass) : kLargeBlock;
    return raw + kHeaderSize;
}

void NetKitFree(void* block)
{
    if (block == nullptr)
        return;
    uint8_t* raw = static_cast<uint8_t*>(block) - kHeaderSize;
    const uint32_t sizeClass = *reinterpret_cast<uint32_t*>(raw);
    if (sizeClass == kLargeBlock)
    {
        std::free(raw);
        return;
    }
    Pool& pool = GetPool();
    std::lock_guard<std::mutex> guard(pool.lock);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.free[sizeClass];
    pool.free[sizeClass] = freed;
}

uint64_t NetKitSystemAllocationCount()
{
    return g_SystemAllocations.load(std::memory_order_relaxed);
}

bool NetKitInitializeTransport()
{
    static const bool started = [] {
        ENetCallbacks callbacks{};
        callbacks.malloc = &NetKitAllocate;
        callbacks.free = &NetKitFree;
        callbacks.no_memory = [] { std::abort(); };
        return enet_initialize_with_callbacks(ENET_VERSION, &callbacks) == 0;
    }();
    return started;
}
