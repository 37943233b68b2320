#pragma once

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/AddressPageTable.h"
#include "Runtime/Foundation/Memory/AllocationHeader.h"
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/LowLevelAllocator.h"
#include "Runtime/Foundation/Threads/RecursiveMutex.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The general-purpose allocator behind most labels: every block is a platform region with
// the shared header, and every live block's pointer is recorded in an address page table
// so that Contains answers without searching. One recursive mutex serialises everything.
template <class LLAlloc>
class KestoDefaultAllocator : public BaseAllocator
{
public:
    // The header word keeps size << 1 in 32 bits.
    static constexpr size_t kMaxBlockSize = 0x7FFFFFFF;

    explicit KestoDefaultAllocator(const char* name) : BaseAllocator(name) {}

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    // One lock and one page-table walk: the bit is tested and cleared together.
    bool DeallocateIfOwned(void* pointer) override;
    bool Contains(const void* pointer) override;

    size_t BlockSize(const void* pointer) const override { return AllocationHeader::BlockSize(pointer); }
    const void* AllocationAddress(const void* pointer) const override { return pointer; }

private:
    using MarkResult = typename AddressPageTable<LLAlloc>::MarkResult;

    // What an operation has to tell the log sink once it has let go of the mutex: the sink
    // allocates, and may do so from this allocator or another one with its own lock.
    enum class Report
    {
        None,
        WindowBeyondInitial,
        ForeignFree,
        ForeignReallocate,
        UnrecordedBlock,
    };

    // The platform heap's regions only: the checker's own resize and free ignore the marks,
    // while another low-level allocator may copy a whole region, tail included.
    static void GuardRegionTail(void* pointer, size_t size, int alignment)
    {
        if constexpr (std::is_same_v<LLAlloc, LowLevelAllocator>)
            AllocationHeader::GuardRegionTail(pointer, size, alignment);
    }

    // The layout needs a power of two; anything else is raised to the next one.
    static int NormalizedAlignment(int alignment)
    {
        if (alignment <= 1)
            return 1;
        return static_cast<int>(std::bit_ceil(static_cast<uint32_t>(alignment)));
    }

    static uintptr_t Address(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }
    static void Send(Report report);

    // These run under the mutex.
    MarkResult MarkPointer(const void* pointer);
    bool ClearPointer(const void* pointer);
    void CountBlock(size_t size);
    void UncountBlock(size_t size);

    AddressPageTable<LLAlloc> m_PageTable;
    RecursiveMutex m_Mutex;
};

template <class LLAlloc>
void KestoDefaultAllocator<LLAlloc>::Send(Report report)
{
    switch (report)
    {
    case Report::None:
        break;
    case Report::WindowBeyondInitial:
        AddressPageTable<LLAlloc>::ReportWindowBeyondInitial();
        break;
    case Report::ForeignFree:
        ReportLogMessage("Freeing a pointer the allocator does not hold", 0, "", __LINE__, kLogModeError, 0);
        break;
    case Report::ForeignReallocate:
        ReportLogMessage("Reallocating a pointer the allocator does not hold", 0, "", __LINE__, kLogModeError, 0);
        break;
    case Report::UnrecordedBlock:
        ReportLogMessage("Could not record a reallocated block in the page table", 0, "", __LINE__, kLogModeError,
                         0);
        break;
    }
}

template <class LLAlloc>
auto KestoDefaultAllocator<LLAlloc>::MarkPointer(const void* pointer) -> MarkResult
{
    const uint64_t tableBytes = m_PageTable.GetOverheadBytes();
    const MarkResult result = m_PageTable.Mark(Address(pointer));
    m_OverheadBytes += m_PageTable.GetOverheadBytes() - tableBytes;
    return result;
}

template <class LLAlloc>
bool KestoDefaultAllocator<LLAlloc>::ClearPointer(const void* pointer)
{
    const uint64_t tableBytes = m_PageTable.GetOverheadBytes();
    const bool cleared = m_PageTable.Clear(Address(pointer));
    // Unsigned wrap-around turns the difference into a subtraction when leaves were freed.
    m_OverheadBytes += m_PageTable.GetOverheadBytes() - tableBytes;
    return cleared;
}

template <class LLAlloc>
void KestoDefaultAllocator<LLAlloc>::CountBlock(size_t size)
{
    RecordAllocation(size, AllocationHeader::kOverheadPerBlock);
    m_ReservedBytes += size + AllocationHeader::kOverheadPerBlock;
}

