#include "Runtime/Gfx/GLES/ObjectMatricesGLES.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GLES/DeviceStateGLES.h"

#include <cmath>

namespace
{
constexpr int kUniformScale = 1;

void ScaleUpper3x3(Matrix4x4f& matrix, float factor)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            matrix.Get(row, column) *= factor;
}
} // namespace

Matrix4x4f ScaleFreeMatrix(const Matrix4x4f& matrix, int scaleKind, float scaleW)
{
    Matrix4x4f result = matrix;
    if (scaleKind == kUniformScale)
        ScaleUpper3x3(result, scaleW);
    return result;
}

Matrix4x4f InverseTransposeAffine(const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    Matrix4x4f::InvertAffine(matrix, inverse);
    return inverse.Transpose();
}

void UpperLeft3x3(const Matrix4x4f& matrix, float out[9])
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            out[3 * column + row] = matrix.Get(row, column);
}

Matrix4x4f TextureMatrixForUnit(const TextureUnitStateGLES& unit, bool unitActive, const Matrix4x4f& modelView,
                                const Matrix4x4f& world)
{
    if (!unitActive)
        return Matrix4x4f();
    switch (unit.texGenMode)
    {
    case 3: return unit.textureMatrix * modelView;
    case 4:
    case 5:
    {
        Matrix4x4f matrix = modelView;
        const float length = std::sqrt(world[0] * world[0] + world[1] * world[1] + world[2] * world[2]);
        ScaleUpper3x3(matrix, length > 0.0f ? 1.0f / length : 1.0f);
        matrix[12] = matrix[13] = matrix[14] = 0.0f;
        return matrix;
    }
    case 0:
    case 1:
    case 2: return unit.identityMatrix ? Matrix4x4f() : unit.textureMatrix;
    default:
        ReportLogMessage(FormatString("Unknown TexGen mode %d", unit.texGenMode).c_str(), 0, "", __LINE__,
                         kLogModeError, 0);
        return Matrix4x4f();
    }
}
