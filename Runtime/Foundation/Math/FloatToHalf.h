#pragma once
// Float to IEEE half conversion through a table indexed by the float's exponent.
// Mantissa bits are truncated, not rounded.

#include <cstdint>
#include <cstring>

struct FloatToHalfTable
{
    uint16_t base[256];
    uint8_t shift[256];
    bool built;
};

constexpr FloatToHalfTable BuildFloatToHalfTable()
{
    FloatToHalfTable table{};
    for (int i = 0; i < 256; ++i)
    {
        const int e = i - 127;
        if (e < -24)
        {
            table.base[i] = 0;
            table.shift[i] = 24;
        }
        else if (e < -14)
        {
            table.base[i] = static_cast<uint16_t>(0x400 >> (-e - 14));
            table.shift[i] = static_cast<uint8_t>(-e - 1);
        }
        else if (e <= 15)
        {
            table.base[i] = static_cast<uint16_t>((e + 15) << 10);
            table.shift[i] = 13;
        }
        else if (e < 128)
        {
            table.base[i] = 0x7C00;
            table.shift[i] = 24;
        }
        else
        {
            table.base[i] = 0x7C00;
            table.shift[i] = 13;
        }
    }
    table.built = true;
    return table;
}

// Built at compile time, so no thread ever sees it half-filled.
inline constexpr FloatToHalfTable kFloatToHalfTable = BuildFloatToHalfTable();

inline uint16_t FloatToHalf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    const uint32_t exponent = (bits >> 23) & 0xFF;
    const uint16_t half = static_cast<uint16_t>(kFloatToHalfTable.base[exponent] | ((bits >> 16) & 0x8000) |
                                                ((bits & 0x7FFFFF) >> kFloatToHalfTable.shift[exponent]));
    // A NaN whose payload lies only in the bits truncation drops would otherwise become infinity.
    const bool isNaN = exponent == 0xFF && (bits & 0x7FFFFF) != 0;
    return isNaN ? static_cast<uint16_t>(half | 0x200) : half;
}

// Converts count floats, as FloatToHalf does each.
inline void FloatToHalfArray(const float* source, uint16_t* destination, int count)
{
    for (int i = 0; i < count; ++i)
        destination[i] = FloatToHalf(source[i]);
}
