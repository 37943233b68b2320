#pragma once

#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>

namespace KestoEngine
{
// Script axis-aligned box as centre and extents (half the size). Containment, distance and
// ray tests are computed natively.
struct Bounds
{
    Vector3 m_Center;
    Vector3 m_Extents;

    constexpr Bounds() = default;
    Bounds(const Vector3& center, const Vector3& size) : m_Center(center), m_Extents(size * 0.5f) {}

    Vector3 get_center() const { return m_Center; }
    void set_center(const Vector3& value) { m_Center = value; }
    Vector3 get_extents() const { return m_Extents; }
    void set_extents(const Vector3& value) { m_Extents = value; }
    Vector3 get_size() const { return m_Extents * 2.0f; }
    void set_size(const Vector3& value) { m_Extents = value * 0.5f; }
    Vector3 get_min() const { return m_Center - m_Extents; }
    void set_min(const Vector3& value) { SetMinMax(value, get_max()); }
    Vector3 get_max() const { return m_Center + m_Extents; }
    void set_max(const Vector3& value) { SetMinMax(get_min(), value); }

    void SetMinMax(const Vector3& min, const Vector3& max);
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& bounds);
    void Expand(float amount);
    void Expand(const Vector3& amount);
    // Touching boxes intersect.
    bool Intersects(const Bounds& bounds) const;

    // Inside or on a face.
    bool Contains(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const;
    bool IntersectRay(const Ray& ray) const;
    bool IntersectRay(const Ray& ray, float& distance) const;

    static bool Internal_Contains(const Bounds& m, const Vector3& point);
    static float Internal_SqrDistance(const Bounds& m, const Vector3& point);
    static bool Internal_IntersectRay(Ray& ray, Bounds& bounds, float& distance);
    static bool INTERNAL_CALL_Internal_Contains(Bounds& m, Vector3& point);
    static float INTERNAL_CALL_Internal_SqrDistance(Bounds& m, Vector3& point);
    static bool INTERNAL_CALL_Internal_IntersectRay(Ray& ray, Bounds& bounds, float& distance);

    lintra::String* ToString() const;
    lintra::String* ToString(lintra::String* format) const;
    bool Equals(const lintra::Object* other) const;
    int32_t GetHashCode() const;

    // Centres and extents within the vector equality threshold.
    friend bool operator==(const Bounds& a, const Bounds& b)
    {
        return a.m_Center == b.m_Center && a.m_Extents == b.m_Extents;
    }
};
} // namespace KestoEngine
