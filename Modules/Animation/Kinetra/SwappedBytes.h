#pragma once
// Byte order of the constants' streams: a stream in the other order holds every value with its
// bytes reversed.

#include <bit>
#include <cstdint>
#include <type_traits>

namespace kinetra
{
// The value with its bytes in the other order.
template <class T>
T SwappedBytes(T value)
{
    static_assert(std::is_arithmetic_v<T>);
    if constexpr (sizeof(T) == 1)
        return value;
    else
    {
        using Bits = std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;
        Bits bits = std::bit_cast<Bits>(value);
        if constexpr (sizeof(T) == 2)
            bits = __builtin_bswap16(bits);
        else if constexpr (sizeof(T) == 4)
            bits = __builtin_bswap32(bits);
        else
            bits = __builtin_bswap64(bits);
        return std::bit_cast<T>(bits);
    }
}
} // namespace kinetra
