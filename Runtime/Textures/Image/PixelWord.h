#pragma once
// Pixels of 1-4 bytes read and written as one little-endian value, at any alignment.

#include <cstdint>
#include <cstring>

template <int Bytes>
inline uint32_t LoadPixel(const uint8_t* at)
{
    if constexpr (Bytes == 1)
        return at[0];
    else if constexpr (Bytes == 2)
    {
        uint16_t value;
        std::memcpy(&value, at, 2);
        return value;
    }
    else if constexpr (Bytes == 3)
        return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16;
    else
    {
        uint32_t value;
        std::memcpy(&value, at, 4);
        return value;
    }
}

template <int Bytes>
inline void StorePixel(uint8_t* at, uint32_t value)
{
    if constexpr (Bytes == 1)
        at[0] = static_cast<uint8_t>(value);
    else if constexpr (Bytes == 2)
    {
        const uint16_t word = static_cast<uint16_t>(value);
        std::memcpy(at, &word, 2);
    }
    else if constexpr (Bytes == 3)
    {
        at[0] = static_cast<uint8_t>(value);
        at[1] = static_cast<uint8_t>(value >> 8);
        at[2] = static_cast<uint8_t>(value >> 16);
    }
    else
        std::memcpy(at, &value, 4);
}
