#include "Runtime/Foundation/Math/MatrixKernels.h"

#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/SimdMath.h"

namespace
{
struct LoadedMatrix
{
    float4 column[4];

    explicit LoadedMatrix(const float* m)
    {
        for (int c = 0; c < 4; ++c)
            column[c] = Load4(m + 4 * c);
    }
};

// Every element of b is splatted against a's columns; both matrices are fully loaded
// before the first store so that out may alias either input.
inline void Multiply(const LoadedMatrix& a, const LoadedMatrix& b, float* out)
{
    const float4* c = a.column;
    float4 result[4];
    for (int j = 0; j < 4; ++j)
    {
        const float4 bc = b.column[j];
        result[j] = MulAdd(c[3], SplatLane<3>(bc), MulAdd(c[2], SplatLane<2>(bc), MulAdd(c[1], SplatLane<1>(bc), Mul(c[0], SplatLane<0>(bc)))));
    }
    for (int j = 0; j < 4; ++j)
        Store4(out + 4 * j, result[j]);
}
}

void CopyMatrix4x4NEON(const float* source, float* destination)
{
    const float4 c0 = Load4(source);
    const float4 c1 = Load4(source + 4);
    const float4 c2 = Load4(source + 8);
    const float4 c3 = Load4(source + 12);
    Store4(destination, c0);
    Store4(destination + 4, c1);
    Store4(destination + 8, c2);
    Store4(destination + 12, c3);
}

void TransposeMatrix4x4(const float* source, float* destination)
{
#if defined(__SSE2__)
    __m128 c0 = _mm_loadu_ps(source);
    __m128 c1 = _mm_loadu_ps(source + 4);
    __m128 c2 = _mm_loadu_ps(source + 8);
    __m128 c3 = _mm_loadu_ps(source + 12);
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    _mm_storeu_ps(destination, c0);
    _mm_storeu_ps(destination + 4, c1);
    _mm_storeu_ps(destination + 8, c2);
    _mm_storeu_ps(destination + 12, c3);
#else
    float result[16];
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 4; ++r)
            result[4 * c + r] = source[4 * r + c];
    }
    std::memcpy(destination, result, sizeof(result));
#endif
}

void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    const LoadedMatrix la(a->GetPtr());
    const LoadedMatrix lb(b->GetPtr());
    Multiply(la, lb, out->GetPtr());
}

void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
        MultiplyMatrices4x4(a + i, b + i, out + i);
}

void MultiplyMatrixArrayWithBase(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int64_t count)
{
    const LoadedMatrix lbase(base->GetPtr());
    for (int64_t i = 0; i < count; ++i)
    {
        float baseTimesA[16];
        Multiply(lbase, LoadedMatrix(a[i].GetPtr()), baseTimesA);
        Multiply(LoadedMatrix(baseTimesA), LoadedMatrix(b[i].GetPtr()), out[i].GetPtr());
    }
}
