#pragma once
// Per-channel grey contributions of 8-bit red, green and blue; the grey value of a triple is
// entry[r].red + entry[g].green + entry[b].blue (at most 254). The table is a compile-time
// constant, so it is complete before any thread reads it.

#include <array>
#include <cstddef>
#include <cstdint>

struct LuminanceEntry
{
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t unused;
};

namespace LuminanceDetail
{
constexpr std::array<LuminanceEntry, 256> Build()
{
    std::array<LuminanceEntry, 256> table{};
    for (int i = 0; i < 256; ++i)
    {
        const float value = static_cast<float>(i);
        table[static_cast<size_t>(i)] = {static_cast<uint8_t>(static_cast<int>(value * 0.114f)),
                                         static_cast<uint8_t>(static_cast<int>(value * 0.587f)),
                                         static_cast<uint8_t>(static_cast<int>(value * 0.299f)), 0};
    }
    return table;
}
} // namespace LuminanceDetail

inline constexpr std::array<LuminanceEntry, 256> kLuminanceTable = LuminanceDetail::Build();

constexpr uint32_t Luminance(uint32_t red, uint32_t green, uint32_t blue)
{
    return static_cast<uint32_t>(kLuminanceTable[red & 0xFF].red) + kLuminanceTable[green & 0xFF].green +
           kLuminanceTable[blue & 0xFF].blue;
}
