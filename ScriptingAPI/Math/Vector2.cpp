#include "ScriptingAPI/Math/Vector2.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(Vector2, "KestoEngine.dll", "KestoEngine", "Vector2", lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(x, lintra::kFieldPublic)
    LINTRA_FIELD(y, lintra::kFieldPublic)
    LINTRA_LITERAL(kEpsilon, float, lintra::kFieldPublic)
LINTRA_STRUCT_END()
// clang-format on

float Vector2::get_Item(int32_t index) const
{
    switch (index)
    {
    case 0: return x;
    case 1: return y;
    default: RaiseIndexOutOfRange("Invalid Vector2 index!");
    }
}

void Vector2::set_Item(int32_t index, float value)
{
    switch (index)
    {
    case 0: x = value; break;
    case 1: y = value; break;
    default: RaiseIndexOutOfRange("Invalid Vector2 index!");
    }
}

Vector2 Vector2::Lerp(const Vector2& from, const Vector2& to, float t)
{
    t = Mathf::Clamp01(t);
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

Vector2 Vector2::get_normalized() const
{
    const float length = get_magnitude();
    return length > kNormalizeThreshold ? *this / length : get_zero();
}

float Vector2::Distance(const Vector2& a, const Vector2& b)
{
    return (a - b).get_magnitude();
}

Vector2::operator Vector3() const
{
    return Vector3(x, y, 0.0f);
}

lintra::String* Vector2::ToString() const
{
    return FormatFloats("({0:F1}, {1:F1})", {x, y});
}

bool Vector2::Equals(const lintra::Object* other) const
{
    Vector2 v;
    return TryUnbox(other, v) && FloatEquals(x, v.x) && FloatEquals(y, v.y);
}

int32_t Vector2::GetHashCode() const
{
    return FloatHash(x) ^ (FloatHash(y) << 2);
}

bool operator==(const Vector2& a, const Vector2& b)
{
    return (a - b).get_sqrMagnitude() < kEqualityThreshold;
}
} // namespace KestoEngine
