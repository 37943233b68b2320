#pragma once

#include "ScriptingAPI/Math/Vector4.h"

#include <cstdint>

namespace KestoEngine
{
// Script colour, channels nominally 0 to 1 and never clamped.
struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float inR, float inG, float inB, float inA) : r(inR), g(inG), b(inB), a(inA) {}
    constexpr Color(float inR, float inG, float inB) : r(inR), g(inG), b(inB), a(1.0f) {}
    // Implicit conversions of the managed type to and from Vector4 (r, g, b, a as x, y, z, w).
    constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr operator Vector4() const { return {r, g, b, a}; }

    static constexpr Color get_white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color get_black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color get_red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color get_green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color get_blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color get_yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
    static constexpr Color get_cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color get_magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color get_gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color get_grey() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color get_clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    float get_grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // r, g and b through the gamma curves, alpha unchanged.
    Color get_linear() const;
    Color get_gamma() const;

    static Color Lerp(const Color& a, const Color& b, float t);

    lintra::String* ToString() const;
    bool Equals(const lintra::Object* other) const;
    int32_t GetHashCode() const;

    friend constexpr Color operator+(const Color& x, const Color& y)
    {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(const Color& x, const Color& y)
    {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    friend constexpr Color operator*(const Color& c, float d) { return {c.r * d, c.g * d, c.b * d, c.a * d}; }
};
} // namespace KestoEngine
