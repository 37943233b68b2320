#pragma once

#include "ScriptingAPI/Math/Vector3.h"

namespace KestoEngine
{
// Script ray; the direction is stored normalized (zero when too short to have one).
struct Ray
{
    Vector3 m_Origin;
    Vector3 m_Direction;

    constexpr Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction) : m_Origin(origin), m_Direction(Vector3::Normalize(direction))
    {
    }

    Vector3 get_origin() const { return m_Origin; }
    Vector3 get_direction() const { return m_Direction; }
    Vector3 GetPoint(float distance) const { return m_Origin + m_Direction * distance; }

    lintra::String* ToString() const;
};
} // namespace KestoEngine
