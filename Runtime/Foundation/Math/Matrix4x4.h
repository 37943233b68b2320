#pragma once
// 4x4 float matrix, column-major: the element of row r and column c is at index 4c + r,
// the translation is elements 12, 13 and 14, and points are column vectors (p' = M p).

#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <cstddef>

class Matrix3x3f;

class Matrix4x4f
{
public:
    float m_Data[16];

    Matrix4x4f() { SetIdentity(); }
    explicit Matrix4x4f(const float data[16]);

    float& Get(int row, int column) { return m_Data[4 * column + row]; }
    const float& Get(int row, int column) const { return m_Data[4 * column + row]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetAxisX() const { return {m_Data[0], m_Data[1], m_Data[2]}; }
    Vector3f GetAxisY() const { return {m_Data[4], m_Data[5], m_Data[6]}; }
    Vector3f GetAxisZ() const { return {m_Data[8], m_Data[9], m_Data[10]}; }
    Vector3f GetPosition() const { return {m_Data[12], m_Data[13], m_Data[14]}; }
    void SetPosition(const Vector3f& p) { m_Data[12] = p.x; m_Data[13] = p.y; m_Data[14] = p.z; }

    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    Matrix4x4f& SetTranslate(const Vector3f& t);
    Matrix4x4f& SetScale(const Vector3f& s);
    Matrix4x4f& SetTR(const Vector3f& t, const Quaternionf& q);
    Matrix4x4f& SetTRS(const Vector3f& t, const Quaternionf& q, const Vector3f& s);
    // The inverse of SetTR(t, q).
    Matrix4x4f& SetTRInverse(const Vector3f& t, const Quaternionf& q);
    // Columns x, y, z and p; last row (0, 0, 0, 1).
    Matrix4x4f& SetPositionAndAxes(const Vector3f& p, const Vector3f& x, const Vector3f& y, const Vector3f& z);
    // Rows a, b and c of the upper 3x3, no translation.
    Matrix4x4f& SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    // The same rotation under the name the cube-face views use.
    Matrix4x4f& SetBasisRows(const Vector3f& a, const Vector3f& b, const Vector3f& c) { return SetBasisTransposed(a, b, c); }

    // Projections follow OpenGL: clip-space depth runs from -1 to 1.
    // The vertical field of view is in degrees.
    Matrix4x4f& SetPerspective(float fovY, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);
    Matrix4x4f& SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);

    // this = this * b.
    Matrix4x4f& operator*=(const Matrix4x4f& b);
    // Columns 0, 1 and 2 multiplied by v.x, v.y and v.z.
    Matrix4x4f& Scale(const Vector3f& v);
    // Translation in the matrix's own space: column 3 += M3 v.
    Matrix4x4f& Translate(const Vector3f& v);
    Matrix4x4f& Transpose();

    Vector3f MultiplyPoint3(const Vector3f& p) const
    {
        return {m_Data[0] * p.x + m_Data[4] * p.y + m_Data[8] * p.z + m_Data[12],
                m_Data[1] * p.x + m_Data[5] * p.y + m_Data[9] * p.z + m_Data[13],
                m_Data[2] * p.x + m_Data[6] * p.y + m_Data[10] * p.z + m_Data[14]};
    }
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return {m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z};
    }
    // Full projective transform with the divide by w; false when w is 0.
    bool PerspectiveMultiplyPoint3(const Vector3f& p, Vector3f& out) const;

    // Determinant of the full matrix, computed in double precision.
    double GetDeterminant() const;
    // Every element differs from the identity's by strictly less than the tolerance.
    bool IsIdentity(float tolerance = 0.00001f) const;

    // Points: upper 3x3 times p plus translation, no projective divide. Strides in bytes.
    static void TransformPoints(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, size_t count);
    static void TransformPointsStrided(const Matrix4x4f& m, const void* in, size_t inStride, void* out, size_t outStride, size_t count);
    // Directions: upper 3x3 only.
    static void TransformDirections(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, size_t count);
    static void TransformDirectionsStrided(const Matrix4x4f& m, const void* in, size_t inStride, void* out, size_t outStride, size_t count);

    // Gauss-Jordan with partial pivoting. A singular matrix gives false and an all-zero
    // output. out may be m.
    static bool InvertGeneral(const Matrix4x4f& m, Matrix4x4f& out);
    // For matrices whose last row is (0, 0, 0, 1). A (nearly) singular 3x3 part gives
    // false and an all-zero output. out may be m.
    static bool InvertAffine(const Matrix4x4f& m, Matrix4x4f& out);
};

Matrix4x4f Matrix4x4FromMatrix3x3(const Matrix3x3f& m);
void CopyMatrix4x4(const float* source, float* destination);

Matrix4x4f operator*(const Matrix4x4f& a, const Matrix4x4f& b);
// out = a * b for matrices whose last row is (0, 0, 0, 1); out may be a or b.
void MultiplyAffineMatrices(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);

// All 16 differences strictly below the tolerance.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance = 0.00001f);

enum class MatrixScaleKind
{
    None = 0,
    Uniform = 1,
    NonUniform = 2,
};

// Classifies the lengths of the three axis columns; outScale is set for uniform scale
// and 1 otherwise.
MatrixScaleKind ClassifyMatrixScale(const Matrix4x4f& m, float& outScale, float tolerance = 0.00001f);
