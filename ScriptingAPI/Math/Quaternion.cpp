#include "ScriptingAPI/Math/Quaternion.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(Quaternion, "KestoEngine.dll", "KestoEngine", "Quaternion", lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(x, lintra::kFieldPublic)
    LINTRA_FIELD(y, lintra::kFieldPublic)
    LINTRA_FIELD(z, lintra::kFieldPublic)
    LINTRA_FIELD(w, lintra::kFieldPublic)
    LINTRA_LITERAL(kEpsilon, float, lintra::kFieldPublic)
LINTRA_STRUCT_END()
// clang-format on

Quaternion Quaternion::Euler(float x, float y, float z)
{
    Vector3 radians(x * kRadiansPerDegree, y * kRadiansPerDegree, z * kRadiansPerDegree);
    return INTERNAL_CALL_Internal_FromEulerRad(radians);
}

Quaternion Quaternion::Euler(const Vector3& euler)
{
    return Euler(euler.x, euler.y, euler.z);
}

Vector3 Quaternion::get_eulerAngles() const
{
    return ToEuler() * kDegreesPerRadian;
}

Vector3 Quaternion::ToEuler() const
{
    Quaternion rotation = *this;
    return INTERNAL_CALL_Internal_ToEulerRad(rotation);
}

Vector3 Quaternion::ToEulerAngles() const
{
    return ToEuler();
}

Quaternion Quaternion::LookRotation(const Vector3& forward)
{
    Vector3 direction = forward;
    Vector3 up = Vector3::get_up();
    return INTERNAL_CALL_LookRotation(direction, up);
}

Quaternion Quaternion::Slerp(const Quaternion& from, const Quaternion& to, float t)
{
    Quaternion a = from;
    Quaternion b = to;
    return INTERNAL_CALL_Slerp(a, b, t);
}

Quaternion Quaternion::Lerp(const Quaternion& from, const Quaternion& to, float t)
{
    Quaternion a = from;
    Quaternion b = to;
    return INTERNAL_CALL_Lerp(a, b, t);
}

Quaternion Quaternion::Inverse(const Quaternion& rotation)
{
    Quaternion q = rotation;
    return INTERNAL_CALL_Inverse(q);
}

Quaternion Quaternion::INTERNAL_CALL_Internal_FromEulerRad(Vector3& euler)
{
    using Function = Quaternion (*)(Vector3&);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function,
                            "KestoEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(KestoEngine.Vector3&)")(euler);
}

Vector3 Quaternion::INTERNAL_CALL_Internal_ToEulerRad(Quaternion& rotation)
{
    using Function = Vector3 (*)(Quaternion&);
    static Function s_Function = nullptr;
    return BindInternalCall(
        s_Function, "KestoEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(KestoEngine.Quaternion&)")(rotation);
}

Quaternion Quaternion::INTERNAL_CALL_LookRotation(Vector3& forward, Vector3& upwards)
{
    using Function = Quaternion (*)(Vector3&, Vector3&);
    static Function s_Function = nullptr;
    return BindInternalCall(
        s_Function, "KestoEngine.Quaternion::INTERNAL_CALL_LookRotation(KestoEngine.Vector3&,KestoEngine.Vector3&)")(
        forward, upwards);
}

Quaternion Quaternion::INTERNAL_CALL_Slerp(Quaternion& from, Quaternion& to, float t)
{
    using Function = Quaternion (*)(Quaternion&, Quaternion&, float);
    static Function s_Function = nullptr;
    return BindInternalCall(
        s_Function,
        "KestoEngine.Quaternion::INTERNAL_CALL_Slerp(KestoEngine.Quaternion&,KestoEngine.Quaternion&,System.Single)")(
        from, to, t);
}

Quaternion Quaternion::INTERNAL_CALL_Lerp(Quaternion& from, Quaternion& to, float t)
{
    using Function = Quaternion (*)(Quaternion&, Quaternion&, float);
    static Function s_Function = nullptr;
    return BindInternalCall(
        s_Function,
        "KestoEngine.Quaternion::INTERNAL_CALL_Lerp(KestoEngine.Quaternion&,KestoEngine.Quaternion&,System.Single)")(
        from, to, t);
}

Quaternion Quaternion::INTERNAL_CALL_Inverse(Quaternion& rotation)
{
    using Function = Quaternion (*)(Quaternion&);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function,
                            "KestoEngine.Quaternion::INTERNAL_CALL_Inverse(KestoEngine.Quaternion&)")(rotation);
}

lintra::String* Quaternion::ToString() const
{
    return FormatFloats("({0:F1}, {1:F1}, {2:F1}, {3:F1})", {x, y, z, w});
}

bool Quaternion::Equals(const lintra::Object* other) const
{
    Quaternion q;
    return TryUnbox(other, q) && FloatEquals(x, q.x) && FloatEquals(y, q.y) && FloatEquals(z, q.z) &&
           FloatEquals(w, q.w);
}

int32_t Quaternion::GetHashCode() const
{
    return CombineHash(FloatHash(x), FloatHash(y), FloatHash(z), FloatHash(w));
}

bool operator!=(const Quaternion& a, const Quaternion& b)
{
    return !(Quaternion::Dot(a, b) > kQuaternionEqualityThreshold);
}
} // namespace KestoEngine
