#pragma once
// Four-wide 4x4 matrix copies and products over raw arrays of consecutive matrices.
// None of them allocates; counts are at least 1.

#include <cstdint>

class Matrix4x4f;

void CopyMatrix4x4NEON(const float* source, float* destination);
// Element 4c + r of the result is element 4r + c of the source; destination may be source.
void TransposeMatrix4x4(const float* source, float* destination);
// out = a * b; out may be a or b.
void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out);
// out[i] = a[i] * b[i].
void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int64_t count);
// out[i] = base * a[i] * b[i]: the palette of skinning matrices.
void MultiplyMatrixArrayWithBase(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int64_t count);
