#include "Runtime/Foundation/Memory/SmallBlockHeap.h"

#include <pthread.h>

#include <cstdlib>

struct SmallBlockThreadCache
{
    // Per class, the page allocations come from; the class's pages form a ring through it.
    SmallPage* current[SmallBlockHeap::kClassCount];
    SmallBlockThreadCache* next;
};

namespace
{
using FreeBlock = SmallPage::FreeBlock;

// A thread's cache of one heap, valid while the heap in the slot has the same generation.
struct CacheSlot
{
    SmallBlockThreadCache* cache;
    uint64_t generation;
};

thread_local CacheSlot t_Caches[SmallBlockHeap::kMaxHeaps];

std::mutex s_SlotMutex;
SmallBlockHeap* s_SlotHeaps[SmallBlockHeap::kMaxHeaps];
uint64_t s_SlotGenerations[SmallBlockHeap::kMaxHeaps];
uint64_t s_NextGeneration = 0;

pthread_once_t s_ExitKeyOnce = PTHREAD_ONCE_INIT;
pthread_key_t s_ExitKey;

// The heap of pages whose allocator is gone while blocks in them were still live.
SmallBlockHeap* OrphanMark()
{
    static char s_Mark;
    return reinterpret_cast<SmallBlockHeap*>(&s_Mark);
}

void RetireThreadCaches(void*)
{
    std::lock_guard<std::mutex> lock(s_SlotMutex);
    for (int slot = 0; slot < SmallBlockHeap::kMaxHeaps; ++slot)
    {
        CacheSlot& entry = t_Caches[slot];
        if (entry.cache != nullptr && s_SlotHeaps[slot] != nullptr && s_SlotGenerations[slot] == entry.generation)
            s_SlotHeaps[slot]->RetireCache(entry.cache);
        entry = {};
    }
}

void CreateExitKey()
{
    pthread_key_create(&s_ExitKey, RetireThreadCaches);
}

bool IsFree(const void* block)
{
    return static_cast<const FreeBlock*>(block)->tag == SmallBlockRegion::FreeTag(block);
}

char* BlockAt(const SmallPage* page, int index)
{
    return SmallBlockRegion::PageStart(page) + static_cast<size_t>(index) * page->blockSize;
}

// Takes over the blocks other threads freed into the page. Owner only.
void CollectRemoteFrees(SmallPage* page)
{
    if (page->remoteFree.load(std::memory_order_relaxed) == nullptr)
        return;
    FreeBlock* block = page->remoteFree.exchange(nullptr, std::memory_order_acquire);
    while (block != nullptr)
    {
        FreeBlock* next = block->next;
        block->next = page->freeList;
        page->freeList = block;
        --page->liveCount;
        block = next;
    }
}

void* Pop(SmallPage* page)
{
    FreeBlock* block = page->freeList;
    page->freeList = block->next;
    block->tag = 0;
    ++page->liveCount;
    return block;
}

void LinkIntoRing(SmallPage*& current, SmallPage* page)
{
    if (current == nullptr)
    {
        page->previous = page->next = page;
        current = page;
        return;
    }
    page->next = current->next;
    page->previous = current;
    current->next->previous = page;
    current->next = page;
}

void UnlinkFromRing(SmallPage*& current, SmallPage* page)
{
    if (page->next == page)
    {
        current = nullptr;
    }
    else
    {
        page->previous->next = page->next;
        page->next->previous = page->previous;
        if (current == page)
            current = page->next;
    }
    page->previous = page->next = nullptr;
}

// Gives a page of a departing owner up: released when empty, else handed to the caller's list.
// Returns whether the page still holds live blocks.
bool SettlePage(SmallPage* page)
{
    CollectRemoteFrees(page);
    page->thread.store(nullptr, std::memory_order_relaxed);
    if (page->liveCount == 0)
    {
        SmallBlockRegion::ReleasePage(page);
        return false;
    }
    return true;
}
}

bool IsOrphanSmallBlock(const void* pointer)
{
    return SmallBlockRegion::Contains(pointer) &&
           SmallBlockRegion::PageOf(pointer)->heap.load(std::memory_order_relaxed) == OrphanMark();
}

SmallBlockHeap::SmallBlockHeap()
{
    pthread_once(&s_ExitKeyOnce, CreateExitKey);
    std::lock_guard<std::mutex> lock(s_SlotMutex);
    for (int slot = 0; slot < kMaxHeaps; ++slot)
    {
        if (s_SlotHeaps[slot] == nullptr)
        {
            m_Slot = slot;
            m_Generation = ++s_NextGeneration;
            s_SlotHeaps[slot] = this;
            s_SlotGenerations[slot] = m_Generation;
            return;
        }
    }
}

