#include "ScriptingAPI/Math/Matrix4x4.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(Matrix4x4, "KestoEngine.dll", "KestoEngine", "Matrix4x4", lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(m00, lintra::kFieldPublic) LINTRA_FIELD(m10, lintra::kFieldPublic)
    LINTRA_FIELD(m20, lintra::kFieldPublic) LINTRA_FIELD(m30, lintra::kFieldPublic)
    LINTRA_FIELD(m01, lintra::kFieldPublic) LINTRA_FIELD(m11, lintra::kFieldPublic)
    LINTRA_FIELD(m21, lintra::kFieldPublic) LINTRA_FIELD(m31, lintra::kFieldPublic)
    LINTRA_FIELD(m02, lintra::kFieldPublic) LINTRA_FIELD(m12, lintra::kFieldPublic)
    LINTRA_FIELD(m22, lintra::kFieldPublic) LINTRA_FIELD(m32, lintra::kFieldPublic)
    LINTRA_FIELD(m03, lintra::kFieldPublic) LINTRA_FIELD(m13, lintra::kFieldPublic)
    LINTRA_FIELD(m23, lintra::kFieldPublic) LINTRA_FIELD(m33, lintra::kFieldPublic)
LINTRA_STRUCT_END()
// clang-format on

namespace
{
constexpr const char* kInvalidIndex = "Invalid matrix index!";

bool IsStorageIndex(int32_t index)
{
    return index >= 0 && index < 16;
}
} // namespace

float Matrix4x4::get_Item(int32_t index) const
{
    if (!IsStorageIndex(index))
        RaiseIndexOutOfRange(kInvalidIndex);
    return Data()[index];
}

void Matrix4x4::set_Item(int32_t index, float value)
{
    if (!IsStorageIndex(index))
        RaiseIndexOutOfRange(kInvalidIndex);
    Data()[index] = value;
}

Vector4 Matrix4x4::GetColumn(int32_t i) const
{
    return {get_Item(0, i), get_Item(1, i), get_Item(2, i), get_Item(3, i)};
}

Vector4 Matrix4x4::GetRow(int32_t i) const
{
    return {get_Item(i, 0), get_Item(i, 1), get_Item(i, 2), get_Item(i, 3)};
}

void Matrix4x4::SetColumn(int32_t i, const Vector4& v)
{
    set_Item(0, i, v.x);
    set_Item(1, i, v.y);
    set_Item(2, i, v.z);
    set_Item(3, i, v.w);
}

void Matrix4x4::SetRow(int32_t i, const Vector4& v)
{
    set_Item(i, 0, v.x);
    set_Item(i, 1, v.y);
    set_Item(i, 2, v.z);
    set_Item(i, 3, v.w);
}

Matrix4x4 Matrix4x4::get_identity()
{
    Matrix4x4 m;
    m.m00 = m.m11 = m.m22 = m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v)
{
    Matrix4x4 m;
    m.m00 = v.x;
    m.m11 = v.y;
    m.m22 = v.z;
    m.m33 = 1.0f;
    return m;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& v) const
{
    const float s = 1.0f / (m30 * v.x + m31 * v.y + m32 * v.z + m33);
    return {(m00 * v.x + m01 * v.y + m02 * v.z + m03) * s, (m10 * v.x + m11 * v.y + m12 * v.z + m13) * s,
            (m20 * v.x + m21 * v.y + m22 * v.z + m23) * s};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& v) const
{
    return {m00 * v.x + m01 * v.y + m02 * v.z + m03, m10 * v.x + m11 * v.y + m12 * v.z + m13,
            m20 * v.x + m21 * v.y + m22 * v.z + m23};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const
{
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z, m20 * v.x + m21 * v.y + m22 * v.z};
}

Matrix4x4 Matrix4x4::Inverse(const Matrix4x4& m)
{
    Matrix4x4 copy = m;
    return INTERNAL_CALL_Inverse(copy);
}

Matrix4x4 Matrix4x4::Transpose(const Matrix4x4& m)
{
    Matrix4x4 copy = m;
    return INTERNAL_CALL_Transpose(copy);
}

bool Matrix4x4::Invert(const Matrix4x4& inMatrix, Matrix4x4& dest)
{
    Matrix4x4 copy = inMatrix;
    return INTERNAL_CALL_Invert(copy, dest);
}

