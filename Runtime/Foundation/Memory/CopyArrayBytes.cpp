#include "Runtime/Foundation/Memory/CopyArrayBytes.h"

#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>

namespace
{
// At least 32 bytes. The stores between the first and the last 32 bytes go to 32-byte aligned
// addresses, so none of them is split over two cache lines (a destination from the heap is only
// 16-byte aligned, which splits every other unaligned 32-byte store); the first and last 32 bytes
// are loaded before the loop and stored after it, overlapping what the loop wrote.
[[gnu::target("avx2")]] void CopyBy32ByteMoves(uint8_t* destination, const uint8_t* source, size_t size)
{
    const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
    const __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + size - 32));
    size_t at = 32 - (reinterpret_cast<uintptr_t>(destination) & 31);
    for (; at + 128 <= size; at += 128)
    {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + at));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + at + 32));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + at + 64));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + at + 96));
        _mm256_store_si256(reinterpret_cast<__m256i*>(destination + at), a);
        _mm256_store_si256(reinterpret_cast<__m256i*>(destination + at + 32), b);
        _mm256_store_si256(reinterpret_cast<__m256i*>(destination + at + 64), c);
        _mm256_store_si256(reinterpret_cast<__m256i*>(destination + at + 96), d);
    }
    for (; at + 32 <= size; at += 32)
        _mm256_store_si256(reinterpret_cast<__m256i*>(destination + at),
                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + at)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination), head);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + size - 32), tail);
}

bool HasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

// Read before main at the latest; a copy made by an earlier static initialiser takes memcpy.
const bool s_HasAvx2 = HasAvx2();
} // namespace

void ArrayBytes::CopyMidSize(void* destination, const void* source, size_t size)
{
    static_assert(kMidSizeMinimum >= 32);
    if (s_HasAvx2)
        CopyBy32ByteMoves(static_cast<uint8_t*>(destination), static_cast<const uint8_t*>(source), size);
    else
        std::memcpy(destination, source, size);
}
#else
void ArrayBytes::CopyMidSize(void* destination, const void* source, size_t size)
{
    std::memcpy(destination, source, size);
}
#endif
