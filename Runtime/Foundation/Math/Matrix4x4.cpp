#include "Runtime/Foundation/Math/Matrix4x4.h"

#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Foundation/Math/MatrixKernels.h"
#include "Runtime/Foundation/Math/Rotation.h"

#include <cmath>
#include <cstring>
#include <utility>

Matrix4x4f::Matrix4x4f(const float data[16])
{
    std::memcpy(m_Data, data, sizeof(m_Data));
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    SetZero();
    m_Data[0] = m_Data[5] = m_Data[10] = m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetZero()
{
    for (float& v : m_Data)
        v = 0.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& t)
{
    SetIdentity();
    SetPosition(t);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& s)
{
    SetZero();
    m_Data[0] = s.x;
    m_Data[5] = s.y;
    m_Data[10] = s.z;
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& t, const Quaternionf& q)
{
    QuaternionToMatrix4x4(q, *this);
    SetPosition(t);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& t, const Quaternionf& q, const Vector3f& s)
{
    QuaternionToMatrix4x4(q, *this);
    for (int row = 0; row < 3; ++row)
    {
        Get(row, 0) *= s.x;
        Get(row, 1) *= s.y;
        Get(row, 2) *= s.z;
    }
    SetPosition(t);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& t, const Quaternionf& q)
{
    QuaternionToMatrix4x4(Conjugate(q), *this);
    Translate(-t);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPositionAndAxes(const Vector3f& p, const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    const Vector3f columns[4] = {x, y, z, p};
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
            Get(row, column) = columns[column][row];
        Get(3, column) = column == 3 ? 1.0f : 0.0f;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    SetIdentity();
    for (int column = 0; column < 3; ++column)
    {
        Get(0, column) = a[column];
        Get(1, column) = b[column];
        Get(2, column) = c[column];
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovY, float aspect, float zNear, float zFar)
{
    const float halfAngle = fovY * 0.5f / 360.0f * 2.0f * kPI;
    const float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    Get(0, 0) = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    SetZero();
    const float depth = zNear - zFar;
    Get(0, 0) = cotangent;
    Get(1, 1) = cotangent;
    Get(2, 2) = (zNear + zFar) / depth;
    Get(2, 3) = 2.0f * zNear * zFar / depth;
    Get(3, 2) = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar)
{
    SetZero();
    const float width = right - left;
    const float height = top - bottom;
    const float depth = zFar - zNear;
    Get(0, 0) = 2.0f * zNear / width;
    Get(0, 2) = (right + left) / width;
    Get(1, 1) = 2.0f * zNear / height;
    Get(1, 2) = (top + bottom) / height;
    Get(2, 2) = -(zFar + zNear) / depth;
    Get(2, 3) = -2.0f * zFar * zNear / depth;
    Get(3, 2) = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetZero();
    const float width = right - left;
    const float height = top - bottom;
    const float depth = zFar - zNear;
    Get(0, 0) = 2.0f / width;
    Get(0, 3) = -(right + left) / width;
    Get(1, 1) = 2.0f / height;
    Get(1, 3) = -(top + bottom) / height;
    Get(2, 2) = -2.0f / depth;
    Get(2, 3) = -(zFar + zNear) / depth;
    Get(3, 3) = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& b)
{
    MultiplyMatrices4x4(this, &b, this);
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& v)
{
    for (int row = 0; row < 4; ++row)
    {
        Get(row, 0) *= v.x;
        Get(row, 1) *= v.y;
        Get(row, 2) *= v.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& v)
{
    for (int row = 0; row < 4; ++row)
        Get(row, 3) += v.x * Get(row, 0) + v.y * Get(row, 1) + v.z * Get(row, 2);
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    for (int row = 0; row < 4; ++row)
    {
        for (int column = row + 1; column < 4; ++column)
            std::swap(Get(row, column), Get(column, row));
    }
    return *this;
}

bool Matrix4x4f::PerspectiveMultiplyPoint3(const Vector3f& p, Vector3f& out) const
{
    const float w = m_Data[3] * p.x + m_Data[7] * p.y + m_Data[11] * p.z + m_Data[15];
    if (w == 0.0f)
    {
        out = Vector3f::zero;
        return false;
    }
    out = MultiplyPoint3(p) / w;
    return true;
}

namespace
{
double Determinant3x3(double a, double b, double c, double d, double e, double f, double g, double h, double i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}
}

double Matrix4x4f::GetDeterminant() const
{
    // Laplace expansion along row 0.
    double m[4][4];
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            m[row][column] = Get(row, column);
    }
    double result = 0.0;
    for (int skip = 0; skip < 4; ++skip)
    {
        int columns[3];
        for (int column = 0, n = 0; column < 4; ++column)
        {
            if (column != skip)
                columns[n++] = column;
        }
        const double minor = Determinant3x3(m[1][columns[0]], m[1][columns[1]], m[1][columns[2]],
                                            m[2][columns[0]], m[2][columns[1]], m[2][columns[2]],
                                            m[3][columns[0]], m[3][columns[1]], m[3][columns[2]]);
        result += (skip % 2 == 0 ? 1.0 : -1.0) * m[0][skip] * minor;
    }
    return result;
}

bool Matrix4x4f::IsIdentity(float tolerance) const
{
    const Matrix4x4f identity;
    return CompareApproximately(*this, identity, tolerance);
}

void Matrix4x4f::TransformPoints(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = m.MultiplyPoint3(in[i]);
}

void Matrix4x4f::TransformPointsStrided(const Matrix4x4f& m, const void* in, size_t inStride, void* out, size_t outStride, size_t count)
{
    const unsigned char* source = static_cast<const unsigned char*>(in);
    unsigned char* destination = static_cast<unsigned char*>(out);
    for (size_t i = 0; i < count; ++i, source += inStride, destination += outStride)
    {
        Vector3f p;
        std::memcpy(&p, source, sizeof(p));
        p = m.MultiplyPoint3(p);
        std::memcpy(destination, &p, sizeof(p));
    }
}

void Matrix4x4f::TransformDirections(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = m.MultiplyVector3(in[i]);
}

void Matrix4x4f::TransformDirectionsStrided(const Matrix4x4f& m, const void* in, size_t inStride, void* out, size_t outStride, size_t count)
{
    const unsigned char* source = static_cast<const unsigned char*>(in);
    unsigned char* destination = static_cast<unsigned char*>(out);
    for (size_t i = 0; i < count; ++i, source += inStride, destination += outStride)
    {
        Vector3f v;
        std::memcpy(&v, source, sizeof(v));
        v = m.MultiplyVector3(v);
        std::memcpy(destination, &v, sizeof(v));
    }
}

bool Matrix4x4f::InvertGeneral(const Matrix4x4f& m, Matrix4x4f& out)
{
    // Rows of the augmented system [m | identity].
    float rows[4][8];
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            rows[row][column] = m.Get(row, column);
            rows[row][column + 4] = row == column ? 1.0f : 0.0f;
        }
    }

    for (int column = 0; column < 4; ++column)
    {
        int pivotRow = column;
        for (int row = column + 1; row < 4; ++row)
        {
            if (std::fabs(rows[row][column]) > std::fabs(rows[pivotRow][column]))
                pivotRow = row;
        }
        if (pivotRow != column)
            std::swap(rows[pivotRow], rows[column]);

        const float pivot = rows[column][column];
        if (pivot == 0.0f)
        {
            out.SetZero();
            return false;
        }

        const float inversePivot = 1.0f / pivot;
        for (float& v : rows[column])
            v *= inversePivot;

        for (int row = 0; row < 4; ++row)
        {
            if (row == column)
                continue;
            const float factor = rows[row][column];
            if (factor == 0.0f)
                continue;
            for (int k = 0; k < 8; ++k)
                rows[row][k] -= factor * rows[column][k];
        }
    }

    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            out.Get(row, column) = rows[row][column + 4];
    }
    return true;
}

