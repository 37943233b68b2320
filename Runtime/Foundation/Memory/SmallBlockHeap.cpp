#include "Runtime/Foundation/Memory/SmallBlockHeap.h"

#include <pthread.h>

namespace
{
using FreeBlock = SmallPage::FreeBlock;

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
}

thread_local SmallBlockCacheSlot SmallBlockHeap::t_Caches[SmallBlockHeap::kMaxHeaps];

void SmallBlockHeap::RetireThreadCaches()
{
    std::lock_guard<std::mutex> lock(s_SlotMutex);
    for (int slot = 0; slot < SmallBlockHeap::kMaxHeaps; ++slot)
    {
        SmallBlockCacheSlot& entry = t_Caches[slot];
        if (entry.generation != 0 && s_SlotHeaps[slot] != nullptr && s_SlotGenerations[slot] == entry.generation)
            s_SlotHeaps[slot]->RetireCache(&entry.cache);
        entry.generation = 0;
    }
}

namespace
{
void RetireThreadCachesAtExit(void*)
{
    SmallBlockHeap::RetireThreadCaches();
}

void CreateExitKey()
{
    pthread_key_create(&s_ExitKey, RetireThreadCachesAtExit);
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

void* Pop(FreeBlock*& list)
{
    FreeBlock* block = list;
    list = block->next;
    block->tag = 0;
    ++SmallBlockRegion::PageOf(block)->liveCount;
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

// Makes the page the class's current one: its free list moves into the cache.
void MakeCurrent(SmallBlockThreadCache* cache, int sizeClass, SmallPage* page)
{
    cache->current[sizeClass] = page;
    cache->free[sizeClass] = page->freeList;
    page->freeList = nullptr;
}

// Gives the blocks a cache holds for a class back to the current page.
void ReturnCachedBlocks(SmallBlockThreadCache* cache, int sizeClass)
{
    FreeBlock* block = cache->free[sizeClass];
    cache->free[sizeClass] = nullptr;
    SmallPage* page = cache->current[sizeClass];
    while (block != nullptr)
    {
        FreeBlock* next = block->next;
        block->next = page->freeList;
        page->freeList = block;
        block = next;
    }
}

// Gives a page of a departing owner up: released when empty. Returns whether it still holds
// live blocks.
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

// Takes every page out of a departing cache, handing each to the callback after settling it.
template <class Keep>
void EmptyCache(SmallBlockThreadCache* cache, Keep keep)
{
    for (int sizeClass = 0; sizeClass < SmallBlockHeap::kClassCount; ++sizeClass)
    {
        SmallPage*& current = cache->current[sizeClass];
        if (current != nullptr)
            ReturnCachedBlocks(cache, sizeClass);
        while (current != nullptr)
        {
            SmallPage* page = current;
            UnlinkFromRing(current, page);
            if (SettlePage(page))
                keep(sizeClass, page);
        }
        cache->free[sizeClass] = nullptr;
    }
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
    auto orphan = [](int, SmallPage* page) { page->heap.store(OrphanMark(), std::memory_order_relaxed); };
    while (SmallBlockThreadCache* cache = m_Caches)
    {
        m_Caches = cache->next;
        EmptyCache(cache, orphan);
    }
    for (SmallPage*& abandoned : m_Abandoned)
    {
        while (SmallPage* page = abandoned)
        {
            abandoned = page->next;
            page->next = nullptr;
            if (SettlePage(page))
                orphan(0, page);
        }
    }
}

SmallBlockThreadCache* SmallBlockHeap::CreateCache()
{
    SmallBlockCacheSlot& entry = t_Caches[m_Slot];
    // A cache left from an earlier heap in the slot was emptied when that heap went.
    entry.cache = SmallBlockThreadCache{};
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        entry.cache.next = m_Caches;
        m_Caches = &entry.cache;
    }
    entry.generation = m_Generation;
    // Any value makes the thread's exit run the hook that hands its pages on.
    pthread_setspecific(s_ExitKey, this);
    return &entry.cache;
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
                MakeCurrent(cache, sizeClass, page);
                return Pop(cache->free[sizeClass]);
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
            MakeCurrent(cache, sizeClass, page);
            return Pop(cache->free[sizeClass]);
        }
    }
    SmallPage* page = NewPage(sizeClass);
    if (page == nullptr)
        return nullptr;
    page->thread.store(cache, std::memory_order_relaxed);
    LinkIntoRing(current, page);
    MakeCurrent(cache, sizeClass, page);
    return Pop(cache->free[sizeClass]);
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

SmallBlockHeap::FreeResult SmallBlockHeap::Deallocate(void* pointer)
{
    if (!SmallBlockRegion::Contains(pointer))
        return FreeResult::NotInHeap;
    SmallPage* page = SmallBlockRegion::PageOf(pointer);
    if (page->heap.load(std::memory_order_acquire) != this)
        return FreeResult::NotInHeap;
    if (BlockIndex(page, pointer) < 0)
        return FreeResult::NotLive;

    auto* block = static_cast<FreeBlock*>(pointer);
    if (IsFree(block))
        return FreeResult::NotLive;
    block->tag = SmallBlockRegion::FreeTag(block);

    SmallBlockCacheSlot& entry = t_Caches[m_Slot];
    SmallBlockThreadCache* mine = entry.generation == m_Generation ? &entry.cache : nullptr;
    if (mine != nullptr && page->thread.load(std::memory_order_relaxed) == mine)
    {
        --page->liveCount;
        SmallPage*& current = mine->current[page->sizeClass];
        if (current == page)
        {
            block->next = mine->free[page->sizeClass];
            mine->free[page->sizeClass] = block;
            return FreeResult::Freed;
        }
        block->next = page->freeList;
        page->freeList = block;
        if (page->liveCount == 0)
        {
            UnlinkFromRing(current, page);
            SmallBlockRegion::ReleasePage(page);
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
    return BlockIndex(SmallBlockRegion::PageOf(pointer), pointer) >= 0 && !IsFree(pointer);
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
    SmallBlockCacheSlot& entry = t_Caches[m_Slot];
    if (entry.generation == m_Generation)
        RetireCache(&entry.cache);
    entry.generation = 0;
}

void SmallBlockHeap::RetireCache(SmallBlockThreadCache* cache)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    EmptyCache(cache, [this](int sizeClass, SmallPage* page) {
        page->next = m_Abandoned[sizeClass];
        m_Abandoned[sizeClass] = page;
    });
    DetachCacheLocked(cache);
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
