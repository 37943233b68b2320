#include "ScriptingAPI/Math/Bounds.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(Bounds, "KestoEngine.dll", "KestoEngine", "Bounds", lintra::kClassPublic)
    LINTRA_FIELD(m_Center, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Extents, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
// clang-format on

void Bounds::SetMinMax(const Vector3& min, const Vector3& max)
{
    m_Extents = (max - min) * 0.5f;
    m_Center = min + m_Extents;
}

void Bounds::Encapsulate(const Vector3& point)
{
    SetMinMax(Vector3::Min(get_min(), point), Vector3::Max(get_max(), point));
}

void Bounds::Encapsulate(const Bounds& bounds)
{
    Encapsulate(bounds.m_Center - bounds.m_Extents);
    Encapsulate(bounds.m_Center + bounds.m_Extents);
}

void Bounds::Expand(float amount)
{
    amount *= 0.5f;
    m_Extents = m_Extents + Vector3(amount, amount, amount);
}

void Bounds::Expand(const Vector3& amount)
{
    m_Extents = m_Extents + amount * 0.5f;
}

bool Bounds::Intersects(const Bounds& bounds) const
{
    const Vector3 min = get_min();
    const Vector3 max = get_max();
    const Vector3 otherMin = bounds.get_min();
    const Vector3 otherMax = bounds.get_max();
    return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
           min.z <= otherMax.z && max.z >= otherMin.z;
}

bool Bounds::Contains(const Vector3& point) const
{
    return Internal_Contains(*this, point);
}

float Bounds::SqrDistance(const Vector3& point) const
{
    return Internal_SqrDistance(*this, point);
}

bool Bounds::IntersectRay(const Ray& ray) const
{
    float distance;
    return IntersectRay(ray, distance);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const
{
    Ray copy = ray;
    Bounds box = *this;
    return Internal_IntersectRay(copy, box, distance);
}

bool Bounds::Internal_Contains(const Bounds& m, const Vector3& point)
{
    Bounds box = m;
    Vector3 p = point;
    return INTERNAL_CALL_Internal_Contains(box, p);
}

float Bounds::Internal_SqrDistance(const Bounds& m, const Vector3& point)
{
    Bounds box = m;
    Vector3 p = point;
    return INTERNAL_CALL_Internal_SqrDistance(box, p);
}

bool Bounds::Internal_IntersectRay(Ray& ray, Bounds& bounds, float& distance)
{
    return INTERNAL_CALL_Internal_IntersectRay(ray, bounds, distance);
}

bool Bounds::INTERNAL_CALL_Internal_Contains(Bounds& m, Vector3& point)
{
    using Function = int32_t (*)(Bounds&, Vector3&);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Bounds::INTERNAL_CALL_Internal_Contains(KestoEngine.Bounds&,"
                                        "KestoEngine.Vector3&)")(m, point) != 0;
}

float Bounds::INTERNAL_CALL_Internal_SqrDistance(Bounds& m, Vector3& point)
{
    using Function = float (*)(Bounds&, Vector3&);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance(KestoEngine.Bounds&,"
                                        "KestoEngine.Vector3&)")(m, point);
}

bool Bounds::INTERNAL_CALL_Internal_IntersectRay(Ray& ray, Bounds& bounds, float& distance)
{
    using Function = int32_t (*)(Ray&, Bounds&, float&);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay(KestoEngine.Ray&,"
                                        "KestoEngine.Bounds&,System.Single&)")(ray, bounds, distance) != 0;
}

lintra::String* Bounds::ToString() const
{
    return FormatTexts("Center: {0}, Extents: {1}", {m_Center.ToString(), m_Extents.ToString()});
}

lintra::String* Bounds::ToString(lintra::String* format) const
{
    return FormatTexts("Center: {0}, Extents: {1}", {m_Center.ToString(format), m_Extents.ToString(format)});
}

bool Bounds::Equals(const lintra::Object* other) const
{
    Bounds b;
    return TryUnbox(other, b) && m_Center.ExactlyEquals(b.m_Center) && m_Extents.ExactlyEquals(b.m_Extents);
}

int32_t Bounds::GetHashCode() const
{
    return m_Center.GetHashCode() ^ (m_Extents.GetHashCode() << 2);
}
} // namespace KestoEngine
