#pragma once

#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"

#include <cstdint>

namespace KestoEngine
{
// Script 4x4 matrix, column-major: mRC is row R, column C, at storage index R + 4C. Products
// are computed here; inversion, transposition, TRS and projections natively.
struct Matrix4x4
{
    float m00 = 0.0f, m10 = 0.0f, m20 = 0.0f, m30 = 0.0f;
    float m01 = 0.0f, m11 = 0.0f, m21 = 0.0f, m31 = 0.0f;
    float m02 = 0.0f, m12 = 0.0f, m22 = 0.0f, m32 = 0.0f;
    float m03 = 0.0f, m13 = 0.0f, m23 = 0.0f, m33 = 0.0f;

    // "Invalid matrix index!" outside 0..15; (row, column) is checked only as the combined index.
    float get_Item(int32_t row, int32_t column) const { return get_Item(row + column * 4); }
    void set_Item(int32_t row, int32_t column, float value) { set_Item(row + column * 4, value); }
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);

    Vector4 GetColumn(int32_t i) const;
    Vector4 GetRow(int32_t i) const;
    void SetColumn(int32_t i, const Vector4& v);
    void SetRow(int32_t i, const Vector4& v);

    static Matrix4x4 get_zero() { return {}; }
    static Matrix4x4 get_identity();
    static Matrix4x4 Scale(const Vector3& v);

    // With the projective divide.
    Vector3 MultiplyPoint(const Vector3& v) const;
    Vector3 MultiplyPoint3x4(const Vector3& v) const;
    Vector3 MultiplyVector(const Vector3& v) const;

    Matrix4x4 get_inverse() const { return Inverse(*this); }
    static Matrix4x4 Inverse(const Matrix4x4& m);
    Matrix4x4 get_transpose() const { return Transpose(*this); }
    static Matrix4x4 Transpose(const Matrix4x4& m);
    // False for a singular matrix.
    static bool Invert(const Matrix4x4& inMatrix, Matrix4x4& dest);
    bool get_isIdentity() const;
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& q, const Vector3& s);
    void SetTRS(const Vector3& pos, const Quaternion& q, const Vector3& s) { *this = TRS(pos, q, s); }
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Vertical field of view in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);

    static Matrix4x4 INTERNAL_CALL_Inverse(Matrix4x4& m);
    static Matrix4x4 INTERNAL_CALL_Transpose(Matrix4x4& m);
    static bool INTERNAL_CALL_Invert(Matrix4x4& inMatrix, Matrix4x4& dest);
    static Matrix4x4 INTERNAL_CALL_TRS(Vector3& pos, Quaternion& q, Vector3& s);

    lintra::String* ToString() const;
    lintra::String* ToString(lintra::String* format) const;
    bool Equals(const lintra::Object* other) const;
    int32_t GetHashCode() const;

    friend Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs);
    friend Vector4 operator*(const Matrix4x4& lhs, const Vector4& v);
    // Column by column within the vector equality threshold.
    friend bool operator==(const Matrix4x4& lhs, const Matrix4x4& rhs);

    float* Data() { return &m00; }
    const float* Data() const { return &m00; }
};
static_assert(sizeof(Matrix4x4) == 64);
} // namespace KestoEngine