SmallBlockHeap::~SmallBlockHeap()
{
    std::lock_guard<std::mutex> slotLock(s_SlotMutex);
    if (m_Slot < 0)
        return;
    s_SlotHeaps[m_Slot] = nullptr;
    s_SlotGenerations[m_Slot] = 0;

    std::lock_guard<std::mutex> lock(m_Mutex);
    auto orphanOrRelease = [](SmallPage* page) {
        if (SettlePage(page))
            page->heap.store(OrphanMark(), std::memory_order_relaxed);
    };
    while (SmallBlockThreadCache* cache = m_Caches)
    {
        for (SmallPage*& current : cache->current)
        {
            while (current != nullptr)
            {
                SmallPage* page = current;
                UnlinkFromRing(current, page);
                orphanOrRelease(page);
            }
        }
        m_Caches = cache->next;
        std::free(cache);
    }
    for (SmallPage*& abandoned : m_Abandoned)
    {
        while (SmallPage* page = abandoned)
        {
            abandoned = page->next;
            page->next = nullptr;
            orphanOrRelease(page);
        }
    }
}

SmallBlockThreadCache* SmallBlockHeap::CacheForThisThread()
{
    if (m_Slot < 0)
        return nullptr;
    const CacheSlot& entry = t_Caches[m_Slot];
    if (entry.generation == m_Generation)
        return entry.cache;
    return CreateCache();
}

SmallBlockThreadCache* SmallBlockHeap::CreateCache()
{
    auto* cache = static_cast<SmallBlockThreadCache*>(std::calloc(1, sizeof(SmallBlockThreadCache)));
    if (cache == nullptr)
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        cache->next = m_Caches;
        m_Caches = cache;
    }
    t_Caches[m_Slot] = {cache, m_Generation};
    // Any value makes the thread's exit run the hook that hands its pages on.
    pthread_setspecific(s_ExitKey, this);
    return cache;
}

void* SmallBlockHeap::Allocate(size_t size)
{
    const int sizeClass = size == 0 ? 0 : static_cast<int>((size - 1) / kGranularity);
    SmallBlockThreadCache* cache = CacheForThisThread();
    if (cache == nullptr)
        return nullptr;
    SmallPage* page = cache->current[sizeClass];
    if (page != nullptr && page->freeList != nullptr)
        return Pop(page);
    return AllocateSlow(cache, sizeClass);
}

void* SmallBlockHeap::AllocateSlow(SmallBlockThreadCache* cache, int sizeClass)
{
    SmallPage*& current = cache->current[sizeClass];
    if (SmallPage* start = current)
    {
        SmallPage* page = start;
        do
        {
            CollectRemoteFrees(page);
            if (page->freeList != nullptr)
            {
                current = page;
                return Pop(page);
            }
            page = page->next;
        } while (page != start);
    }
    while (SmallPage* page = AdoptAbandonedPage(sizeClass))
    {
        page->thread.store(cache, std::memory_order_relaxed);
        CollectRemoteFrees(page);
        LinkIntoRing(current, page);
        if (page->freeList != nullptr)
        {
            current = page;
            return Pop(page);
        }
    }
    SmallPage* page = NewPage(sizeClass);
    if (page == nullptr)
        return nullptr;
    page->thread.store(cache, std::memory_order_relaxed);
    LinkIntoRing(current, page);
    current = page;
    return Pop(page);
}

SmallPage* SmallBlockHeap::AdoptAbandonedPage(int sizeClass)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    SmallPage* page = m_Abandoned[sizeClass];
    if (page != nullptr)
    {
        m_Abandoned[sizeClass] = page->next;
        page->next = nullptr;
    }
    return page;
}

SmallPage* SmallBlockHeap::NewPage(int sizeClass)
{
    SmallPage* page = SmallBlockRegion::AcquirePage();
    if (page == nullptr)
        return nullptr;
    const uint32_t blockSize = static_cast<uint32_t>((sizeClass + 1) * kGranularity);
    page->blockSize = blockSize;
    page->capacity = static_cast<uint32_t>(SmallBlockRegion::kPageSize / blockSize);
    // Exact for every offset inside a page: the rounding error stays below one block.
    page->indexMultiplier = static_cast<uint32_t>((uint64_t(1) << 32) / blockSize + 1);
    page->sizeClass = static_cast<uint32_t>(sizeClass);
    page->liveCount = 0;
    // Blocks in address order, so that a fresh page hands out neighbouring blocks.
    FreeBlock* list = nullptr;
    for (int index = static_cast<int>(page->capacity) - 1; index >= 0; --index)
    {
        auto* block = reinterpret_cast<FreeBlock*>(BlockAt(page, index));
        block->next = list;
        block->tag = SmallBlockRegion::FreeTag(block);
        list = block;
    }
    page->freeList = list;
    page->heap.store(this, std::memory_order_release);
    return page;
}

