#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Byte-order conversion of the fixed-width integers of serialized files, whose header is
// always big-endian and whose metadata may be. The engine runs little-endian only.
static_assert(std::endian::native == std::endian::little);

template <class T>
constexpr T SwapBytes(T value)
{
    static_assert(std::is_integral_v<T>, "only integers are swapped");
    using Unsigned = std::make_unsigned_t<T>;
    Unsigned bits = static_cast<Unsigned>(value);
    if constexpr (sizeof(T) == 2)
        bits = static_cast<Unsigned>(__builtin_bswap16(bits));
    else if constexpr (sizeof(T) == 4)
        bits = static_cast<Unsigned>(__builtin_bswap32(bits));
    else if constexpr (sizeof(T) == 8)
        bits = static_cast<Unsigned>(__builtin_bswap64(bits));
    return static_cast<T>(bits);
}

template <class T>
T ReadBigEndian(const uint8_t* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return SwapBytes(value);
}

template <class T>
void WriteBigEndian(uint8_t* bytes, T value)
{
    value = SwapBytes(value);
    std::memcpy(bytes, &value, sizeof(T));
}
