#pragma once

#include "Kits/Lintra/LintraObject.h"

#include <cmath>
#include <cstdint>

namespace KestoEngine
{
struct Vector3;

// Two-component script vector. Operators compare approximately, Equals exactly.
struct Vector2
{
    static constexpr float kEpsilon = 1e-5f;

    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float inX, float inY) : x(inX), y(inY) {}

    static constexpr Vector2 get_zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 get_one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 get_up() { return {0.0f, 1.0f}; }

    // "Invalid Vector2 index!" outside 0..1.
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);

    static Vector2 Lerp(const Vector2& from, const Vector2& to, float t);
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    void Scale(const Vector2& scale)
    {
        x *= scale.x;
        y *= scale.y;
    }
    void Normalize() { *this = get_normalized(); }
    Vector2 get_normalized() const;
    float get_magnitude() const { return std::sqrt(x * x + y * y); }
    float get_sqrMagnitude() const { return x * x + y * y; }
    float SqrMagnitude() const { return x * x + y * y; }
    static float SqrMagnitude(const Vector2& a) { return a.x * a.x + a.y * a.y; }
    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b);
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b)
    {
        return {a.x >= b.x ? b.x : a.x, a.y >= b.y ? b.y : a.y};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b)
    {
        return {a.x <= b.x ? b.x : a.x, a.y <= b.y ? b.y : a.y};
    }

    // Implicit conversions of the managed type: to Vector3 with z = 0, from Vector3 dropping z.
    operator Vector3() const;

    lintra::String* ToString() const;
    bool Equals(const lintra::Object* other) const;
    int32_t GetHashCode() const;

    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
    friend bool operator==(const Vector2& a, const Vector2& b);
    friend bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }
};
} // namespace KestoEngine
