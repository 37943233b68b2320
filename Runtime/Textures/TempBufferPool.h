#pragma once

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Utilities/BlockPool.h"

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <list>
#include <new>
#include <set>

class RenderTexture;

// Allocates container nodes one at a time from a block pool of its own per node type, so that
// the pool's lists stay off the general heap once warm. The block pool is made on first use
// under a thread-safe one-time initialisation and kept for the process: a list may still hand
// back its nodes after the engine's pool list was freed at shutdown.
template <class T>
struct PoolNodeAllocator
{
    using value_type = T;
    static constexpr int32_t kGrowthBytes = 32 * 1024;

    PoolNodeAllocator() = default;
    template <class U>
    PoolNodeAllocator(const PoolNodeAllocator<U>&)
    {
    }

    T* allocate(size_t count)
    {
        if (count != 1)
            return static_cast<T*>(::operator new(count * sizeof(T)));
        void* block = NodePool().AllocateBlock();
        if (block == nullptr)
            std::abort(); // out of memory: the block pool reported it, and a container cannot go on
        return static_cast<T*>(block);
    }
    void deallocate(T* pointer, size_t count)
    {
        if (count != 1)
            ::operator delete(pointer);
        else
            NodePool().Deallocate(pointer);
    }

    static BlockPool& NodePool()
    {
        static BlockPool* const pool = [] {
            void* storage = MemoryAllocate(sizeof(BlockPool), alignof(BlockPool), kMemPoolAlloc, kAllocateOptionNone,
                                           "", __LINE__);
            return new (storage) BlockPool(static_cast<int32_t>(sizeof(T)), kGrowthBytes, kMemPoolAlloc);
        }();
        return *pool;
    }

    template <class U>
    friend bool operator==(const PoolNodeAllocator&, const PoolNodeAllocator<U>&)
    {
        return true;
    }
};

// Short-lived render textures handed out by description and recycled by age: a released
// texture waits in the free list, is handed out again to the next matching request and is
// destroyed once it has waited too many frames. Main thread only.
class TempBufferPool
{
public:
    // Acquire options.
    static constexpr uint32_t kOptionCube = 1;
    static constexpr uint32_t kOptionDiscardable = 2;
    static constexpr uint32_t kOptionPoolDepth = 4;
    // readWrite: 0 follows the player's colour space, 1 linear, 2 sRGB.
    static constexpr int kReadWriteDefault = 0;
    static constexpr int kReadWriteLinear = 1;
    static constexpr int kReadWriteSRGB = 2;

    TempBufferPool() = default;
    ~TempBufferPool() { DestroyAll(); }
    TempBufferPool(const TempBufferPool&) = delete;
    TempBufferPool& operator=(const TempBufferPool&) = delete;

    // A side of -n (n >= 1) is the current camera's side divided by n, 0 its whole side. Null,
    // without a message, for invalid requests.
    RenderTexture* Acquire(int width, int height, int depthFormat, int format, uint32_t options, int readWrite,
                           int antiAliasing);
    void Release(RenderTexture* texture);
    // Ages the free textures by a frame; those older than maxAge frames are destroyed.
    void ReleaseUnused(int maxAge);
    void DestroyAll();

    size_t GetFreeCount() const { return m_Free.size(); }
    size_t GetTakenCount() const { return m_Taken.size(); }
    int32_t GetCreatedCount() const { return m_CreatedCount; }

private:
    struct FreeEntry
    {
        int32_t textureID;
        int32_t releaseStamp;
    };

    std::list<FreeEntry, PoolNodeAllocator<FreeEntry>> m_Free; // oldest release first
    std::set<int32_t, std::less<int32_t>, PoolNodeAllocator<int32_t>> m_Taken;
    int32_t m_CreatedCount = 0;
    int32_t m_FrameCounter = 0;
};

// The engine's pool lives from engine initialisation to shutdown.
void CreateTempBufferPool();
void DestroyTempBufferPool();
TempBufferPool& GetTempBufferPool();
TempBufferPool* GetTempBufferPoolIfExists();
