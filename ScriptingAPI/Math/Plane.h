#pragma once

#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace KestoEngine
{
// Script plane: the points p with Dot(normal, p) + distance = 0.
struct Plane
{
    Vector3 m_Normal;
    float m_Distance = 0.0f;

    constexpr Plane() = default;
    // The distance uses the normal as given, not the normalized one.
    Plane(const Vector3& inNormal, const Vector3& inPoint)
        : m_Normal(Vector3::Normalize(inNormal)), m_Distance(-Vector3::Dot(inNormal, inPoint))
    {
    }
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    Vector3 get_normal() const { return m_Normal; }
    float get_distance() const { return m_Distance; }
    float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(m_Normal, p) + m_Distance; }
    bool GetSide(const Vector3& p) const { return Vector3::Dot(m_Normal, p) + m_Distance > 0.0f; }
    // False for a ray parallel to the plane (enter 0) or a plane behind the ray.
    bool Raycast(const Ray& ray, float& enter) const;
};
} // namespace KestoEngine
