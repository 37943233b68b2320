#pragma once
// Colours: ColorRGBAf of four floats and ColorRGBA of four bytes (r in the lowest byte
// of its 32-bit word).

#include <cstdint>

struct ColorRGBAf
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr ColorRGBAf() = default;
    constexpr ColorRGBAf(float inR, float inG, float inB, float inA = 1.0f) : r(inR), g(inG), b(inB), a(inA) {}

    friend constexpr bool operator==(const ColorRGBAf& x, const ColorRGBAf& y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
};

struct ColorRGBA
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr ColorRGBA() = default;
    constexpr ColorRGBA(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA = 255) : r(inR), g(inG), b(inB), a(inA) {}

    static constexpr ColorRGBA FromPacked(uint32_t packed)
    {
        return ColorRGBA(static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8), static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 24));
    }
    constexpr uint32_t GetPacked() const
    {
        return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(a) << 24;
    }

    friend constexpr bool operator==(const ColorRGBA& x, const ColorRGBA& y) { return x.GetPacked() == y.GetPacked(); }
};

static_assert(sizeof(ColorRGBA) == 4 && sizeof(ColorRGBAf) == 16);
