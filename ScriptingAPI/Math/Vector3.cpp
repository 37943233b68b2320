#include "ScriptingAPI/Math/Vector3.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/Math/Vector2.h"

#include <algorithm>

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(Vector3, "KestoEngine.dll", "KestoEngine", "Vector3", lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(x, lintra::kFieldPublic)
    LINTRA_FIELD(y, lintra::kFieldPublic)
    LINTRA_FIELD(z, lintra::kFieldPublic)
    LINTRA_LITERAL(kEpsilon, float, lintra::kFieldPublic)
LINTRA_STRUCT_END()
// clang-format on

float Vector3::get_Item(int32_t index) const
{
    switch (index)
    {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: RaiseIndexOutOfRange("Invalid Vector3 index!");
    }
}

void Vector3::set_Item(int32_t index, float value)
{
    switch (index)
    {
    case 0: x = value; break;
    case 1: y = value; break;
    case 2: z = value; break;
    default: RaiseIndexOutOfRange("Invalid Vector3 index!");
    }
}

Vector3 Vector3::Slerp(const Vector3& from, const Vector3& to, float t)
{
    Vector3 a = from;
    Vector3 b = to;
    return INTERNAL_CALL_Slerp(a, b, t);
}

Vector3 Vector3::INTERNAL_CALL_Slerp(Vector3& from, Vector3& to, float t)
{
    using Function = Vector3 (*)(Vector3&, Vector3&, float);
    static Function s_Function = nullptr;
    return BindInternalCall(
        s_Function,
        "KestoEngine.Vector3::INTERNAL_CALL_Slerp(KestoEngine.Vector3&,KestoEngine.Vector3&,System.Single)")(from, to,
                                                                                                             t);
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal)
{
    const float squared = Dot(onNormal, onNormal);
    if (squared < kSmallestNormalFloat)
        return get_zero();
    return onNormal * Dot(vector, onNormal) / squared;
}

float Vector3::Angle(const Vector3& from, const Vector3& to)
{
    const float cosine = std::clamp(Dot(from.get_normalized(), to.get_normalized()), -1.0f, 1.0f);
    return std::acos(cosine) * kDegreesPerRadian;
}

Vector3::operator Vector2() const
{
    return Vector2(x, y);
}

lintra::String* Vector3::ToString() const
{
    return FormatFloats("({0:F1}, {1:F1}, {2:F1})", {x, y, z});
}

lintra::String* Vector3::ToString(lintra::String* format) const
{
    return FormatTexts("({0}, {1}, {2})", {FormatFloat(x, format), FormatFloat(y, format), FormatFloat(z, format)});
}

bool Vector3::Equals(const lintra::Object* other) const
{
    Vector3 value;
    return TryUnbox(other, value) && ExactlyEquals(value);
}

bool Vector3::ExactlyEquals(const Vector3& other) const
{
    return FloatEquals(x, other.x) && FloatEquals(y, other.y) && FloatEquals(z, other.z);
}

int32_t Vector3::GetHashCode() const
{
    return FloatHash(x) ^ (FloatHash(y) << 2) ^ (FloatHash(z) >> 2);
}

bool operator==(const Vector3& a, const Vector3& b)
{
    return Vector3::SqrMagnitude(a - b) < kEqualityThreshold;
}
} // namespace KestoEngine
