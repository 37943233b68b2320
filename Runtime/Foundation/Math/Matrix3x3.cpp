#include "Runtime/Foundation/Math/Matrix3x3.h"

#include "Runtime/Foundation/Math/Matrix4x4.h"

#include <cmath>
#include <utility>

Matrix3x3f::Matrix3x3f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
{
    Get(0, 0) = m00; Get(0, 1) = m01; Get(0, 2) = m02;
    Get(1, 0) = m10; Get(1, 1) = m11; Get(1, 2) = m12;
    Get(2, 0) = m20; Get(2, 1) = m21; Get(2, 2) = m22;
}

void Matrix3x3f::SetColumn(int column, const Vector3f& v)
{
    m_Data[3 * column] = v.x;
    m_Data[3 * column + 1] = v.y;
    m_Data[3 * column + 2] = v.z;
}

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    SetZero();
    m_Data[0] = m_Data[4] = m_Data[8] = 1.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero()
{
    for (float& v : m_Data)
        v = 0.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& scale)
{
    SetZero();
    m_Data[0] = scale.x;
    m_Data[4] = scale.y;
    m_Data[8] = scale.z;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    for (int column = 0; column < 3; ++column)
    {
        Get(0, column) = a[column];
        Get(1, column) = b[column];
        Get(2, column) = c[column];
    }
    return *this;
}

Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& u, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float k = 1.0f - c;
    Get(0, 0) = c + k * u.x * u.x;
    Get(0, 1) = k * u.x * u.y - s * u.z;
    Get(0, 2) = k * u.x * u.z + s * u.y;
    Get(1, 0) = k * u.x * u.y + s * u.z;
    Get(1, 1) = c + k * u.y * u.y;
    Get(1, 2) = k * u.y * u.z - s * u.x;
    Get(2, 0) = k * u.x * u.z - s * u.y;
    Get(2, 1) = k * u.y * u.z + s * u.x;
    Get(2, 2) = c + k * u.z * u.z;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    const float e = Dot(from, to);
    if (e > 0.999999f)
        return SetIdentity();

    if (e < -0.999999f)
    {
        // Any half turn about an axis perpendicular to from maps it onto -from.
        Vector3f u = Cross(from, Vector3f(1.0f, 0.0f, 0.0f));
        if (from.y * from.y + from.z * from.z < 1e-6f)
            u = Cross(from, Vector3f(0.0f, 1.0f, 0.0f));
        u = Normalize(u);
        return SetAxisAngle(Normalize(Cross(from, u)), kPI);
    }

    const Vector3f v = Cross(from, to);
    const float h = (1.0f - e) / Dot(v, v);
    Get(0, 0) = e + h * v.x * v.x;
    Get(0, 1) = h * v.x * v.y - v.z;
    Get(0, 2) = h * v.x * v.z + v.y;
    Get(1, 0) = h * v.x * v.y + v.z;
    Get(1, 1) = e + h * v.y * v.y;
    Get(1, 2) = h * v.y * v.z - v.x;
    Get(2, 0) = h * v.x * v.z - v.y;
    Get(2, 1) = h * v.y * v.z + v.x;
    Get(2, 2) = e + h * v.z * v.z;
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    std::swap(m_Data[1], m_Data[3]);
    std::swap(m_Data[2], m_Data[6]);
    std::swap(m_Data[5], m_Data[7]);
    return *this;
}

Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b)
{
    Matrix3x3f result;
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
            result.Get(row, column) = a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) + a.Get(row, 2) * b.Get(2, column);
    }
    return result;
}

void Matrix3x3MultiplyInPlace(Matrix3x3f& a, const Matrix3x3f& b)
{
    a = a * b;
}

Matrix3x3f Matrix3x3FromMatrix4x4(const Matrix4x4f& m)
{
    Matrix3x3f result;
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
            result.Get(row, column) = m.Get(row, column);
    }
    return result;
}

bool Matrix3x3Invert(const Matrix3x3f& m, Matrix3x3f& out)
{
    Matrix4x4f inverse;
    const bool success = Matrix4x4f::InvertGeneral(Matrix4x4FromMatrix3x3(m), inverse);
    out = Matrix3x3FromMatrix4x4(inverse);
    return success;
}

bool Matrix3x3InvertTranspose(const Matrix3x3f& m, Matrix3x3f& out)
{
    const bool success = Matrix3x3Invert(m, out);
    out.Transpose();
    return success;
}

bool CompareApproximately(const Matrix3x3f& a, const Matrix3x3f& b, float tolerance)
{
    for (int i = 0; i < 9; ++i)
    {
        if (!(std::fabs(a[i] - b[i]) < tolerance))
            return false;
    }
    return true;
}