bool Matrix4x4f::InvertAffine(const Matrix4x4f& m, Matrix4x4f& out)
{
    const float m00 = m.Get(0, 0), m01 = m.Get(0, 1), m02 = m.Get(0, 2);
    const float m10 = m.Get(1, 0), m11 = m.Get(1, 1), m12 = m.Get(1, 2);
    const float m20 = m.Get(2, 0), m21 = m.Get(2, 1), m22 = m.Get(2, 2);

    // Summing the positive and negative products apart loses less precision.
    float positive = 0.0f;
    float negative = 0.0f;
    const float products[6] = {m00 * m11 * m22, m10 * m21 * m02, m20 * m01 * m12,
                               -m20 * m11 * m02, -m10 * m01 * m22, -m00 * m21 * m12};
    for (float p : products)
    {
        if (p >= 0.0f)
            positive += p;
        else
            negative += p;
    }
    const float determinant = positive + negative;
    const float determinantSquared = determinant * determinant;
    if (static_cast<double>(determinantSquared) < 1e-25)
    {
        out.SetZero();
        return false;
    }

    const float inverseDeterminant = 1.0f / determinant;
    const float i00 = (m11 * m22 - m21 * m12) * inverseDeterminant;
    const float i01 = -(m01 * m22 - m21 * m02) * inverseDeterminant;
    const float i02 = (m01 * m12 - m11 * m02) * inverseDeterminant;
    const float i10 = -(m10 * m22 - m20 * m12) * inverseDeterminant;
    const float i11 = (m00 * m22 - m20 * m02) * inverseDeterminant;
    const float i12 = -(m00 * m12 - m10 * m02) * inverseDeterminant;
    const float i20 = (m10 * m21 - m20 * m11) * inverseDeterminant;
    const float i21 = -(m00 * m21 - m20 * m01) * inverseDeterminant;
    const float i22 = (m00 * m11 - m10 * m01) * inverseDeterminant;
    const Vector3f t = m.GetPosition();

    out.Get(0, 0) = i00; out.Get(0, 1) = i01; out.Get(0, 2) = i02;
    out.Get(1, 0) = i10; out.Get(1, 1) = i11; out.Get(1, 2) = i12;
    out.Get(2, 0) = i20; out.Get(2, 1) = i21; out.Get(2, 2) = i22;
    out.Get(0, 3) = -(i00 * t.x + i01 * t.y + i02 * t.z);
    out.Get(1, 3) = -(i10 * t.x + i11 * t.y + i12 * t.z);
    out.Get(2, 3) = -(i20 * t.x + i21 * t.y + i22 * t.z);
    out.Get(3, 0) = 0.0f;
    out.Get(3, 1) = 0.0f;
    out.Get(3, 2) = 0.0f;
    out.Get(3, 3) = 1.0f;
    return true;
}

