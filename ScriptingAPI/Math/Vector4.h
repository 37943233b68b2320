#pragma once

#include "Kits/Lintra/LintraObject.h"

#include <cmath>
#include <cstdint>

namespace KestoEngine
{
struct Vector3;

// Four-component script vector (matrix columns and rows, colours as vectors).
struct Vector4
{
    static constexpr float kEpsilon = 1e-5f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    // Implicit conversion of the managed type from Vector3, w = 0.
    Vector4(const Vector3& v);

    static constexpr Vector4 get_zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // "Invalid Vector4 index!" outside 0..3.
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);

    static Vector4 Lerp(const Vector4& from, const Vector4& to, float t);
    static Vector4 Normalize(const Vector4& a);
    void Normalize() { *this = Normalize(*this); }
    Vector4 get_normalized() const { return Normalize(*this); }
    static float Magnitude(const Vector4& a) { return std::sqrt(Dot(a, a)); }
    float get_magnitude() const { return Magnitude(*this); }
    static constexpr float SqrMagnitude(const Vector4& a) { return Dot(a, a); }
    float SqrMagnitude() const { return Dot(*this, *this); }
    float get_sqrMagnitude() const { return Dot(*this, *this); }
    static constexpr float Dot(const Vector4& a, const Vector4& b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    lintra::String* ToString() const;
    bool Equals(const lintra::Object* other) const;
    bool ExactlyEquals(const Vector4& other) const;
    int32_t GetHashCode() const;

    friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b)
    {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b)
    {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator/(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
    friend bool operator==(const Vector4& a, const Vector4& b);
};
} // namespace KestoEngine
