#include "Runtime/Renderers/PerlinNoise.h"

#include "Runtime/Foundation/Math/MathUtility.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace
{
// The reference permutation of the improved-noise publication, written twice so that an index
// up to 511 needs no wrap.
constexpr std::array<int32_t, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

constexpr std::array<int32_t, 512> MakeDoubledTable()
{
    std::array<int32_t, 512> table{};
    for (size_t i = 0; i < 512; ++i)
        table[i] = kPermutation[i & 255];
    return table;
}

constexpr std::array<int32_t, 512> kTable = MakeDoubledTable();

// A non-negative, finite coordinate's lattice cell modulo 256 and its fraction. Below 2^24 the
// truncating cast is the floor, without a library call; beyond, every float is whole and an
// integer cast could overflow, so fmod (exact there) takes over.
int32_t SplitCoordinate(float value, float& fraction)
{
    constexpr float kExactIntegers = 16777216.0f;
    if (value < kExactIntegers)
    {
        const auto whole = static_cast<int32_t>(value);
        fraction = value - static_cast<float>(whole);
        return whole & 255;
    }
    fraction = 0.0f;
    return static_cast<int32_t>(std::fmod(value, 256.0f));
}

float Fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}


// The gradient of the hash's cube edge projected onto z = 0.
float Gradient(int32_t hash, float x, float y)
{
    const int32_t h = hash & 15;
    const float first = h < 8 ? x : y;
    const float second = h < 4 ? y : (h == 12 || h == 14 ? x : 0.0f);
    return ((h & 1) != 0 ? -first : first) + ((h & 2) != 0 ? -second : second);
}
} // namespace

float PerlinNoise::Noise(float x, float y)
{
    // Terrain data can carry anything; a non-finite coordinate has no cell to hash.
    if (!std::isfinite(x) || !std::isfinite(y))
        return 0.0f;
    x = std::fabs(x);
    y = std::fabs(y);
    float fx = 0.0f;
    float fy = 0.0f;
    const int32_t cellX = SplitCoordinate(x, fx);
    const int32_t cellY = SplitCoordinate(y, fy);
    const float u = Fade(fx);
    const float v = Fade(fy);
    const int32_t a = kTable[cellX] + cellY;
    const int32_t b = kTable[cellX + 1] + cellY;
    const int32_t aa = kTable[a];
    const int32_t ab = kTable[a + 1];
    const int32_t ba = kTable[b];
    const int32_t bb = kTable[b + 1];
    return Lerp(Lerp(Gradient(kTable[aa], fx, fy), Gradient(kTable[ba], fx - 1.0f, fy), u),
                Lerp(Gradient(kTable[ab], fx, fy - 1.0f), Gradient(kTable[bb], fx - 1.0f, fy - 1.0f), u), v);
}
