#pragma once

#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/AllocationHeader.h"
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/TLSFPool.h"
#include "Runtime/Foundation/Threads/RecursiveMutex.h"
#include "Runtime/Foundation/Threads/ThreadID.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

// A heap on TLSF pools taken from the platform layer: requests below a quarter of the pool
// size share pools, larger ones get a region of their own. It needs no heap itself, so it
// serves the engine before start-up and stays as the fallback for every label.
template <class LLAllocator>
class DynamicHeapAllocator : public BaseAllocator
{
public:
    // Requests whose padded size is below splitSize use the small-pool list, the others the
    // large-pool list. With useLocking every allocate, resize and free holds the mutex.
    DynamicHeapAllocator(size_t poolSize, size_t splitSize, bool useLocking, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool Contains(const void* pointer) override;
    bool CheckIntegrity() override;

    void GetFreeBlockHistogram(uint32_t* counters, int count) override;
    void GetUsedBlockHistogram(uint32_t* counters, int count) override;

    size_t BlockSize(const void* pointer) const override;
    const void* AllocationAddress(const void* pointer) const override { return pointer; }

    // The block header keeps the size in 31 bits; larger requests are refused.
    static constexpr size_t kMaxRequestSize = (size_t{1} << 31) - 1;

    size_t GetPoolCount() const;
    size_t GetLargeAllocationCount() const;

private:
    struct PoolElement
    {
        PoolElement* next;
        PoolElement* previous;
        tlsf_t tlsfPool;
        void* memoryBase;
        uint32_t memorySize;
        uint32_t allocationCount;
        uint32_t allocationSize;
    };

    // Most recently successful pool first.
    struct PoolList
    {
        PoolElement* first = nullptr;
        PoolElement* last = nullptr;
    };

    struct LargeAllocation
    {
        LargeAllocation* next;
        void* memoryBase;
        void* returnedPointer;
        size_t size;
    };

    // Holds the mutex for a scope when asked to.
    class OptionalLock
    {
    public:
        OptionalLock(RecursiveMutex& mutex, bool lock) : m_Mutex(lock ? &mutex : nullptr)
        {
            if (m_Mutex != nullptr)
                m_Mutex->Lock();
        }
        ~OptionalLock()
        {
            if (m_Mutex != nullptr)
                m_Mutex->Unlock();
        }
        OptionalLock(const OptionalLock&) = delete;
        OptionalLock& operator=(const OptionalLock&) = delete;

    private:
        RecursiveMutex* m_Mutex;
    };

    void* AllocateFromPools(PoolList& list, size_t size, size_t total, PoolElement*& pool);
    PoolElement* CreatePool(PoolList& list, size_t size);
    void ReleasePool(PoolList& list, PoolElement* pool);
    void LinkFront(PoolList& list, PoolElement* pool);
    void Unlink(PoolList& list, PoolElement* pool);
    PoolElement* FindPool(const void* pointer, PoolList*& list) const;
    LargeAllocation** FindLargeAllocation(const void* pointer);
    static bool IsLivePoolBlock(const PoolElement& pool, const void* pointer);
    void AddHistogram(uint32_t* counters, int count, bool used);

    static void ReportLargeAllocationFailure();
    static void ReportUnknownPointer();
    static bool IsValidAlignment(int alignment);
    static void ReportInvalidAlignment();
    static size_t RoundToClass(size_t total);
    static void HistogramWalker(void* pointer, size_t size, int used, void* user);
    static void CountUsedWalker(void* pointer, size_t size, int used, void* user);

    struct HistogramWalk
    {
        uint32_t* counters;
        int count;
        bool used;
    };

    static constexpr size_t kOverhead = AllocationHeader::kOverheadPerBlock;

    size_t m_SplitSize;
    PoolList m_SmallPools;
    PoolList m_LargePools;
    mutable RecursiveMutex m_Mutex;
    bool m_UseLocking;
    size_t m_PoolSize;
    LargeAllocation* m_LargeAllocations = nullptr;
};

// The definitions stay in the header so that a test can stand the heap on a platform layer
// of its own; the engine's instantiation is compiled once in DynamicHeapAllocator.cpp.

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::ReportLargeAllocationFailure()
{
    ConsolePrintf("DynamicHeapAllocator out of memory - Could not get memory for large allocation");
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::ReportUnknownPointer()
{
    ReportLogMessage("Could not find reallocpointer in LargeAllocationlist", 0, "", 307, kLogModeError, 0);
}

template <class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::IsValidAlignment(int alignment)
{
    return alignment > 0 && std::has_single_bit(static_cast<unsigned>(alignment));
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::ReportInvalidAlignment()
{
    ReportLogMessage("DynamicHeapAllocator: alignment must be a positive power of two", 0, "", __LINE__, kLogModeError,
                     0);
}

// Raised to the TLSF list granularity so that the head of the first list the pool finds
// already fits and a pool with a free block of the class succeeds at once.
template <class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::RoundToClass(size_t total)
{
    if (total <= 32)
        return total;
    const size_t granule = size_t{1} << (std::bit_width(total) - 1 - 5);
    return (total + granule - 1) & ~(granule - 1);
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::HistogramWalker(void*, size_t size, int used, void* user)
{
    auto* walk = static_cast<HistogramWalk*>(user);
    if ((used != 0) != walk->used)
        return;
    const int log2 = std::bit_width(size) - 1;
    ++walk->counters[std::min(log2, walk->count - 1)];
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::CountUsedWalker(void*, size_t, int used, void* user)
{
    if (used != 0)
        ++*static_cast<uint32_t*>(user);
}

template <class LLAllocator>
DynamicHeapAllocator<LLAllocator>::DynamicHeapAllocator(size_t poolSize, size_t splitSize, bool useLocking,
                                                        const char* name)
    : BaseAllocator(name)
    , m_SplitSize(splitSize)
    , m_UseLocking(useLocking)
    , m_PoolSize(poolSize)
{
}

template <class LLAllocator>
DynamicHeapAllocator<LLAllocator>::~DynamicHeapAllocator()
{
    RecursiveMutexAutoLock lock(m_Mutex);
    for (PoolList* list : {&m_SmallPools, &m_LargePools})
    {
        while (list->first != nullptr)
            ReleasePool(*list, list->first);
    }
    // Large regions still outstanding stay with the platform; only their records go.
    while (m_LargeAllocations != nullptr)
    {
        LargeAllocation* next = m_LargeAllocations->next;
        LLAllocator::Free(m_LargeAllocations);
        m_LargeAllocations = next;
    }
}

template <class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Allocate(size_t size, int alignment)
{
    if (!IsValidAlignment(alignment))
    {
        ReportInvalidAlignment();
        return nullptr;
    }
    OptionalLock lock(m_Mutex, m_UseLocking);
    // Bigger sizes do not fit the header's size word (and would overflow the padding below).
    if (size > kMaxRequestSize)
    {
        ReportLargeAllocationFailure();
        return nullptr;
    }

    const size_t total = RoundToClass(AllocationHeader::RegionSize(size, alignment));
    PoolList& list = total < m_SplitSize ? m_SmallPools : m_LargePools;
    PoolElement* pool = nullptr;
    if (void* raw = AllocateFromPools(list, size, total, pool))
    {
        ++pool->allocationCount;
        pool->allocationSize += static_cast<uint32_t>(size);
        RecordAllocation(size, kOverhead);
        return AllocationHeader::Write(raw, size, alignment);
    }

    void* region = LLAllocator::Malloc(total);
    auto* record = region != nullptr ? static_cast<LargeAllocation*>(LLAllocator::Malloc(sizeof(LargeAllocation)))
                                     : nullptr;
    if (record == nullptr)
    {
        LLAllocator::Free(region);
        ReportLargeAllocationFailure();
        return nullptr;
    }
    void* pointer = AllocationHeader::Write(region, size, alignment);
    {
        RecursiveMutexAutoLock listLock(m_Mutex);
        *record = {m_LargeAllocations, region, pointer, size};
        m_LargeAllocations = record;
    }
    m_ReservedBytes += size;
    RecordAllocation(size, kOverhead);
    return pointer;
}

template <class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::AllocateFromPools(PoolList& list, size_t size, size_t total,
                                                           PoolElement*& pool)
{
    if (list.first != nullptr)
    {
        if (void* raw = tlsf_malloc(list.first->tlsfPool, total))
        {
            pool = list.first;
            return raw;
        }
    }
    if (size >= m_PoolSize / 4)
        return nullptr;

    // The first pool has just failed; try the others, oldest success first.
    for (PoolElement* candidate = list.last; candidate != nullptr && candidate != list.first;
         candidate = candidate->previous)
    {
        if (void* raw = tlsf_malloc(candidate->tlsfPool, total))
        {
            RecursiveMutexAutoLock listLock(m_Mutex);
            Unlink(list, candidate);
            LinkFront(list, candidate);
            pool = candidate;
            return raw;
        }
    }

    if (m_PoolSize <= 2 * size)
        return nullptr;
    PoolElement* created = CreatePool(list, size);
    if (created == nullptr)
        return nullptr;
    void* raw = tlsf_malloc(created->tlsfPool, total);
    if (raw == nullptr)
    {
        // A pool halved down near the request can be too small for its padding; the request
        // then takes its own region and the empty pool goes back at once.
        ReleasePool(list, created);
        return nullptr;
    }
    pool = created;
    return raw;
}

template <class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::PoolElement* DynamicHeapAllocator<LLAllocator>::CreatePool(PoolList& list,
                                                                                                      size_t size)
{
    // The record keeps the region size in 32 bits, and a region below the TLSF minimum
    // cannot hold a pool: such requests take the large-allocation path instead.
    size_t regionSize = m_PoolSize;
    if (regionSize > std::numeric_limits<uint32_t>::max() || regionSize < kTLSFMinimumPoolSize)
        return nullptr;
    void* region = LLAllocator::Malloc(regionSize);
    while (region == nullptr)
    {
        regionSize /= 2;
        if (regionSize <= 2 * size || regionSize < kTLSFMinimumPoolSize)
            return nullptr;
        region = LLAllocator::Malloc(regionSize);
    }
    auto* pool = static_cast<PoolElement*>(LLAllocator::Malloc(sizeof(PoolElement)));
    tlsf_t tlsfPool = pool != nullptr ? tlsf_create(region, regionSize) : nullptr;
    if (tlsfPool == nullptr)
    {
        LLAllocator::Free(pool);
        LLAllocator::Free(region);
        return nullptr;
    }
    *pool = {nullptr, nullptr, tlsfPool, region, static_cast<uint32_t>(regionSize), 0, 0};
    m_ReservedBytes += regionSize;
    RecursiveMutexAutoLock listLock(m_Mutex);
    LinkFront(list, pool);
    return pool;
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::ReleasePool(PoolList& list, PoolElement* pool)
{
    RecursiveMutexAutoLock listLock(m_Mutex);
    Unlink(list, pool);
    tlsf_destroy(pool->tlsfPool);
    LLAllocator::Free(pool->memoryBase);
    m_ReservedBytes -= pool->memorySize;
    LLAllocator::Free(pool);
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::LinkFront(PoolList& list, PoolElement* pool)
{
    pool->previous = nullptr;
    pool->next = list.first;
    if (list.first != nullptr)
        list.first->previous = pool;
    else
        list.last = pool;
    list.first = pool;
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::Unlink(PoolList& list, PoolElement* pool)
{
    if (pool->previous != nullptr)
        pool->previous->next = pool->next;
    else
        list.first = pool->next;
    if (pool->next != nullptr)
        pool->next->previous = pool->previous;
    else
        list.last = pool->previous;
    pool->next = pool->previous = nullptr;
}

template <class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::PoolElement* DynamicHeapAllocator<LLAllocator>::FindPool(
    const void* pointer, PoolList*& list) const
{
    const auto* address = static_cast<const char*>(pointer);
    for (const PoolList* candidateList : {&m_SmallPools, &m_LargePools})
    {
        for (PoolElement* pool = candidateList->first; pool != nullptr; pool = pool->next)
        {
            const auto* base = static_cast<const char*>(pool->memoryBase);
            if (address >= base && address < base + pool->memorySize)
            {
                list = const_cast<PoolList*>(candidateList);
                return pool;
            }
        }
    }
    return nullptr;
}

// The header of a freed block is overwritten by the pool's free links, so the raw address
// it gives is checked for plausibility before the pool is asked whether the block lives.
template <class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::IsLivePoolBlock(const PoolElement& pool, const void* pointer)
{
    const char* base = static_cast<const char*>(pool.memoryBase);
    const char* firstUser = base + kTLSFControlSize + 8;
    const char* address = static_cast<const char*>(pointer);
    if (address < firstUser + AllocationHeader::kHeaderSize)
        return false;
    const size_t gap = AllocationHeader::Gap(pointer);
    if (gap > static_cast<size_t>(address - firstUser) - AllocationHeader::kHeaderSize)
        return false;
    const char* raw = address - AllocationHeader::kHeaderSize - gap;
    return (raw - base) % 8 == 0 && tlsf_block_is_used(raw);
}

template <class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::LargeAllocation** DynamicHeapAllocator<LLAllocator>::FindLargeAllocation(
    const void* pointer)
{
    for (LargeAllocation** link = &m_LargeAllocations; *link != nullptr; link = &(*link)->next)
    {
        if ((*link)->returnedPointer == pointer)
            return link;
    }
    return nullptr;
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    OptionalLock lock(m_Mutex, m_UseLocking);

    // Ownership is decided from the pointer before its header is read, so a foreign
    // pointer is reported rather than followed.
    PoolList* list = nullptr;
    PoolElement* pool = FindPool(pointer, list);
    // A second free of a pool block would otherwise count twice and could give the pool
    // back while other blocks still live in it.
    if (pool != nullptr && !IsLivePoolBlock(*pool, pointer))
        pool = nullptr;
    if (pool != nullptr)
    {
        const size_t size = AllocationHeader::BlockSize(pointer);
        RecordDeallocation(size, kOverhead);
        --pool->allocationCount;
        pool->allocationSize -= static_cast<uint32_t>(size);
        tlsf_free(pool->tlsfPool, AllocationHeader::RawRegion(pointer));
        if (pool->allocationCount == 0)
            ReleasePool(*list, pool);
        return;
    }

    if (LargeAllocation** link = FindLargeAllocation(pointer))
    {
        LargeAllocation* record = *link;
        {
            RecursiveMutexAutoLock listLock(m_Mutex);
            *link = record->next;
        }
        LLAllocator::Free(record->memoryBase);
        m_ReservedBytes -= record->size;
        RecordDeallocation(record->size, kOverhead);
        LLAllocator::Free(record);
        return;
    }

    ReportUnknownPointer();
}

template <class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    if (!IsValidAlignment(alignment))
    {
        ReportInvalidAlignment();
        return nullptr;
    }
    OptionalLock lock(m_Mutex, m_UseLocking);
    if (size > kMaxRequestSize)
    {
        ReportLargeAllocationFailure();
        return nullptr;
    }

    PoolList* list = nullptr;
    PoolElement* pool = FindPool(pointer, list);
    if (pool != nullptr && !IsLivePoolBlock(*pool, pointer))
        pool = nullptr;
    if (pool == nullptr && FindLargeAllocation(pointer) == nullptr)
    {
        ReportUnknownPointer();
        return nullptr;
    }

    const size_t oldSize = AllocationHeader::BlockSize(pointer);
    const size_t kept = std::min(oldSize, size);
    if (pool != nullptr)
    {
        const size_t oldGap = AllocationHeader::Gap(pointer);
        const size_t rawSize = AllocationHeader::RegionSize(size, alignment);
        // A smaller alignment than before can leave the kept bytes beyond the trimmed end;
        // such a block moves instead.
        if (AllocationHeader::kHeaderSize + oldGap + kept <= rawSize)
        {
            if (void* raw = tlsf_realloc(pool->tlsfPool, AllocationHeader::RawRegion(pointer), rawSize))
            {
                const size_t newGap = AllocationHeader::GapFor(raw, alignment);
                char* data = static_cast<char*>(raw) + AllocationHeader::kHeaderSize;
                if (newGap != oldGap)
                    std::memmove(data + newGap, data + oldGap, kept);
                pool->allocationSize = static_cast<uint32_t>(pool->allocationSize - oldSize + size);
                RecordDeallocation(oldSize, kOverhead);
                RecordAllocation(size, kOverhead);
                return AllocationHeader::Write(raw, size, alignment);
            }
        }
    }

    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, pointer, kept);
    Deallocate(pointer);
    return moved;
}

template <class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::Contains(const void* pointer)
{
    // Without locking the owner is one thread, but other threads may still ask.
    OptionalLock lock(m_Mutex, m_UseLocking || !IsMainThread());
    PoolList* list = nullptr;
    if (FindPool(pointer, list) != nullptr)
        return true;
    return pointer != nullptr && FindLargeAllocation(pointer) != nullptr;
}

template <class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::CheckIntegrity()
{
    RecursiveMutexAutoLock lock(m_Mutex);
    bool consistent = true;
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
    {
        for (PoolElement* pool = list->first; pool != nullptr; pool = pool->next)
        {
            if (tlsf_check_heap(pool->tlsfPool) != 0)
            {
                consistent = false;
                continue;
            }
            uint32_t usedBlocks = 0;
            tlsf_walk_heap(pool->tlsfPool, CountUsedWalker, &usedBlocks);
            consistent = consistent && usedBlocks == pool->allocationCount;
        }
    }
    return consistent;
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::AddHistogram(uint32_t* counters, int count, bool used)
{
    if (counters == nullptr || count <= 0)
        return;
    RecursiveMutexAutoLock lock(m_Mutex);
    HistogramWalk walk{counters, count, used};
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
    {
        for (PoolElement* pool = list->first; pool != nullptr; pool = pool->next)
            tlsf_walk_heap(pool->tlsfPool, HistogramWalker, &walk);
    }
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::GetFreeBlockHistogram(uint32_t* counters, int count)
{
    if (counters == nullptr || count <= 0)
        return;
    std::fill(counters, counters + count, 0u);
    AddHistogram(counters, count, false);
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::GetUsedBlockHistogram(uint32_t* counters, int count)
{
    AddHistogram(counters, count, true);
}

template <class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::BlockSize(const void* pointer) const
{
    return pointer != nullptr ? AllocationHeader::BlockSize(pointer) : 0;
}

template <class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::GetPoolCount() const
{
    RecursiveMutexAutoLock lock(m_Mutex);
    size_t count = 0;
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
    {
        for (PoolElement* pool = list->first; pool != nullptr; pool = pool->next)
            ++count;
    }
    return count;
}

template <class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::GetLargeAllocationCount() const
{
    RecursiveMutexAutoLock lock(m_Mutex);
    size_t count = 0;
    for (LargeAllocation* record = m_LargeAllocations; record != nullptr; record = record->next)
        ++count;
    return count;
}

struct LowLevelAllocator;
extern template class DynamicHeapAllocator<LowLevelAllocator>;
