#include "ScriptingAPI/Math/Plane.h"

#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Mathf.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(Plane, "KestoEngine.dll", "KestoEngine", "Plane", lintra::kClassPublic)
    LINTRA_FIELD(m_Normal, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Distance, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
// clang-format on

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : m_Normal(Vector3::Normalize(Vector3::Cross(b - a, c - a)))
{
    m_Distance = -Vector3::Dot(m_Normal, a);
}

bool Plane::Raycast(const Ray& ray, float& enter) const
{
    const float v = Vector3::Dot(ray.get_direction(), m_Normal);
    if (Mathf::Approximately(v, 0.0f))
    {
        enter = 0.0f;
        return false;
    }
    enter = (-Vector3::Dot(ray.get_origin(), m_Normal) - m_Distance) / v;
    return enter > 0.0f;
}
} // namespace KestoEngine