Matrix4x4f Matrix4x4FromMatrix3x3(const Matrix3x3f& m)
{
    Matrix4x4f result;
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
            result.Get(row, column) = m.Get(row, column);
    }
    return result;
}

void CopyMatrix4x4(const float* source, float* destination)
{
    std::memcpy(destination, source, 16 * sizeof(float));
}

Matrix4x4f operator*(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f result;
    MultiplyMatrices4x4(&a, &b, &result);
    return result;
}

void MultiplyAffineMatrices(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    float result[16];
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
        {
            float sum = a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) + a.Get(row, 2) * b.Get(2, column);
            if (column == 3)
                sum += a.Get(row, 3);
            result[4 * column + row] = sum;
        }
        result[4 * column + 3] = column == 3 ? 1.0f : 0.0f;
    }
    std::memcpy(out.m_Data, result, sizeof(result));
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance)
{
    for (int i = 0; i < 16; ++i)
    {
        if (!(std::fabs(a[i] - b[i]) < tolerance))
            return false;
    }
    return true;
}

MatrixScaleKind ClassifyMatrixScale(const Matrix4x4f& m, float& outScale, float tolerance)
{
    const float lengths[3] = {Magnitude(m.GetAxisX()), Magnitude(m.GetAxisY()), Magnitude(m.GetAxisZ())};
    float smallest = lengths[0];
    float largest = lengths[0];
    for (float length : lengths)
    {
        smallest = std::fmin(smallest, length);
        largest = std::fmax(largest, length);
    }

    outScale = 1.0f;
    if (smallest >= 1.0f - tolerance && largest <= 1.0f + tolerance)
        return MatrixScaleKind::None;
    if (smallest != 0.0f && 1.0f + tolerance > largest / smallest)
    {
        outScale = smallest;
        return MatrixScaleKind::Uniform;
    }
    return MatrixScaleKind::NonUniform;
}
