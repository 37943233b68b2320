#pragma once

#include "Runtime/Foundation/Memory/SmallBlockRegion.h"

#include <cstddef>
#include <cstdint>
#include <mutex>

// A thread's cache of one heap: per size class, the page allocations come from (the class's
// pages form a ring through it) and that page's free blocks, taken out of it while it is
// current so that an allocation reads the thread's own list and nothing else.
struct SmallBlockThreadCache
{
    static constexpr int kClassCount = 16;

    SmallPage::FreeBlock* free[kClassCount];
    SmallPage* current[kClassCount];
    SmallBlockThreadCache* next;
};

// The caches live in each thread's own storage, one per heap slot; an entry is valid while the
// heap in the slot has the same generation.
struct SmallBlockCacheSlot
{
    SmallBlockThreadCache cache;
    uint64_t generation;
};

// Blocks of 1 to 256 bytes for one allocator, in pages of one size class. Each thread takes
// and returns its own blocks without a lock; a block freed on another thread goes back
// through a lock-free list that the owner takes over when it runs short. A heap refuses
// (answers null) when no heap slot or region page is left; the owner then uses its platform path.
class SmallBlockHeap
{
public:
    static constexpr size_t kMaxBlockSize = 256;
    static constexpr size_t kGranularity = 16;
    static constexpr int kClassCount = kMaxBlockSize / kGranularity;
    static_assert(kClassCount == SmallBlockThreadCache::kClassCount);
    // Heaps alive at once; each has a slot in every thread's table of caches.
    static constexpr int kMaxHeaps = 16;

    enum class FreeResult
    {
        NotInHeap, // not a block of this heap's pages; the owner looks elsewhere
        Freed,
        NotLive, // a block position of this heap that is not handed out: a double or wild free
    };

    SmallBlockHeap();
    ~SmallBlockHeap();
    SmallBlockHeap(const SmallBlockHeap&) = delete;
    SmallBlockHeap& operator=(const SmallBlockHeap&) = delete;

    static constexpr bool Serves(size_t size, int alignment)
    {
        return size <= kMaxBlockSize && alignment <= static_cast<int>(kGranularity);
    }

    void* Allocate(size_t size);
    FreeResult Deallocate(void* pointer);
    // Whether the pointer is a live block of this heap.
    bool Contains(const void* pointer) const;
    // Whether the pointer lies in a page of this heap (live or not).
    bool HoldsPage(const void* pointer) const;
    // The block size of a live block of this heap; 0 for any other pointer.
    size_t BlockSize(const void* pointer) const;

    // The calling thread gives its pages up (they go to other threads of this heap).
    void ReleaseThreadCache();

    // The thread-exit hook: the calling thread's pages of every heap go to other threads.
    static void RetireThreadCaches();

private:
    void RetireCache(SmallBlockThreadCache* cache);
    SmallBlockThreadCache* CacheForThisThread();
    SmallBlockThreadCache* CreateCache();
    void* AllocateSlow(SmallBlockThreadCache* cache, int sizeClass);
    SmallPage* AdoptAbandonedPage(int sizeClass);
    SmallPage* NewPage(int sizeClass);
    void DetachCacheLocked(SmallBlockThreadCache* cache);
    // A block's index in its page, or -1 for a pointer that is no block start.
    static int BlockIndex(const SmallPage* page, const void* pointer)
    {
        const uint64_t offset =
            static_cast<uint64_t>(static_cast<const char*>(pointer) - SmallBlockRegion::PageStart(page));
        const uint64_t index = (offset * page->indexMultiplier) >> 32;
        if (index >= page->capacity || index * page->blockSize != offset)
            return -1;
        return static_cast<int>(index);
    }

    static thread_local SmallBlockCacheSlot t_Caches[kMaxHeaps];

    int m_Slot = -1;
    uint64_t m_Generation = 0;
    mutable std::mutex m_Mutex;
    SmallBlockThreadCache* m_Caches = nullptr;
    // Pages of threads that have ended, still holding live blocks.
    SmallPage* m_Abandoned[kClassCount] = {};
};

inline void* SmallBlockHeap::Allocate(size_t size)
{
    const int sizeClass = size == 0 ? 0 : static_cast<int>((size - 1) / kGranularity);
    SmallBlockThreadCache* cache = CacheForThisThread();
    if (cache == nullptr)
        return nullptr;
    SmallPage::FreeBlock*& list = cache->free[sizeClass];
    SmallPage::FreeBlock* block = list;
    if (block == nullptr)
        return AllocateSlow(cache, sizeClass);
    list = block->next;
    block->tag = 0;
    ++SmallBlockRegion::PageOf(block)->liveCount;
    return block;
}

inline SmallBlockThreadCache* SmallBlockHeap::CacheForThisThread()
{
    if (m_Slot < 0)
        return nullptr;
    SmallBlockCacheSlot& entry = t_Caches[m_Slot];
    if (entry.generation == m_Generation)
        return &entry.cache;
    return CreateCache();
}

// A block of the small-block region whose heap is gone (blocks that outlive their allocator at
// shutdown): freeing it is ignored.
bool IsOrphanSmallBlock(const void* pointer);
