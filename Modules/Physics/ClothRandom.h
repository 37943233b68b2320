#pragma once

#include <cstdint>

// The one random generator all cloths draw their random acceleration from: xorshift over four
// words, seeded the same at program start and whenever a level is loaded, so a level plays its
// cloths the same way every time it is entered.
struct ClothRandom
{
    uint32_t x, y, z, w;

    static constexpr ClothRandom Seeded()
    {
        ClothRandom random{1u, 0u, 0u, 0u};
        random.y = random.x * 1812433253u + 1u;
        random.z = random.y * 1812433253u + 1u;
        random.w = random.z * 1812433253u + 1u;
        return random;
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

    // Uniform in [-amplitude, amplitude].
    float Symmetric(float amplitude)
    {
        const float u = static_cast<float>(Next() & 0x7FFFFFu) * 1.192093e-7f;
        return amplitude * (1.0f - u) - amplitude * u;
    }
};

ClothRandom& GetClothRandom();
// Registered with the level-loaded callbacks.
void ResetClothRandom();
