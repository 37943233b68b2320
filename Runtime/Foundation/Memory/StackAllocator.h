#pragma once

#include "Runtime/Foundation/Memory/BaseAllocator.h"

#include <cstddef>
#include <cstdint>

// A thread's allocator for short-lived memory: entries are stacked in one region by bumping
// a pointer, the top entry is released at once and entries below it are only marked until
// everything above them is gone. Requests the region cannot hold go to the "TempOverflow"
// allocator. Used by its own thread only, so it takes no lock.
class StackAllocator : public BaseAllocator
{
public:
    // Before each entry: the previous top (8 bytes), (size << 1) | freed (4 bytes), 4 unused.
    static constexpr size_t kEntryHeaderSize = 16;
    // The entry word keeps size << 1 in 32 bits.
    static constexpr size_t kMaxBlockSize = 0x7FFFFFFF;

    // Without an overflow allocator the one bound to "TempOverflow" is asked at each use.
    StackAllocator(size_t size, const char* name, BaseAllocator* overflowAllocator = nullptr);
    ~StackAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool Contains(const void* pointer) override;
    size_t BlockSize(const void* pointer) const override;

    // Grows the region after a frame that overflowed, once nothing is outstanding.
    void FrameMaintenance(int flag) override;

    // Resizes the region; only while the stack is empty, since the region may move.
    void SetSize(size_t size);

    bool IsEmpty() const { return m_Top == nullptr; }
    size_t GetRegionSize() const { return m_RegionSize; }
    uint64_t GetOverflowBytes() const { return m_OverflowBytes; }
    uint64_t GetOverflowPeak() const { return m_OverflowPeak; }
    bool InRegion(const void* pointer) const;

    // The region size FrameMaintenance picks to hold at least `needed` bytes: powers of two
    // up to 2 MB, then whole MB.
    static size_t GrownRegionSize(size_t needed);

private:
    BaseAllocator* OverflowAllocator() const;
    void* AllocateOverflow(size_t size, int alignment);
    // Whether the pointer is a live entry that the caller may free or resize.
    bool IsLiveEntry(const char* entry) const;

    // The statistics of one entry, kept inline: they sit on the push and pop path.
    void CountEntry(size_t size)
    {
        m_UsedBytes += size;
        m_OverheadBytes += kEntryHeaderSize;
        if (m_UsedBytes > m_PeakUsedBytes)
            m_PeakUsedBytes = m_UsedBytes;
        ++m_LiveBlocks;
    }
    void UncountEntry(size_t size)
    {
        m_UsedBytes -= size;
        m_OverheadBytes -= kEntryHeaderSize;
        --m_LiveBlocks;
    }

    static size_t EntrySize(const char* entry);
    static bool IsFreed(const char* entry);
    static char* PreviousTop(const char* entry);
    static void WriteEntryWord(char* entry, size_t size, bool freed);

    char* m_Region = nullptr;
    size_t m_RegionSize = 0;
    char* m_Top = nullptr;
    uint64_t m_OverflowBytes = 0;
    uint64_t m_OverflowPeak = 0;
    BaseAllocator* m_OverflowAllocator = nullptr;
};