bool Matrix4x4::get_isIdentity() const
{
    using Function = int32_t (*)(Matrix4x4&);
    static Function s_Function = nullptr;
    Matrix4x4 copy = *this;
    return BindInternalCall(s_Function, "KestoEngine.Matrix4x4::get_isIdentity()")(copy) != 0;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& q, const Vector3& s)
{
    Vector3 position = pos;
    Quaternion rotation = q;
    Vector3 scale = s;
    return INTERNAL_CALL_TRS(position, rotation, scale);
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    using Function = Matrix4x4 (*)(float, float, float, float, float, float);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function,
                            "KestoEngine.Matrix4x4::Ortho(System.Single,System.Single,System.Single,"
                            "System.Single,System.Single,System.Single)")(left, right, bottom, top, zNear, zFar);
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar)
{
    using Function = Matrix4x4 (*)(float, float, float, float);
    static Function s_Function = nullptr;
    return BindInternalCall(
        s_Function, "KestoEngine.Matrix4x4::Perspective(System.Single,System.Single,System.Single,System.Single)")(
        fov, aspect, zNear, zFar);
}

Matrix4x4 Matrix4x4::INTERNAL_CALL_Inverse(Matrix4x4& m)
{
    using Function = Matrix4x4 (*)(Matrix4x4&);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Matrix4x4::INTERNAL_CALL_Inverse(KestoEngine.Matrix4x4&)")(m);
}

Matrix4x4 Matrix4x4::INTERNAL_CALL_Transpose(Matrix4x4& m)
{
    using Function = Matrix4x4 (*)(Matrix4x4&);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Matrix4x4::INTERNAL_CALL_Transpose(KestoEngine.Matrix4x4&)")(m);
}

bool Matrix4x4::INTERNAL_CALL_Invert(Matrix4x4& inMatrix, Matrix4x4& dest)
{
    using Function = int32_t (*)(Matrix4x4&, Matrix4x4&);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Matrix4x4::INTERNAL_CALL_Invert(KestoEngine.Matrix4x4&,"
                                        "KestoEngine.Matrix4x4&)")(inMatrix, dest) != 0;
}

Matrix4x4 Matrix4x4::INTERNAL_CALL_TRS(Vector3& pos, Quaternion& q, Vector3& s)
{
    using Function = Matrix4x4 (*)(Vector3&, Quaternion&, Vector3&);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Matrix4x4::INTERNAL_CALL_TRS(KestoEngine.Vector3&,"
                                        "KestoEngine.Quaternion&,KestoEngine.Vector3&)")(pos, q, s);
}

namespace
{
constexpr const char* kRowsFormat = "{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n"
                                    "{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n";
constexpr const char* kRowsOfTexts = "{0}\t{1}\t{2}\t{3}\n{4}\t{5}\t{6}\t{7}\n"
                                     "{8}\t{9}\t{10}\t{11}\n{12}\t{13}\t{14}\t{15}\n";
} // namespace

lintra::String* Matrix4x4::ToString() const
{
    return FormatFloats(kRowsFormat, {m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33});
}

lintra::String* Matrix4x4::ToString(lintra::String* format) const
{
    auto f = [format](float value) { return FormatFloat(value, format); };
    return FormatTexts(kRowsOfTexts, {f(m00), f(m01), f(m02), f(m03), f(m10), f(m11), f(m12), f(m13), f(m20), f(m21),
                                      f(m22), f(m23), f(m30), f(m31), f(m32), f(m33)});
}

bool Matrix4x4::Equals(const lintra::Object* other) const
{
    Matrix4x4 m;
    if (!TryUnbox(other, m))
        return false;
    for (int32_t column = 0; column < 4; ++column)
    {
        if (!GetColumn(column).ExactlyEquals(m.GetColumn(column)))
            return false;
    }
    return true;
}

int32_t Matrix4x4::GetHashCode() const
{
    return CombineHash(GetColumn(0).GetHashCode(), GetColumn(1).GetHashCode(), GetColumn(2).GetHashCode(),
                       GetColumn(3).GetHashCode());
}

Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs)
{
    Matrix4x4 result;
    for (int32_t row = 0; row < 4; ++row)
    {
        for (int32_t column = 0; column < 4; ++column)
        {
            const float* l = lhs.Data();
            const float* r = rhs.Data();
            result.Data()[row + column * 4] = l[row] * r[column * 4] + l[row + 4] * r[1 + column * 4] +
                                              l[row + 8] * r[2 + column * 4] + l[row + 12] * r[3 + column * 4];
        }
    }
    return result;
}

Vector4 operator*(const Matrix4x4& m, const Vector4& v)
{
    return {
        m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
        m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w, m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

bool operator==(const Matrix4x4& lhs, const Matrix4x4& rhs)
{
    for (int32_t column = 0; column < 4; ++column)
    {
        if (!(lhs.GetColumn(column) == rhs.GetColumn(column)))
            return false;
    }
    return true;
}
} // namespace KestoEngine