template <class LLAlloc>
void KestoDefaultAllocator<LLAlloc>::UncountBlock(size_t size)
{
    RecordDeallocation(size, AllocationHeader::kOverheadPerBlock);
    m_ReservedBytes -= size + AllocationHeader::kOverheadPerBlock;
}

template <class LLAlloc>
void* KestoDefaultAllocator<LLAlloc>::Allocate(size_t size, int alignment)
{
    if (size > kMaxBlockSize)
        return nullptr;
    alignment = NormalizedAlignment(alignment);
    void* raw = LLAlloc::Malloc(AllocationHeader::RegionSize(size, alignment));
    if (raw == nullptr)
        return nullptr;
    void* pointer = AllocationHeader::Write(raw, size, alignment);
    GuardRegionTail(pointer, size, alignment);

    MarkResult marked;
    {
        RecursiveMutexAutoLock lock(m_Mutex);
        marked = MarkPointer(pointer);
        if (marked != MarkResult::Failed)
            CountBlock(size);
    }
    if (marked == MarkResult::Failed)
    {
        // An unrecorded block could never be freed by its owner: give it back instead.
        LLAlloc::Free(raw);
        return nullptr;
    }
    if (marked == MarkResult::MarkedInNewWindowBeyondInitial)
        Send(Report::WindowBeyondInitial);
    return pointer;
}

template <class LLAlloc>
void KestoDefaultAllocator<LLAlloc>::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    if (!DeallocateIfOwned(pointer))
        Send(Report::ForeignFree);
}

template <class LLAlloc>
bool KestoDefaultAllocator<LLAlloc>::DeallocateIfOwned(void* pointer)
{
    if (pointer == nullptr)
        return false;
    {
        RecursiveMutexAutoLock lock(m_Mutex);
        if (!ClearPointer(pointer))
            return false;
        UncountBlock(AllocationHeader::BlockSize(pointer));
    }
    LLAlloc::Free(AllocationHeader::RawRegion(pointer));
    return true;
}

template <class LLAlloc>
void* KestoDefaultAllocator<LLAlloc>::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    if (size > kMaxBlockSize)
        return nullptr;
    alignment = NormalizedAlignment(alignment);

    Report report = Report::None;
    void* result = nullptr;
    size_t kept = 0;
    bool mustMove = false;
    {
        RecursiveMutexAutoLock lock(m_Mutex);
        if (!m_PageTable.Test(Address(pointer)))
        {
            report = Report::ForeignReallocate;
        }
        else
        {
            const size_t oldSize = AllocationHeader::BlockSize(pointer);
            const size_t oldGap = AllocationHeader::Gap(pointer);
            const size_t regionSize = AllocationHeader::RegionSize(size, alignment);
            kept = std::min(oldSize, size);
            // Shrinking the region would cut off data still sitting behind the old, wider gap.
            mustMove = AllocationHeader::kHeaderSize + oldGap + kept > regionSize;

            // The block stays recorded until the platform has resized it, so a failed resize
            // leaves everything as it was.
            char* raw = mustMove ? nullptr
                                 : static_cast<char*>(LLAlloc::Realloc(AllocationHeader::RawRegion(pointer), regionSize));
            if (raw != nullptr)
            {
                const size_t newGap = AllocationHeader::GapFor(raw, alignment);
                if (newGap != oldGap)
                    std::memmove(raw + AllocationHeader::kHeaderSize + newGap,
                                 raw + AllocationHeader::kHeaderSize + oldGap, kept);
                result = AllocationHeader::Write(raw, size, alignment);
                GuardRegionTail(result, size, alignment);
                UncountBlock(oldSize);
                CountBlock(size);
                if (result != pointer)
                {
                    // Marked before the old bit is cleared so that a shared leaf is not freed
                    // and taken again.
                    const MarkResult marked = MarkPointer(result);
                    if (marked == MarkResult::Failed)
                        report = Report::UnrecordedBlock;
                    else if (marked == MarkResult::MarkedInNewWindowBeyondInitial)
                        report = Report::WindowBeyondInitial;
                    ClearPointer(pointer);
                }
            }
        }
    }
    if (mustMove)
    {
        result = Allocate(size, alignment);
        if (result == nullptr)
            return nullptr;
        std::memcpy(result, pointer, kept);
        Deallocate(pointer);
    }
    Send(report);
    return result;
}

template <class LLAlloc>
bool KestoDefaultAllocator<LLAlloc>::Contains(const void* pointer)
{
    if (pointer == nullptr)
        return false;
    RecursiveMutexAutoLock lock(m_Mutex);
    return m_PageTable.Test(Address(pointer));
}

extern template class KestoDefaultAllocator<LowLevelAllocator>;
