#include "Runtime/Foundation/Math/Quaternion.h"

#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Foundation/Math/Rotation.h"

#include <algorithm>
#include <cmath>

Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v)
{
    // v + 2w (q x v) + 2 q x (q x v), with the vector part of q.
    const Vector3f axis(q.x, q.y, q.z);
    const Vector3f t = Cross(axis, v) * 2.0f;
    return v + t * q.w + Cross(axis, t);
}

Quaternionf AxisAngleToQuaternion(const Vector3f& unitAxis, float angle)
{
    const float halfAngle = angle * 0.5f;
    const float s = std::sin(halfAngle);
    return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(halfAngle)};
}

Quaternionf SlerpQuaternion(const Quaternionf& a, const Quaternionf& b, float t)
{
    float d = Dot(a, b);
    Quaternionf target = b;
    if (d < 0.0f)
    {
        d = -d;
        target = -b;
    }

    if (d < 0.95f)
    {
        const float angle = std::acos(d);
        const float inverseSine = 1.0f / std::sin(angle);
        return (a * std::sin((1.0f - t) * angle) + target * std::sin(t * angle)) * inverseSine;
    }
    return Normalize(a + (target - a) * t);
}

float AngularDistance(const Quaternionf& a, const Quaternionf& b)
{
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return 2.0f * std::acos(d);
}

Quaternionf QuaternionFromEuler(const Vector3f& euler)
{
    const Vector3f half = euler * 0.5f;
    const Quaternionf qX(std::sin(half.x), 0.0f, 0.0f, std::cos(half.x));
    const Quaternionf qY(0.0f, std::sin(half.y), 0.0f, std::cos(half.y));
    const Quaternionf qZ(0.0f, 0.0f, std::sin(half.z), std::cos(half.z));
    return (qY * qX) * qZ;
}

Vector3f QuaternionToEuler(const Quaternionf& q)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(q, m);
    Vector3f euler;
    Matrix3x3ToEuler(m, euler);
    return euler;
}
