#pragma once

#include <cstdint>

// Xorshift over four 32-bit words, seeded from one word: what cloths and terrain details draw
// their reproducible randomness from.
struct Xorshift128
{
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t z = 0;
    uint32_t w = 0;

    void Seed(uint32_t seed)
    {
        constexpr uint32_t kStep = 1812433253u;
        x = seed;
        y = x * kStep + 1u;
        z = y * kStep + 1u;
        w = z * kStep + 1u;
    }
    uint32_t Next()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
    // In [0, 1), from the low 23 bits.
    float NextFloat() { return float(Next() & 0x7FFFFFu) * (1.0f / 8388608.0f); }
};
