#include "Runtime/Bindings/MathBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Geometry/Intersection.h"
#include "Runtime/Foundation/Geometry/Ray.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Rotation.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace
{
namespace Script = KestoEngine;

// The script types are the engine's values in the same memory layout.
static_assert(sizeof(Script::Vector3) == sizeof(Vector3f));
static_assert(sizeof(Script::Quaternion) == sizeof(Quaternionf));
static_assert(sizeof(Script::Matrix4x4) == sizeof(Matrix4x4f));
static_assert(sizeof(Script::Bounds) == sizeof(AABB));
static_assert(sizeof(Script::Ray) == sizeof(Ray));

Vector3f ToNative(const Script::Vector3& v)
{
    return {v.x, v.y, v.z};
}

Quaternionf ToNative(const Script::Quaternion& q)
{
    return {q.x, q.y, q.z, q.w};
}

Matrix4x4f ToNative(const Script::Matrix4x4& m)
{
    return Matrix4x4f(m.Data());
}

AABB ToNative(const Script::Bounds& b)
{
    return {ToNative(b.m_Center), ToNative(b.m_Extents)};
}

::Ray ToNative(const Script::Ray& r)
{
    return {ToNative(r.m_Origin), ToNative(r.m_Direction)};
}

Script::Vector3 ToScript(const Vector3f& v)
{
    return {v.x, v.y, v.z};
}

Script::Quaternion ToScript(const Quaternionf& q)
{
    return {q.x, q.y, q.z, q.w};
}

Script::Matrix4x4 ToScript(const Matrix4x4f& m)
{
    return std::bit_cast<Script::Matrix4x4>(m.m_Data);
}

int32_t ToScriptBool(bool value)
{
    return value ? 1 : 0;
}

float Clamp01(float t)
{
    return std::clamp(t, 0.0f, 1.0f);
}

Script::Vector3 Vector3_Slerp(Script::Vector3& from, Script::Vector3& to, float t)
{
    return ToScript(SlerpVector(ToNative(from), ToNative(to), Clamp01(t)));
}

Script::Quaternion Quaternion_LookRotation(Script::Vector3& forward, Script::Vector3& up)
{
    const Vector3f direction = ToNative(forward);
    Quaternionf result = Quaternionf::identity();
    if (LookRotationToQuaternion(direction, ToNative(up), result))
        return ToScript(result);
    // An up vector along forward: any rotation that looks along forward will do.
    const float length = Magnitude(direction);
    if (length > 1e-5f)
    {
        Matrix3x3f rotation;
        rotation.SetFromToRotation(Vector3f::zAxis, direction / length);
        Matrix3x3ToQuaternion(rotation, result);
        return ToScript(result);
    }
    ReportLogMessage("Look rotation viewing vector is zero", 0, __FILE__, __LINE__, kLogModeLog, 0);
    return ToScript(Quaternionf::identity());
}

Script::Quaternion Quaternion_Slerp(Script::Quaternion& a, Script::Quaternion& b, float t)
{
    return ToScript(SlerpQuaternion(ToNative(a), ToNative(b), Clamp01(t)));
}

Script::Quaternion Quaternion_Lerp(Script::Quaternion& a, Script::Quaternion& b, float t)
{
    t = Clamp01(t);
    const Quaternionf from = ToNative(a);
    // The shorter way round: towards -b when b lies on the other hemisphere.
    const Quaternionf to = Dot(from, ToNative(b)) < 0.0f ? -ToNative(b) : ToNative(b);
    return ToScript(Normalize(from + (to - from) * t));
}

Script::Quaternion Quaternion_Inverse(Script::Quaternion& q)
{
    // The conjugate: callers pass unit rotations, so the division by the squared length is left out.
    return ToScript(Conjugate(ToNative(q)));
}

Script::Vector3 Quaternion_ToEulerRad(Script::Quaternion& q)
{
    Quaternionf rotation = ToNative(q);
    const float length = Magnitude(rotation);
    rotation = length < 1e-5f ? Quaternionf::identity() : rotation / length;
    return ToScript(QuaternionToEuler(rotation));
}

Script::Quaternion Quaternion_FromEulerRad(Script::Vector3& euler)
{
    return ToScript(QuaternionFromEuler(ToNative(euler)));
}

Script::Matrix4x4 Matrix4x4_Inverse(Script::Matrix4x4& m)
{
    // A singular matrix answers what the inversion left behind.
    Matrix4x4f copy = ToNative(m);
    Matrix4x4f::InvertGeneral(copy, copy);
    return ToScript(copy);
}

int32_t Matrix4x4_Invert(Script::Matrix4x4& m, Script::Matrix4x4& result)
{
    Matrix4x4f inverse;
    const bool inverted = Matrix4x4f::InvertGeneral(ToNative(m), inverse);
    result = ToScript(inverse);
    return ToScriptBool(inverted);
}

Script::Matrix4x4 Matrix4x4_Transpose(Script::Matrix4x4& m)
{
    Matrix4x4f copy = ToNative(m);
    copy.Transpose();
    return ToScript(copy);
}

int32_t Matrix4x4_IsIdentity(Script::Matrix4x4& m)
{
    return ToScriptBool(ToNative(m).IsIdentity(1e-5f));
}

Script::Matrix4x4 Matrix4x4_TRS(Script::Vector3& position, Script::Quaternion& rotation, Script::Vector3& scale)
{
    Matrix4x4f m;
    m.SetTRS(ToNative(position), ToNative(rotation), ToNative(scale));
    return ToScript(m);
}

Script::Matrix4x4 Matrix4x4_Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4f m;
    m.SetOrtho(left, right, bottom, top, zNear, zFar);
    return ToScript(m);
}

