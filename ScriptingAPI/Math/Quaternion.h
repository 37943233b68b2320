#pragma once

#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>

namespace KestoEngine
{
// Script rotation (x, y, z vector part, w scalar part). Products are computed here; Euler
// angles, look rotations, interpolation and the inverse are computed natively through
// the internal calls named below.
struct Quaternion
{
    // Declared for scripts; no operation uses it.
    static constexpr float kEpsilon = 1e-6f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    static constexpr Quaternion get_identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr float Dot(const Quaternion& a, const Quaternion& b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    // Degrees, converted to radians here.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler);
    // Degrees.
    Vector3 get_eulerAngles() const;
    // Radians.
    Vector3 ToEuler() const;
    Vector3 ToEulerAngles() const;
    // Up is (0, 1, 0).
    static Quaternion LookRotation(const Vector3& forward);
    static Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t);
    static Quaternion Lerp(const Quaternion& from, const Quaternion& to, float t);
    static Quaternion Inverse(const Quaternion& rotation);

    // The internal calls themselves, values by reference.
    static Quaternion INTERNAL_CALL_Internal_FromEulerRad(Vector3& euler);
    static Vector3 INTERNAL_CALL_Internal_ToEulerRad(Quaternion& rotation);
    static Quaternion INTERNAL_CALL_LookRotation(Vector3& forward, Vector3& upwards);
    static Quaternion INTERNAL_CALL_Slerp(Quaternion& from, Quaternion& to, float t);
    static Quaternion INTERNAL_CALL_Lerp(Quaternion& from, Quaternion& to, float t);
    static Quaternion INTERNAL_CALL_Inverse(Quaternion& rotation);

    lintra::String* ToString() const;
    bool Equals(const lintra::Object* other) const;
    int32_t GetHashCode() const;

    // Hamilton product: rhs first, then lhs.
    friend constexpr Quaternion operator*(const Quaternion& l, const Quaternion& r)
    {
        return {l.w * r.x + l.x * r.w + l.y * r.z - l.z * r.y, l.w * r.y + l.y * r.w + l.z * r.x - l.x * r.z,
                l.w * r.z + l.z * r.w + l.x * r.y - l.y * r.x, l.w * r.w - l.x * r.x - l.y * r.y - l.z * r.z};
    }
    // Rotates the point.
    friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& p)
    {
        const float X = q.x * 2.0f;
        const float Y = q.y * 2.0f;
        const float Z = q.z * 2.0f;
        const float xX = q.x * X, yY = q.y * Y, zZ = q.z * Z;
        const float xY = q.x * Y, xZ = q.x * Z, yZ = q.y * Z;
        const float wX = q.w * X, wY = q.w * Y, wZ = q.w * Z;
        return {(1.0f - (yY + zZ)) * p.x + (xY - wZ) * p.y + (xZ + wY) * p.z,
                (xY + wZ) * p.x + (1.0f - (xX + zZ)) * p.y + (yZ - wX) * p.z,
                (xZ - wY) * p.x + (yZ + wX) * p.y + (1.0f - (xX + yY)) * p.z};
    }
    // The only comparison operator of the managed type: unequal unless the rotations nearly
    // coincide.
    friend bool operator!=(const Quaternion& a, const Quaternion& b);
};
} // namespace KestoEngine
