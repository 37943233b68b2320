#pragma once
// Exact IEEE 754 half to single conversion: signed zeros, subnormals, infinities and NaNs
// (payload kept) all come out as the same value in single precision.

#include <bit>
#include <cstdint>

constexpr float HalfToFloat(uint16_t half)
{
    const uint32_t sign = static_cast<uint32_t>(half & 0x8000u) << 16;
    const uint32_t exponent = (half >> 10) & 0x1Fu;
    uint32_t mantissa = half & 0x3FFu;
    uint32_t bits = 0;
    if (exponent == 0x1F)
        bits = sign | 0x7F800000u | (mantissa << 13);
    else if (exponent != 0)
        bits = sign | ((exponent + 112u) << 23) | (mantissa << 13);
    else if (mantissa == 0)
        bits = sign;
    else
    {
        // A subnormal half is a normal single: shift the leading one out of the mantissa.
        uint32_t shifted = 0;
        while ((mantissa & 0x400u) == 0)
        {
            mantissa <<= 1;
            ++shifted;
        }
        bits = sign | ((113u - shifted) << 23) | ((mantissa & 0x3FFu) << 13);
    }
    return std::bit_cast<float>(bits);
}
