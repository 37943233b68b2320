#pragma once
// Rotation quaternion (x, y, z, w); the default value is the identity rotation.

#include "Runtime/Foundation/Math/Vector3.h"

#include <cmath>

struct Quaternionf
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternionf() = default;
    constexpr Quaternionf(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }

    static constexpr Quaternionf identity() { return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f); }

    // Component-wise arithmetic, as used by curve interpolation and slerp.
    Quaternionf& operator+=(const Quaternionf& q) { x += q.x; y += q.y; z += q.z; w += q.w; return *this; }
    Quaternionf& operator-=(const Quaternionf& q) { x -= q.x; y -= q.y; z -= q.z; w -= q.w; return *this; }
    Quaternionf& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    friend constexpr Quaternionf operator+(const Quaternionf& a, const Quaternionf& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Quaternionf operator-(const Quaternionf& a, const Quaternionf& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Quaternionf operator-(const Quaternionf& a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Quaternionf operator*(const Quaternionf& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    friend constexpr Quaternionf operator*(float s, const Quaternionf& a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    friend constexpr Quaternionf operator/(const Quaternionf& a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
    friend constexpr bool operator==(const Quaternionf& a, const Quaternionf& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

    // Hamilton product: the rotation b followed by the rotation a.
    friend constexpr Quaternionf operator*(const Quaternionf& a, const Quaternionf& b)
    {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
};

inline constexpr float Dot(const Quaternionf& a, const Quaternionf& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

inline float Magnitude(const Quaternionf& q)
{
    return std::sqrt(Dot(q, q));
}

inline Quaternionf Normalize(const Quaternionf& q)
{
    return q / Magnitude(q);
}

inline constexpr Quaternionf Conjugate(const Quaternionf& q)
{
    return {-q.x, -q.y, -q.z, q.w};
}

inline constexpr Quaternionf Inverse(const Quaternionf& q)
{
    return Conjugate(q);
}

// Rotates v by the unit quaternion q.
Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v);

Quaternionf AxisAngleToQuaternion(const Vector3f& unitAxis, float angle);

// Spherical interpolation along the shorter arc; close rotations fall back to a
// normalised linear interpolation, where the sine of the angle loses precision.
Quaternionf SlerpQuaternion(const Quaternionf& a, const Quaternionf& b, float t);

// Angle in radians of the rotation that takes a to b.
float AngularDistance(const Quaternionf& a, const Quaternionf& b);

// Euler angles (x, y, z) in radians: rotation by z about Z, then x about X, then y about Y.
Quaternionf QuaternionFromEuler(const Vector3f& euler);
// Angles brought into [0, 2 pi).
Vector3f QuaternionToEuler(const Quaternionf& q);

inline bool CompareApproximately(const Quaternionf& a, const Quaternionf& b, float epsilon = 0.00001f)
{
    const Quaternionf d = a - b;
    return Dot(d, d) <= epsilon * epsilon;
}