Script::Matrix4x4 Matrix4x4_Perspective(float fov, float aspect, float zNear, float zFar)
{
    Matrix4x4f m;
    m.SetPerspective(fov, aspect, zNear, zFar);
    return ToScript(m);
}

int32_t Bounds_Contains(Script::Bounds& box, Script::Vector3& point)
{
    return ToScriptBool(AABBContains(ToNative(box), ToNative(point)));
}

float Bounds_SqrDistance(Script::Bounds& box, Script::Vector3& point)
{
    return AABBSqrDistance(ToNative(point), ToNative(box));
}

int32_t Bounds_IntersectRay(Script::Ray& ray, Script::Bounds& box, float& distance)
{
    return ToScriptBool(IntersectRayAABB(ToNative(ray), ToNative(box), distance));
}

float Mathf_GammaToLinearSpace(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.4f);
}

float Mathf_LinearToGammaSpace(float value)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    // 0.41666, not 1/2.4: scripts compare against the curve as shipped.
    const float p = std::pow(value, 0.41666f);
    return value <= 1.0f ? 1.055f * p - 0.055f : p;
}

} // namespace

void RegisterMathBindings()
{
    RegisterInternalCall("KestoEngine.Vector3::INTERNAL_CALL_Slerp", &Vector3_Slerp);
    RegisterInternalCall("KestoEngine.Quaternion::INTERNAL_CALL_LookRotation", &Quaternion_LookRotation);
    RegisterInternalCall("KestoEngine.Quaternion::INTERNAL_CALL_Slerp", &Quaternion_Slerp);
    RegisterInternalCall("KestoEngine.Quaternion::INTERNAL_CALL_Lerp", &Quaternion_Lerp);
    RegisterInternalCall("KestoEngine.Quaternion::INTERNAL_CALL_Inverse", &Quaternion_Inverse);
    RegisterInternalCall("KestoEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad", &Quaternion_ToEulerRad);
    RegisterInternalCall("KestoEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad", &Quaternion_FromEulerRad);
    RegisterInternalCall("KestoEngine.Matrix4x4::INTERNAL_CALL_Inverse", &Matrix4x4_Inverse);
    RegisterInternalCall("KestoEngine.Matrix4x4::INTERNAL_CALL_Invert", &Matrix4x4_Invert);
    RegisterInternalCall("KestoEngine.Matrix4x4::INTERNAL_CALL_Transpose", &Matrix4x4_Transpose);
    RegisterInternalCall("KestoEngine.Matrix4x4::get_isIdentity", &Matrix4x4_IsIdentity);
    RegisterInternalCall("KestoEngine.Matrix4x4::INTERNAL_CALL_TRS", &Matrix4x4_TRS);
    RegisterInternalCall("KestoEngine.Matrix4x4::Ortho", &Matrix4x4_Ortho);
    RegisterInternalCall("KestoEngine.Matrix4x4::Perspective", &Matrix4x4_Perspective);
    RegisterInternalCall("KestoEngine.Bounds::INTERNAL_CALL_Internal_Contains", &Bounds_Contains);
    RegisterInternalCall("KestoEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance", &Bounds_SqrDistance);
    RegisterInternalCall("KestoEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay", &Bounds_IntersectRay);
    RegisterInternalCall("KestoEngine.Mathf::GammaToLinearSpace", &Mathf_GammaToLinearSpace);
    RegisterInternalCall("KestoEngine.Mathf::LinearToGammaSpace", &Mathf_LinearToGammaSpace);
}
