#include "Runtime/Foundation/Math/Rotation.h"

#include <cmath>

namespace
{
template<class Matrix>
void WriteQuaternionRotation(const Quaternionf& q, Matrix& m)
{
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;

    m.Get(0, 0) = 1.0f - (yy + zz);
    m.Get(1, 0) = xy + wz;
    m.Get(2, 0) = xz - wy;
    m.Get(0, 1) = xy - wz;
    m.Get(1, 1) = 1.0f - (xx + zz);
    m.Get(2, 1) = yz + wx;
    m.Get(0, 2) = xz + wy;
    m.Get(1, 2) = yz - wx;
    m.Get(2, 2) = 1.0f - (xx + yy);
}

float WrapAngle(float angle)
{
    if (angle < -0.0001f)
        return angle + kTwoPI;
    if (angle > 6.2830853f)
        return angle - kTwoPI;
    return angle;
}
}

void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out)
{
    WriteQuaternionRotation(q, out);
}

void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out)
{
    WriteQuaternionRotation(q, out);
    out.Get(3, 0) = 0.0f;
    out.Get(3, 1) = 0.0f;
    out.Get(3, 2) = 0.0f;
    out.Get(0, 3) = 0.0f;
    out.Get(1, 3) = 0.0f;
    out.Get(2, 3) = 0.0f;
    out.Get(3, 3) = 1.0f;
}

void Matrix3x3ToQuaternion(const Matrix3x3f& m, Quaternionf& out)
{
    const float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0f)
    {
        const float r = std::sqrt(trace + 1.0f);
        const float f = 0.5f / r;
        out.w = r * 0.5f;
        out.x = (m.Get(2, 1) - m.Get(1, 2)) * f;
        out.y = (m.Get(0, 2) - m.Get(2, 0)) * f;
        out.z = (m.Get(1, 0) - m.Get(0, 1)) * f;
    }
    else
    {
        int i = m.Get(1, 1) > m.Get(0, 0) ? 1 : 0;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        const int j = (i + 1) % 3;
        const int k = (j + 1) % 3;
        const float r = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        const float f = 0.5f / r;
        out[i] = r * 0.5f;
        out.w = (m.Get(k, j) - m.Get(j, k)) * f;
        out[j] = (m.Get(j, i) + m.Get(i, j)) * f;
        out[k] = (m.Get(k, i) + m.Get(i, k)) * f;
    }
    out = Normalize(out);
}

bool Matrix3x3ToEuler(const Matrix3x3f& m, Vector3f& out)
{
    const float s = m.Get(1, 2);
    bool result;
    if (s > -0.999f && s < 0.999f)
    {
        out.x = std::asin(-s);
        out.y = std::atan2(m.Get(0, 2), m.Get(2, 2));
        out.z = std::atan2(m.Get(1, 0), m.Get(1, 1));
        result = true;
    }
    else if (s <= -0.999f)
    {
        out.x = kPI * 0.5f;
        out.y = std::atan2(m.Get(0, 1), m.Get(0, 0));
        out.z = 0.0f;
        result = false;
    }
    else
    {
        out.x = 4.712389f;
        out.y = std::atan2(-m.Get(0, 1), m.Get(0, 0));
        out.z = 0.0f;
        result = false;
    }
    out.x = WrapAngle(out.x);
    out.y = WrapAngle(out.y);
    out.z = WrapAngle(out.z);
    return result;
}

bool LookRotationToMatrix3x3(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out)
{
    const float forwardLength = Magnitude(forward);
    if (forwardLength < 1e-5f)
    {
        out.SetIdentity();
        return false;
    }
    const Vector3f z = forward / forwardLength;

    const Vector3f upCrossZ = Cross(up, z);
    const float crossLength = Magnitude(upCrossZ);
    if (crossLength < 1e-5f)
    {
        out.SetIdentity();
        return false;
    }
    const Vector3f x = upCrossZ / crossLength;

    const Vector3f y = Cross(z, x);
    if (!(std::fabs(SqrMagnitude(y) - 1.0f) < 1e-6f))
        return false;

    out.SetColumn(0, x);
    out.SetColumn(1, y);
    out.SetColumn(2, z);
    return true;
}

bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf& out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix3x3(forward, up, m))
        return false;
    Matrix3x3ToQuaternion(m, out);
    return true;
}
