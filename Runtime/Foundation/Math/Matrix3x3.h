#pragma once
// 3x3 float matrix, column-major: the element of row r and column c is at index 3c + r.

#include "Runtime/Foundation/Math/Vector3.h"

class Matrix4x4f;

class Matrix3x3f
{
public:
    float m_Data[9];

    Matrix3x3f() { SetIdentity(); }
    Matrix3x3f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22);

    float& Get(int row, int column) { return m_Data[3 * column + row]; }
    const float& Get(int row, int column) const { return m_Data[3 * column + row]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetColumn(int column) const { return {m_Data[3 * column], m_Data[3 * column + 1], m_Data[3 * column + 2]}; }
    void SetColumn(int column, const Vector3f& v);

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    Matrix3x3f& SetScale(const Vector3f& scale);
    // Rows a, b and c.
    Matrix3x3f& SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    // Rotation by angle radians about a unit axis.
    Matrix3x3f& SetAxisAngle(const Vector3f& unitAxis, float angle);
    // The shortest rotation that turns the unit vector from onto the unit vector to.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);

    Matrix3x3f& Transpose();

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return {m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z};
    }
    Vector3f MultiplyVector3Transpose(const Vector3f& v) const
    {
        return {m_Data[0] * v.x + m_Data[1] * v.y + m_Data[2] * v.z,
                m_Data[3] * v.x + m_Data[4] * v.y + m_Data[5] * v.z,
                m_Data[6] * v.x + m_Data[7] * v.y + m_Data[8] * v.z};
    }
};

// a = a * b.
void Matrix3x3MultiplyInPlace(Matrix3x3f& a, const Matrix3x3f& b);
Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b);

// Upper-left 3x3 part.
Matrix3x3f Matrix3x3FromMatrix4x4(const Matrix4x4f& m);

// False (and a zero matrix) when the matrix is singular.
bool Matrix3x3Invert(const Matrix3x3f& m, Matrix3x3f& out);
// The inverse transposed: the matrix that transforms normals.
bool Matrix3x3InvertTranspose(const Matrix3x3f& m, Matrix3x3f& out);

bool CompareApproximately(const Matrix3x3f& a, const Matrix3x3f& b, float tolerance);
