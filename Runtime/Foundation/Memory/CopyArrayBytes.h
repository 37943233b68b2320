#pragma once

#include <cstddef>
#include <cstring>

// The copy of a plain array's bytes out of a read stream (keys, vertices, small tables). Arrays of
// a few hundred bytes to a few KB, the common size of a curve's keys, go through a loop of 32-byte
// moves where the processor has them (measured about a fifth faster than the C library's copy at
// these sizes, the stream's bytes hot in the cache and the destination not). Other sizes, and processors without 256-bit moves, use memcpy. The ranges must not overlap.
namespace ArrayBytes
{
// Below the minimum the library's short copies are as fast; from the limit on its string moves are faster.
constexpr size_t kMidSizeMinimum = 512;
constexpr size_t kMidSizeLimit = 4096;

void CopyMidSize(void* destination, const void* source, size_t size);
} // namespace ArrayBytes

inline void CopyArrayBytes(void* destination, const void* source, size_t size)
{
    if (size - ArrayBytes::kMidSizeMinimum < ArrayBytes::kMidSizeLimit - ArrayBytes::kMidSizeMinimum)
        ArrayBytes::CopyMidSize(destination, source, size);
    else if (size != 0)
        std::memcpy(destination, source, size);
}
