#include "ScriptingAPI/Math/Vector4.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(Vector4, "KestoEngine.dll", "KestoEngine", "Vector4", lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(x, lintra::kFieldPublic)
    LINTRA_FIELD(y, lintra::kFieldPublic)
    LINTRA_FIELD(z, lintra::kFieldPublic)
    LINTRA_FIELD(w, lintra::kFieldPublic)
    LINTRA_LITERAL(kEpsilon, float, lintra::kFieldPublic)
LINTRA_STRUCT_END()
// clang-format on

Vector4::Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f)
{
}

float Vector4::get_Item(int32_t index) const
{
    switch (index)
    {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: RaiseIndexOutOfRange("Invalid Vector4 index!");
    }
}

void Vector4::set_Item(int32_t index, float value)
{
    switch (index)
    {
    case 0: x = value; break;
    case 1: y = value; break;
    case 2: z = value; break;
    case 3: w = value; break;
    default: RaiseIndexOutOfRange("Invalid Vector4 index!");
    }
}

Vector4 Vector4::Lerp(const Vector4& from, const Vector4& to, float t)
{
    t = Mathf::Clamp01(t);
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t,
            from.w + (to.w - from.w) * t};
}

Vector4 Vector4::Normalize(const Vector4& a)
{
    const float length = Magnitude(a);
    return length > kNormalizeThreshold ? a / length : get_zero();
}

lintra::String* Vector4::ToString() const
{
    return FormatFloats("({0:F1}, {1:F1}, {2:F1}, {3:F1})", {x, y, z, w});
}

bool Vector4::Equals(const lintra::Object* other) const
{
    Vector4 value;
    return TryUnbox(other, value) && ExactlyEquals(value);
}

bool Vector4::ExactlyEquals(const Vector4& other) const
{
    return FloatEquals(x, other.x) && FloatEquals(y, other.y) && FloatEquals(z, other.z) && FloatEquals(w, other.w);
}

int32_t Vector4::GetHashCode() const
{
    return CombineHash(FloatHash(x), FloatHash(y), FloatHash(z), FloatHash(w));
}

bool operator==(const Vector4& a, const Vector4& b)
{
    return Vector4::SqrMagnitude(a - b) < kEqualityThreshold;
}
} // namespace KestoEngine