int SmallBlockHeap::BlockIndex(const SmallPage* page, const void* pointer)
{
    const uint64_t offset =
        static_cast<uint64_t>(static_cast<const char*>(pointer) - SmallBlockRegion::PageStart(page));
    const uint64_t index = (offset * page->indexMultiplier) >> 32;
    if (index >= page->capacity || index * page->blockSize != offset)
        return -1;
    return static_cast<int>(index);
}

SmallBlockHeap::FreeResult SmallBlockHeap::Deallocate(void* pointer)
{
    if (!SmallBlockRegion::Contains(pointer))
        return FreeResult::NotInHeap;
    SmallPage* page = SmallBlockRegion::PageOf(pointer);
    if (page->heap.load(std::memory_order_acquire) != this)
        return FreeResult::NotInHeap;
    const int index = BlockIndex(page, pointer);
    if (index < 0)
        return FreeResult::NotLive;

    auto* block = static_cast<FreeBlock*>(pointer);
    if (IsFree(block))
        return FreeResult::NotLive;
    block->tag = SmallBlockRegion::FreeTag(block);

    const CacheSlot& entry = t_Caches[m_Slot];
    SmallBlockThreadCache* mine = entry.generation == m_Generation ? entry.cache : nullptr;
    if (mine != nullptr && page->thread.load(std::memory_order_relaxed) == mine)
    {
        block->next = page->freeList;
        page->freeList = block;
        if (--page->liveCount == 0)
        {
            SmallPage*& current = mine->current[page->sizeClass];
            if (current != page)
            {
                UnlinkFromRing(current, page);
                SmallBlockRegion::ReleasePage(page);
            }
        }
        return FreeResult::Freed;
    }

    // Another thread's block: its owner takes it over from the page's list of remote frees.
    FreeBlock* head = page->remoteFree.load(std::memory_order_relaxed);
    do
    {
        block->next = head;
    } while (!page->remoteFree.compare_exchange_weak(head, block, std::memory_order_release,
                                                     std::memory_order_relaxed));
    return FreeResult::Freed;
}

bool SmallBlockHeap::HoldsPage(const void* pointer) const
{
    return SmallBlockRegion::Contains(pointer) &&
           SmallBlockRegion::PageOf(pointer)->heap.load(std::memory_order_acquire) == this;
}

bool SmallBlockHeap::Contains(const void* pointer) const
{
    if (!HoldsPage(pointer))
        return false;
    const SmallPage* page = SmallBlockRegion::PageOf(pointer);
    return BlockIndex(page, pointer) >= 0 && !IsFree(pointer);
}

size_t SmallBlockHeap::BlockSize(const void* pointer) const
{
    return Contains(pointer) ? SmallBlockRegion::PageOf(pointer)->blockSize : 0;
}

void SmallBlockHeap::ReleaseThreadCache()
{
    if (m_Slot < 0)
        return;
    std::lock_guard<std::mutex> slotLock(s_SlotMutex);
    CacheSlot& entry = t_Caches[m_Slot];
    if (entry.generation == m_Generation && entry.cache != nullptr)
        RetireCache(entry.cache);
    entry = {};
}

void SmallBlockHeap::RetireCache(SmallBlockThreadCache* cache)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (int sizeClass = 0; sizeClass < kClassCount; ++sizeClass)
    {
        SmallPage*& current = cache->current[sizeClass];
        while (current != nullptr)
        {
            SmallPage* page = current;
            UnlinkFromRing(current, page);
            if (SettlePage(page))
            {
                page->next = m_Abandoned[sizeClass];
                m_Abandoned[sizeClass] = page;
            }
        }
    }
    DetachCacheLocked(cache);
    std::free(cache);
}

void SmallBlockHeap::DetachCacheLocked(SmallBlockThreadCache* cache)
{
    for (SmallBlockThreadCache** link = &m_Caches; *link != nullptr; link = &(*link)->next)
    {
        if (*link == cache)
        {
            *link = cache->next;
            return;
        }
    }
}
