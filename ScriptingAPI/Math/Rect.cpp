#include "ScriptingAPI/Math/Rect.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(Rect, "KestoEngine.dll", "KestoEngine", "Rect", lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(m_XMin, lintra::kFieldPrivate)
    LINTRA_FIELD(m_YMin, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Width, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Height, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
// clang-format on

Rect Rect::MinMaxRect(float left, float top, float right, float bottom)
{
    return {left, top, right - left, bottom - top};
}

bool Rect::Contains(const Vector2& point) const
{
    return point.x >= get_xMin() && point.x < get_xMax() && point.y >= get_yMin() && point.y < get_yMax();
}

bool Rect::Contains(const Vector3& point) const
{
    return point.x >= get_xMin() && point.x < get_xMax() && point.y >= get_yMin() && point.y < get_yMax();
}

bool Rect::Contains(const Vector3& point, bool allowInverse) const
{
    if (!allowInverse)
        return Contains(point);
    const bool inX = (m_Width < 0.0f && point.x <= get_xMin() && point.x > get_xMax()) ||
                     (m_Width >= 0.0f && point.x >= get_xMin() && point.x < get_xMax());
    const bool inY = (m_Height < 0.0f && point.y <= get_yMin() && point.y > get_yMax()) ||
                     (m_Height >= 0.0f && point.y >= get_yMin() && point.y < get_yMax());
    return inX && inY;
}

lintra::String* Rect::ToString() const
{
    return FormatFloats("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", {m_XMin, m_YMin, m_Width, m_Height});
}

bool Rect::Equals(const lintra::Object* other) const
{
    Rect r;
    return TryUnbox(other, r) && FloatEquals(m_XMin, r.m_XMin) && FloatEquals(m_YMin, r.m_YMin) &&
           FloatEquals(m_Width, r.m_Width) && FloatEquals(m_Height, r.m_Height);
}

int32_t Rect::GetHashCode() const
{
    return CombineHash(FloatHash(m_XMin), FloatHash(m_Width), FloatHash(m_YMin), FloatHash(m_Height));
}
} // namespace KestoEngine
