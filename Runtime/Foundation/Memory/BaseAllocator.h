#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// The interface every engine allocator offers the memory manager, with the statistics
// the out-of-memory report and the profiler read.
class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator() = default;

    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    virtual void* Allocate(size_t size, int alignment) = 0;
    virtual void* Reallocate(void* pointer, size_t size, int alignment);
    virtual void Deallocate(void* pointer) = 0;
    virtual bool Contains(const void* pointer) = 0;
    // Frees the block when it belongs to this allocator and answers whether it did: the
    // manager's usual free in one step instead of Contains followed by Deallocate.
    virtual bool DeallocateIfOwned(void* pointer)
    {
        if (!Contains(pointer))
            return false;
        Deallocate(pointer);
        return true;
    }
    // Whether the allocator can be asked about pointers now (a per-thread allocator on a
    // thread that has none cannot).
    virtual bool IsActive() { return true; }
    virtual bool CheckIntegrity() { return true; }
    virtual bool ValidatePointer(const void*) { return true; }

    virtual size_t GetAllocatedMemorySize() const { return static_cast<size_t>(m_UsedBytes); }
    virtual size_t GetAllocatorSizeTotalUsed() const { return static_cast<size_t>(m_UsedBytes + m_OverheadBytes); }
    virtual size_t GetReservedSizeTotal() const { return static_cast<size_t>(m_ReservedBytes); }
    virtual size_t GetPeakAllocatedMemorySize() const { return static_cast<size_t>(m_PeakUsedBytes); }

    // Adds one to counters[min(floor(log2(block size)), count - 1)] per block.
    virtual void GetFreeBlockHistogram(uint32_t* counters, int count);
    virtual void GetUsedBlockHistogram(uint32_t* counters, int count);

    // The size that was requested for a live block.
    virtual size_t BlockSize(const void*) const { return 0; }
    // The address an allocation is known by (the pointer itself where the allocator keeps one).
    virtual const void* AllocationAddress(const void*) const { return nullptr; }

    const char* GetName() const { return m_Name; }
    int32_t GetAllocatorIdentifier() const { return m_AllocatorIdentifier; }
    uint32_t GetNumberOfAllocations() const { return m_LiveBlocks; }
    size_t GetOverheadBytes() const { return static_cast<size_t>(m_OverheadBytes); }

    virtual void ThreadInitialize(BaseAllocator*) {}
    virtual void ThreadCleanup() {}
    virtual void FrameMaintenance(int) {}

protected:
    void RecordAllocation(size_t requested, size_t overhead);
    void RecordDeallocation(size_t requested, size_t overhead);

    const char* m_Name;
    int32_t m_AllocatorIdentifier;
    uint64_t m_UsedBytes = 0;
    uint64_t m_ReservedBytes = 0;
    uint64_t m_OverheadBytes = 0;
    uint64_t m_PeakUsedBytes = 0;
    uint32_t m_LiveBlocks = 0;
};
