#pragma once

#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace KestoEngine
{
// Script colour of four bytes, packed r, g, b, a.
struct Color32
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}
    // Implicit conversions of the managed type. From Color: below 0 (or NaN) gives 0, above 1
    // gives 255, else the channel times 255 truncated toward zero.
    Color32(const Color& c);
    operator Color() const;

    // t clamped to 0..1; each channel truncated toward zero.
    static Color32 Lerp(const Color32& a, const Color32& b, float t);

    lintra::String* ToString() const;
};
static_assert(sizeof(Color32) == 4);
} // namespace KestoEngine
