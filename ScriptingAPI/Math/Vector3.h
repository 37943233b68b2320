#pragma once

#include "Kits/Lintra/LintraObject.h"
#include "ScriptingAPI/Math/Mathf.h"

#include <cmath>
#include <cstdint>

namespace KestoEngine
{
struct Vector2;

// Three-component script vector: positions, directions, scales and Euler angles. Operators
// compare approximately, Equals exactly.
struct Vector3
{
    static constexpr float kEpsilon = 1e-5f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    constexpr Vector3(float inX, float inY) : x(inX), y(inY), z(0.0f) {}

    static constexpr Vector3 get_zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 get_one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 get_forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 get_back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 get_up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 get_down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 get_left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 get_right() { return {1.0f, 0.0f, 0.0f}; }

    // "Invalid Vector3 index!" outside 0..2.
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);

    static Vector3 Lerp(const Vector3& from, const Vector3& to, float t)
    {
        t = Mathf::Clamp01(t);
        return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
    }
    // Computed natively, t clamped there ("KestoEngine.Vector3::INTERNAL_CALL_Slerp").
    static Vector3 Slerp(const Vector3& from, const Vector3& to, float t);
    static Vector3 INTERNAL_CALL_Slerp(Vector3& from, Vector3& to, float t);
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    void Scale(const Vector3& scale)
    {
        x *= scale.x;
        y *= scale.y;
        z *= scale.z;
    }
    static constexpr Vector3 Cross(const Vector3& lhs, const Vector3& rhs)
    {
        return {lhs.y * rhs.z - lhs.z * rhs.y, lhs.z * rhs.x - lhs.x * rhs.z, lhs.x * rhs.y - lhs.y * rhs.x};
    }
    // The zero vector at or below the normalize threshold (1e-5).
    static Vector3 Normalize(const Vector3& value)
    {
        const float length = Magnitude(value);
        return length > kEpsilon ? value / length : get_zero();
    }
    void Normalize() { *this = Normalize(*this); }
    Vector3 get_normalized() const { return Normalize(*this); }
    static float Magnitude(const Vector3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
    float get_magnitude() const { return Magnitude(*this); }
    static constexpr float SqrMagnitude(const Vector3& a) { return a.x * a.x + a.y * a.y + a.z * a.z; }
    float get_sqrMagnitude() const { return SqrMagnitude(*this); }
    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
    static Vector3 Project(const Vector3& vector, const Vector3& onNormal);
    // Degrees, 0 to 180.
    static float Angle(const Vector3& from, const Vector3& to);
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b)
    {
        return {a.x >= b.x ? b.x : a.x, a.y >= b.y ? b.y : a.y, a.z >= b.z ? b.z : a.z};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b)
    {
        return {a.x <= b.x ? b.x : a.x, a.y <= b.y ? b.y : a.y, a.z <= b.z ? b.z : a.z};
    }

    // Implicit conversion of the managed type to Vector2, dropping z.
    operator Vector2() const;

    lintra::String* ToString() const;
    // Each component through the runtime's float formatting with `format`.
    lintra::String* ToString(lintra::String* format) const;
    bool Equals(const lintra::Object* other) const;
    bool ExactlyEquals(const Vector3& other) const;
    int32_t GetHashCode() const;

    friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    friend bool operator==(const Vector3& a, const Vector3& b);
    friend bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }
};
} // namespace KestoEngine
