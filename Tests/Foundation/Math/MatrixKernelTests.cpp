#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/MatrixKernels.h"

#include <gtest/gtest.h>

namespace
{
Matrix4x4f Sample(float seed)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = seed + 0.25f * static_cast<float>(i * i % 7) - 0.5f * static_cast<float>(i % 3);
    return m;
}

Matrix4x4f NaiveProduct(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<double>(a.Get(r, k)) * b.Get(k, c);
            out.Get(r, c) = static_cast<float>(sum);
        }
    }
    return out;
}
}

TEST(MatrixKernels, MultiplyAllowsTheOutputToAliasAnInput)
{
    const Matrix4x4f a = Sample(1.0f);
    const Matrix4x4f b = Sample(-2.0f);
    const Matrix4x4f expected = NaiveProduct(a, b);

    Matrix4x4f out;
    MultiplyMatrices4x4(&a, &b, &out);
    EXPECT_TRUE(CompareApproximately(out, expected, 1e-4f));

    Matrix4x4f aliasA = a;
    MultiplyMatrices4x4(&aliasA, &b, &aliasA);
    EXPECT_TRUE(CompareApproximately(aliasA, expected, 1e-4f));

    Matrix4x4f aliasB = b;
    MultiplyMatrices4x4(&a, &aliasB, &aliasB);
    EXPECT_TRUE(CompareApproximately(aliasB, expected, 1e-4f));

    Matrix4x4f square = a;
    MultiplyMatrices4x4(&square, &square, &square);
    EXPECT_TRUE(CompareApproximately(square, NaiveProduct(a, a), 1e-4f));
}

TEST(MatrixKernels, ArraysAndBase)
{
    constexpr int kCount = 3;
    Matrix4x4f a[kCount] = {Sample(0.5f), Sample(1.5f), Sample(-1.0f)};
    Matrix4x4f b[kCount] = {Sample(2.0f), Sample(-0.25f), Sample(3.0f)};
    const Matrix4x4f base = Sample(0.75f);
    Matrix4x4f out[kCount + 1];
    out[kCount] = Sample(9.0f);

    MultiplyMatrixArray4x4(a, b, out, kCount);
    for (int i = 0; i < kCount; ++i)
        EXPECT_TRUE(CompareApproximately(out[i], NaiveProduct(a[i], b[i]), 1e-4f));

    MultiplyMatrixArrayWithBase(&base, a, b, out, kCount);
    for (int i = 0; i < kCount; ++i)
        EXPECT_TRUE(CompareApproximately(out[i], NaiveProduct(NaiveProduct(base, a[i]), b[i]), 2e-3f));
    EXPECT_TRUE(CompareApproximately(out[kCount], Sample(9.0f), 0.0f + 1e-9f));
}

TEST(MatrixKernels, CopyAndTranspose)
{
    const Matrix4x4f source = Sample(3.0f);
    Matrix4x4f copy;
    CopyMatrix4x4NEON(source.GetPtr(), copy.GetPtr());
    EXPECT_TRUE(CompareApproximately(copy, source, 1e-9f));

    Matrix4x4f transposed;
    TransposeMatrix4x4(source.GetPtr(), transposed.GetPtr());
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(transposed[4 * c + r], source[4 * r + c]);
    }
    TransposeMatrix4x4(transposed.GetPtr(), transposed.GetPtr());
    EXPECT_TRUE(CompareApproximately(transposed, source, 1e-9f));
}
