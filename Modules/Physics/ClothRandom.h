#pragma once

#include "Runtime/Foundation/Math/Xorshift128.h"

#include <cstdint>

// The one random generator all cloths draw their random acceleration from: xorshift over four
// words, seeded the same at program start and whenever a level is loaded, so a level plays its
// cloths the same way every time it is entered.
struct ClothRandom : Xorshift128
{
    static ClothRandom Seeded()
    {
        ClothRandom random;
        random.Seed(1u);
        return random;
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
