#pragma once
// Three-component float vector: positions, directions, scales and Euler angles.

#include "Runtime/Foundation/Math/MathUtility.h"

#include <cmath>

struct Vector3f
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3f() = default;
    constexpr Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }

    Vector3f& operator+=(const Vector3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vector3f& operator-=(const Vector3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    Vector3f& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3f& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    friend constexpr Vector3f operator+(const Vector3f& a, const Vector3f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3f operator-(const Vector3f& a, const Vector3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3f operator-(const Vector3f& a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3f operator*(const Vector3f& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3f operator*(float s, const Vector3f& a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3f operator/(const Vector3f& a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    friend constexpr bool operator==(const Vector3f& a, const Vector3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    friend constexpr bool operator!=(const Vector3f& a, const Vector3f& b) { return !(a == b); }

    static const Vector3f zero;
    static const Vector3f one;
    static const Vector3f xAxis;
    static const Vector3f yAxis;
    static const Vector3f zAxis;
};

inline constexpr Vector3f Vector3f::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3f Vector3f::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3f Vector3f::xAxis{1.0f, 0.0f, 0.0f};
inline constexpr Vector3f Vector3f::yAxis{0.0f, 1.0f, 0.0f};
inline constexpr Vector3f Vector3f::zAxis{0.0f, 0.0f, 1.0f};

inline constexpr float Dot(const Vector3f& a, const Vector3f& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline constexpr Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline constexpr Vector3f Scale(const Vector3f& a, const Vector3f& b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

inline constexpr float SqrMagnitude(const Vector3f& v)
{
    return Dot(v, v);
}

inline float Magnitude(const Vector3f& v)
{
    return std::sqrt(Dot(v, v));
}

// Unit vector of v; v must not be zero (see NormalizeSafe and NormalizeRobust).
inline Vector3f Normalize(const Vector3f& v)
{
    return v / Magnitude(v);
}

// Unit vector of v, or the given default when v is too short to have a direction.
inline Vector3f NormalizeSafe(const Vector3f& v, const Vector3f& fallback = Vector3f::zero)
{
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : fallback;
}

inline Vector3f Abs(const Vector3f& v)
{
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

inline Vector3f Min(const Vector3f& a, const Vector3f& b)
{
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}

inline Vector3f Max(const Vector3f& a, const Vector3f& b)
{
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

inline Vector3f Lerp(const Vector3f& from, const Vector3f& to, float t)
{
    return from + (to - from) * t;
}

inline bool CompareApproximately(const Vector3f& a, const Vector3f& b, float epsilon = 0.00001f)
{
    return SqrMagnitude(a - b) <= epsilon * epsilon;
}

// a becomes unit length and b unit length perpendicular to a; degenerate inputs get
// an arbitrary but valid basis.
void OrthoNormalize(Vector3f* a, Vector3f* b);

// A unit vector perpendicular to n (n need not be normalised, but must not be zero).
Vector3f OrthoNormalVector(const Vector3f& n);

// Spherical interpolation of direction and linear interpolation of length.
Vector3f SlerpVector(const Vector3f& from, const Vector3f& to, float t);

// Normalises without overflow or underflow for very small or large vectors; a zero
// vector gives (0, 1, 0) and an inverse length of 0.
Vector3f NormalizeRobust(const Vector3f& v, float& outInverseLength);
Vector3f NormalizeRobust(const Vector3f& v);
