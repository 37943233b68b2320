#include "Modules/Animator/Kinetra/SkeletonAxes.h"

#include "Modules/Animator/Kinetra/PoseMath.h"
#include "Modules/Animator/Kinetra/Skeleton.h"

#include <cmath>

namespace kinetra
{
namespace
{
// Just inside ±π/2, where the tangent below stays finite.
constexpr float kMinHalfAngle = -1.5707954f;
constexpr float kMaxHalfAngle = 1.5707973f;
// A rotation of half a turn has w 0; the division by it takes this instead.
constexpr float kZeroW = 0.000001f;
// The pitch at which the z-y-x decomposition meets its poles.
constexpr float kPoleTest = 0.499999f;

enum AxesType : uint32_t
{
    kTwistSwingTangents = 0,
    kSwingAfterTwist = 1,
    kTwistAfterSwing = 2,
    kEulerZYX = 3,
};

// A rational fit of tan(h) over (-π/2, π/2).
float TanHalfAngle(float h)
{
    const float h2 = h * h;
    return (h - 0.0957823f * h * h2) / (1.0f - 0.4291162f * h2 + 0.009709937f * h2 * h2);
}

float ValueToAngle(float value, float minimum, float maximum)
{
    if (value < 0.0f)
        return minimum < 0.0f ? value * -minimum : (minimum > 0.0f ? value : 0.0f);
    return maximum > 0.0f ? value * maximum : (maximum < 0.0f ? value : 0.0f);
}

float AngleToValue(float angle, float minimum, float maximum)
{
    if (angle < 0.0f)
        return minimum < 0.0f ? angle / -minimum : (minimum > 0.0f ? angle : 0.0f);
    return maximum > 0.0f ? angle / maximum : (maximum < 0.0f ? angle : 0.0f);
}

float Sign(float value)
{
    return value < 0.0f ? -1.0f : 1.0f;
}

float ClampedTangent(float value, float minimum, float maximum, float sign)
{
    float half = 0.5f * ValueToAngle(value, minimum, maximum);
    half = half < kMinHalfAngle ? kMinHalfAngle : (half > kMaxHalfAngle ? kMaxHalfAngle : half);
    return TanHalfAngle(half) * Sign(sign);
}

float4 ElementaryRotation(int axis, float angle)
{
    float4 q{0.0f, 0.0f, 0.0f, std::cos(0.5f * angle)};
    (&q.x)[axis] = std::sin(0.5f * angle);
    return q;
}

// The z-y-x angles (x applied first) of a unit quaternion.
float4 EulerZYXAngles(const float4& r)
{
    const float test = r.w * r.y - r.x * r.z;
    constexpr float kQuarterTurn = 1.5707963f;
    if (test > kPoleTest)
        return {0.0f, kQuarterTurn, 2.0f * std::atan2(-r.x, r.w), 0.0f};
    if (test < -kPoleTest)
        return {0.0f, -kQuarterTurn, 2.0f * std::atan2(r.x, r.w), 0.0f};
    const float roll = std::atan2(2.0f * (r.w * r.x + r.y * r.z), 1.0f - 2.0f * (r.x * r.x + r.y * r.y));
    const float pitch = std::asin(2.0f * test);
    const float yaw = std::atan2(2.0f * (r.w * r.z + r.x * r.y), 1.0f - 2.0f * (r.y * r.y + r.z * r.z));
    return {roll, pitch, yaw, 0.0f};
}
} // namespace

float4 AxesDoFToRotation(const Axes& axes, const float4& values)
{
    float4 r;
    if (axes.m_Type == kEulerZYX)
    {
        // Angles in radians as they come: no limits, no signs.
        r = QuaternionMultiplyNormalized(
            QuaternionMultiply(ElementaryRotation(2, values.z), ElementaryRotation(1, values.y)),
            ElementaryRotation(0, values.x));
    }
    else
    {
        const AxesLimit& limit = axes.m_Limit;
        const float tx = ClampedTangent(values.x, limit.m_Min.x, limit.m_Max.x, axes.m_Sgn.x);
        const float ty = ClampedTangent(values.y, limit.m_Min.y, limit.m_Max.y, axes.m_Sgn.y);
        const float tz = ClampedTangent(values.z, limit.m_Min.z, limit.m_Max.z, axes.m_Sgn.z);
        if (axes.m_Type == kSwingAfterTwist)
            r = QuaternionMultiplyNormalized({0.0f, ty, tz, 1.0f}, {tx, 0.0f, 0.0f, 1.0f});
        else if (axes.m_Type == kTwistAfterSwing)
            r = QuaternionMultiplyNormalized({tx, 0.0f, 0.0f, 1.0f}, {0.0f, ty, tz, 1.0f});
        else
            r = NormalizeQuaternion({tx, ty, tz, 1.0f});
    }
    return QuaternionMultiplyNormalized(QuaternionMultiply(axes.m_PreQ, r), QuaternionConjugate(axes.m_PostQ));
}

float4 AxesRotationToDoF(const Axes& axes, const float4& rotation)
{
    const float4 r = QuaternionMultiplyNormalized(QuaternionMultiply(QuaternionConjugate(axes.m_PreQ), rotation),
                                                  axes.m_PostQ);
    const AxesLimit& limit = axes.m_Limit;
    float4 angles;
    if (axes.m_Type == kEulerZYX)
        angles = EulerZYXAngles(r);
    else
    {
        const float w = r.w == 0.0f ? kZeroW : r.w;
        const float a = r.x / w;
        const float b = r.y / w;
        const float c = r.z / w;
        float4 t{a, b, c, 0.0f};
        const float inverse = 1.0f / (1.0f + a * a);
        if (axes.m_Type == kSwingAfterTwist)
            t = {a, (b - a * c) * inverse, (c + a * b) * inverse, 0.0f};
        else if (axes.m_Type == kTwistAfterSwing)
            t = {a, (b + a * c) * inverse, (c - a * b) * inverse, 0.0f};
        angles = {2.0f * std::atan(t.x * Sign(axes.m_Sgn.x)), 2.0f * std::atan(t.y * Sign(axes.m_Sgn.y)),
                  2.0f * std::atan(t.z * Sign(axes.m_Sgn.z)), 0.0f};
    }
    return {AngleToValue(angles.x, limit.m_Min.x, limit.m_Max.x), AngleToValue(angles.y, limit.m_Min.y, limit.m_Max.y),
            AngleToValue(angles.z, limit.m_Min.z, limit.m_Max.z), 0.0f};
}

float4 SkeletonGetDoF(const Skeleton& skeleton, const SkeletonPose& pose, int32_t node)
{
    const float4& q = pose.m_X.Get()[node].q;
    if (const Axes* axes = SkeletonNodeAxes(skeleton, node))
        return AxesRotationToDoF(*axes, q);
    const float w = q.w == 0.0f ? kZeroW : q.w;
    return {q.x / w, q.y / w, q.z / w, 0.0f};
}

void SkeletonSetDoF(const Skeleton& skeleton, SkeletonPose& pose, const float4& values, int32_t node)
{
    float4& q = pose.m_X.Get()[node].q;
    if (const Axes* axes = SkeletonNodeAxes(skeleton, node))
        q = AxesDoFToRotation(*axes, values);
    else
        q = NormalizeQuaternion({values.x, values.y, values.z, 1.0f});
}

void SkeletonAlignBoneAxis(const Skeleton& skeleton, const float4& reference, float4& rotation, int32_t node)
{
    const Axes* axes = SkeletonNodeAxes(skeleton, node);
    if (axes == nullptr)
        return;
    const float4 wanted = QuaternionXAxis(QuaternionMultiply(reference, axes->m_PostQ));
    const float4 current = QuaternionXAxis(QuaternionMultiply(rotation, axes->m_PostQ));
    rotation = QuaternionMultiplyNormalized(QuaternionArc(current, wanted), rotation);
}
} // namespace kinetra
