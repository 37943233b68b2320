#include "Runtime/Foundation/Memory/StackAllocator.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/AddressCheckerMarks.h"
#include "Runtime/Foundation/Memory/LowLevelAllocator.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

namespace
{
constexpr size_t kOverflowAlignment = 16;
constexpr size_t kGrowthStep = 1048576;

uintptr_t RoundUp(uintptr_t value, size_t alignment)
{
    if ((alignment & (alignment - 1)) == 0)
        return (value + alignment - 1) & ~static_cast<uintptr_t>(alignment - 1);
    return (value + alignment - 1) / alignment * alignment;
}

size_t EntryAlignment(int alignment)
{
    return alignment < 1 ? 1 : static_cast<size_t>(alignment);
}

void ReportBadPointer(const char* message, int line)
{
    ReportLogMessage(message, 0, "", line, kLogModeError, 0);
}
}

StackAllocator::StackAllocator(size_t size, const char* name, BaseAllocator* overflowAllocator)
    : BaseAllocator(name)
    , m_OverflowAllocator(overflowAllocator)
{
    m_Region = static_cast<char*>(LowLevelAllocator::Malloc(size));
    // Without a region every request overflows, which is slow but correct.
    m_RegionSize = m_Region != nullptr ? size : 0;
    m_ReservedBytes = m_RegionSize;
    // Only the stacked entries and their headers are addressable; see Allocate and Deallocate.
    MarkNotAddressable(m_Region, m_RegionSize);
}

StackAllocator::~StackAllocator()
{
    LowLevelAllocator::Free(m_Region);
}

size_t StackAllocator::EntrySize(const char* entry)
{
    uint32_t word;
    std::memcpy(&word, entry - 8, sizeof(word));
    return word >> 1;
}

bool StackAllocator::IsFreed(const char* entry)
{
    uint32_t word;
    std::memcpy(&word, entry - 8, sizeof(word));
    return (word & 1u) != 0;
}

char* StackAllocator::PreviousTop(const char* entry)
{
    char* previous;
    std::memcpy(&previous, entry - kEntryHeaderSize, sizeof(previous));
    return previous;
}

void StackAllocator::WriteEntryWord(char* entry, size_t size, bool freed)
{
    const uint32_t word = static_cast<uint32_t>(size << 1) | (freed ? 1u : 0u);
    std::memcpy(entry - 8, &word, sizeof(word));
}

bool StackAllocator::InRegion(const void* pointer) const
{
    const char* p = static_cast<const char*>(pointer);
    return m_Region != nullptr && p >= m_Region && p < m_Region + m_RegionSize;
}

bool StackAllocator::IsLiveEntry(const char* entry) const
{
    // Entries lie in address order, so nothing above the top is live.
    return m_Top != nullptr && entry <= m_Top && !IsFreed(entry);
}

BaseAllocator* StackAllocator::OverflowAllocator() const
{
    if (m_OverflowAllocator != nullptr)
        return m_OverflowAllocator;
    return GetMemoryHub().AllocatorForLabel(kMemTempOverflow);
}

void* StackAllocator::AllocateOverflow(size_t size, int alignment)
{
    BaseAllocator* overflow = OverflowAllocator();
    const size_t overflowAlignment = RoundUp(EntryAlignment(alignment), kOverflowAlignment);
    if (overflow == nullptr || overflowAlignment > static_cast<size_t>(INT_MAX))
        return nullptr;
    void* pointer = overflow->Allocate(size, static_cast<int>(overflowAlignment));
    if (pointer == nullptr)
        return nullptr;
    m_OverflowBytes += overflow->BlockSize(pointer);
    m_OverflowPeak = std::max(m_OverflowPeak, m_OverflowBytes);
    return pointer;
}

void* StackAllocator::Allocate(size_t size, int alignment)
{
    if (size > kMaxBlockSize)
        return nullptr;
    if (m_Region != nullptr)
    {
        const size_t entryAlignment = EntryAlignment(alignment);
        const uintptr_t regionStart = reinterpret_cast<uintptr_t>(m_Region);
        const uintptr_t end = m_Top != nullptr ? reinterpret_cast<uintptr_t>(m_Top) + EntrySize(m_Top) : regionStart;
        const uintptr_t start = RoundUp(end, entryAlignment);
        const size_t header = RoundUp(kEntryHeaderSize, entryAlignment);
        const size_t needed = RoundUp(size + header, entryAlignment);
        if (start - regionStart < m_RegionSize && regionStart + m_RegionSize - start >= needed)
        {
            char* entry = reinterpret_cast<char*>(start + header);
            MarkAddressable(entry - kEntryHeaderSize, kEntryHeaderSize + size);
            std::memcpy(entry - kEntryHeaderSize, &m_Top, sizeof(m_Top));
            WriteEntryWord(entry, size, false);
            m_Top = entry;
            CountEntry(size);
            return entry;
        }
    }
    return AllocateOverflow(size, alignment);
}

void StackAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    char* entry = static_cast<char*>(pointer);
    if (entry == m_Top)
    {
        const size_t size = EntrySize(entry);
        UncountEntry(size);
        m_Top = PreviousTop(entry);
        MarkNotAddressable(entry - kEntryHeaderSize, kEntryHeaderSize + size);
        while (m_Top != nullptr && IsFreed(m_Top))
        {
            char* freed = m_Top;
            m_Top = PreviousTop(freed);
            MarkNotAddressable(freed - kEntryHeaderSize, kEntryHeaderSize);
        }
        return;
    }
    if (InRegion(entry))
    {
        if (!IsLiveEntry(entry))
        {
            ReportBadPointer("Freeing a stack allocator block that is not live", __LINE__);
            return;
        }
        const size_t size = EntrySize(entry);
        UncountEntry(size);
        WriteEntryWord(entry, size, true);
        MarkNotAddressable(entry, size);
        return;
    }
    BaseAllocator* overflow = OverflowAllocator();
    if (overflow == nullptr)
        return;
    // Saturating: a block the overflow allocator handed out directly may be freed here too.
    m_OverflowBytes -= std::min<uint64_t>(overflow->BlockSize(pointer), m_OverflowBytes);
    overflow->Deallocate(pointer);
}

void* StackAllocator::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    if (size > kMaxBlockSize)
        return nullptr;

    char* entry = static_cast<char*>(pointer);
    if (!InRegion(entry))
    {
        BaseAllocator* overflow = OverflowAllocator();
        const size_t overflowAlignment = RoundUp(EntryAlignment(alignment), kOverflowAlignment);
        if (overflow == nullptr || overflowAlignment > static_cast<size_t>(INT_MAX))
            return nullptr;
        const size_t oldSize = overflow->BlockSize(pointer);
        void* result = overflow->Reallocate(pointer, size, static_cast<int>(overflowAlignment));
        if (result == nullptr)
            return nullptr;
        m_OverflowBytes -= std::min<uint64_t>(oldSize, m_OverflowBytes);
        m_OverflowBytes += overflow->BlockSize(result);
        m_OverflowPeak = std::max(m_OverflowPeak, m_OverflowBytes);
        return result;
    }

    if (!IsLiveEntry(entry))
    {
        ReportBadPointer("Reallocating a stack allocator block that is not live", __LINE__);
        return nullptr;
    }

    const size_t entryAlignment = EntryAlignment(alignment);
    const size_t oldSize = EntrySize(entry);
    const uintptr_t address = reinterpret_cast<uintptr_t>(entry);
    if ((entry == m_Top || size <= oldSize) && address % entryAlignment == 0)
    {
        const uintptr_t regionStart = reinterpret_cast<uintptr_t>(m_Region);
        const uintptr_t topEnd = reinterpret_cast<uintptr_t>(m_Top) + EntrySize(m_Top);
        const size_t used = RoundUp(topEnd, entryAlignment) - regionStart;
        const size_t available = used > m_RegionSize ? oldSize : oldSize + m_RegionSize - used;
        if (size < available)
        {
            if (size > oldSize)
                MarkAddressable(entry + oldSize, size - oldSize);
            else
                MarkNotAddressable(entry + size, oldSize - size);
            WriteEntryWord(entry, size, IsFreed(entry));
            m_UsedBytes = m_UsedBytes - oldSize + size;
            m_PeakUsedBytes = std::max(m_PeakUsedBytes, m_UsedBytes);
            return entry;
        }
    }

    void* result = Allocate(size, alignment);
    if (result == nullptr)
        return nullptr;
    std::memcpy(result, entry, std::min(oldSize, size));
    Deallocate(entry);
    return result;
}

bool StackAllocator::Contains(const void* pointer)
{
    if (pointer == nullptr)
        return false;
    if (pointer == m_Top)
        return true;
    if (m_Top != nullptr && InRegion(pointer))
        return true;
    BaseAllocator* overflow = OverflowAllocator();
    return overflow != nullptr && overflow->Contains(pointer);
}

size_t StackAllocator::BlockSize(const void* pointer) const
{
    if (pointer == nullptr)
        return 0;
    if (InRegion(pointer))
        return EntrySize(static_cast<const char*>(pointer));
    BaseAllocator* overflow = OverflowAllocator();
    return overflow != nullptr ? overflow->BlockSize(pointer) : 0;
}

size_t StackAllocator::GrownRegionSize(size_t needed)
{
    // The sequence 1, 2, 4, ... doubles while at most 1 MB and then grows by 1 MB per step.
    if (needed <= 2 * kGrowthStep)
        return std::bit_ceil(std::max<size_t>(needed, 1));
    return RoundUp(needed, kGrowthStep);
}

void StackAllocator::FrameMaintenance(int)
{
    if (m_Top != nullptr || m_OverflowBytes != 0 || m_OverflowPeak == 0)
        return;
    const size_t newSize = GrownRegionSize(m_RegionSize + m_OverflowPeak);
    char* region = static_cast<char*>(LowLevelAllocator::Malloc(newSize));
    if (region == nullptr)
        return; // keep the peak and try again next time
    LowLevelAllocator::Free(m_Region);
    m_Region = region;
    m_RegionSize = newSize;
    m_ReservedBytes = newSize;
    MarkNotAddressable(m_Region, m_RegionSize);
    m_OverflowBytes = 0;
    m_OverflowPeak = 0;
}

void StackAllocator::SetSize(size_t size)
{
    if (m_Top != nullptr)
    {
        ReportBadPointer("Cannot resize a stack allocator that holds blocks", __LINE__);
        return;
    }
    char* region = static_cast<char*>(LowLevelAllocator::Realloc(m_Region, size));
    if (region == nullptr)
        return;
    m_Region = region;
    m_RegionSize = size;
    m_ReservedBytes = size;
    MarkNotAddressable(m_Region, m_RegionSize);
}
