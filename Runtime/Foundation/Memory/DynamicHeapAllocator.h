#pragma once

#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/TLSFPool.h"
#include "Runtime/Foundation/Threads/RecursiveMutex.h"

#include <cstddef>
#include <cstdint>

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
    void AddHistogram(uint32_t* counters, int count, bool used);

    size_t m_SplitSize;
    PoolList m_SmallPools;
    PoolList m_LargePools;
    mutable RecursiveMutex m_Mutex;
    bool m_UseLocking;
    size_t m_PoolSize;
    LargeAllocation* m_LargeAllocations = nullptr;
};

struct LowLevelAllocator;
extern template class DynamicHeapAllocator<LowLevelAllocator>;
