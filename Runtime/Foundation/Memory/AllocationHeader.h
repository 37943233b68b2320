#pragma once

#include "Runtime/Foundation/Memory/AddressCheckerMarks.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The block layout shared by the default and heap allocators: a raw region of
// size + alignment - 1 + 4 bytes, the pointer at the first aligned address at or after
// raw + 4, the word before it holding (size << 1) | hasGap, and the gap G = pointer - raw - 4
// in the word before that when G is not zero.
namespace AllocationHeader
{
constexpr size_t kHeaderSize = 4;
// What the allocators count as bookkeeping per block (header and worst alignment pad at 16).
constexpr size_t kOverheadPerBlock = 19;

constexpr size_t RegionSize(size_t size, int alignment)
{
    return size + static_cast<size_t>(alignment) - 1 + kHeaderSize;
}

inline uint32_t ReadWord(const void* address)
{
    uint32_t word;
    std::memcpy(&word, address, sizeof(word));
    return word;
}

inline void WriteWord(void* address, uint32_t word)
{
    std::memcpy(address, &word, sizeof(word));
}

// The gap the layout leaves for a region starting at raw.
inline size_t GapFor(const void* raw, int alignment)
{
    const uintptr_t first = reinterpret_cast<uintptr_t>(raw) + kHeaderSize;
    const uintptr_t mask = static_cast<uintptr_t>(alignment) - 1;
    return ((first + mask) & ~mask) - first;
}

// Lays the header out in the region and returns the user pointer.
inline void* Write(void* raw, size_t size, int alignment)
{
    const size_t gap = GapFor(raw, alignment);
    char* pointer = static_cast<char*>(raw) + kHeaderSize + gap;
    WriteWord(pointer - 4, static_cast<uint32_t>(size << 1) | (gap != 0 ? 1u : 0u));
    if (gap != 0)
        WriteWord(pointer - 8, static_cast<uint32_t>(gap));
    return pointer;
}

inline size_t BlockSize(const void* pointer)
{
    return ReadWord(static_cast<const char*>(pointer) - 4) >> 1;
}

inline size_t Gap(const void* pointer)
{
    const char* p = static_cast<const char*>(pointer);
    return (ReadWord(p - 4) & 1u) != 0 ? ReadWord(p - 8) : 0;
}

// Under the address checker, marks the bytes of a platform-heap region past its block (what the
// alignment pad left over) as not addressable, so that a small overrun of the block is reported
// there rather than only beyond the region. Pools that keep records of their own in a region's
// tail must not use it.
inline void GuardRegionTail(void* pointer, size_t size, int alignment)
{
    MarkNotAddressable(static_cast<char*>(pointer) + size, static_cast<size_t>(alignment) - 1 - Gap(pointer));
}

inline void* RawRegion(void* pointer)
{
    return static_cast<char*>(pointer) - kHeaderSize - Gap(pointer);
}
}
