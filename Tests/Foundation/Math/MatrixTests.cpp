#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Rotation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
bool IsAllZero(const Matrix4x4f& m)
{
    for (int i = 0; i < 16; ++i)
    {
        if (m[i] != 0.0f)
            return false;
    }
    return true;
}

Matrix4x4f SampleTRS()
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1.0f, -2.0f, 3.5f), Normalize(Quaternionf(0.2f, -0.4f, 0.1f, 0.9f)), Vector3f(2.0f, 0.5f, 3.0f));
    return m;
}
}

TEST(Matrix4x4, IsColumnMajorWithTranslationInElements12To14)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(m[12], 4.0f);
    EXPECT_EQ(m[13], 5.0f);
    EXPECT_EQ(m[14], 6.0f);
    EXPECT_EQ(m.Get(0, 3), 4.0f);
    EXPECT_EQ(m.MultiplyPoint3(Vector3f(1.0f, 1.0f, 1.0f)), Vector3f(5.0f, 6.0f, 7.0f));

    // Rotation by 90 degrees about Z maps X onto Y: column 0 is (0, 1, 0).
    Matrix4x4f r;
    r.SetTR(Vector3f::zero, AxisAngleToQuaternion(Vector3f::zAxis, kPI * 0.5f));
    EXPECT_NEAR(r[0], 0.0f, 1e-6f);
    EXPECT_NEAR(r[1], 1.0f, 1e-6f);
    EXPECT_NEAR(r.Get(0, 1), -1.0f, 1e-6f);
}

TEST(Matrix4x4, BuildersMatchTheirDefinitions)
{
    const Vector3f t(1.0f, 2.0f, 3.0f);
    const Quaternionf q = Normalize(Quaternionf(0.3f, 0.1f, -0.2f, 0.9f));
    const Vector3f s(2.0f, 3.0f, 4.0f);

    Matrix4x4f translate, rotate, scale;
    translate.SetTranslate(t);
    QuaternionToMatrix4x4(q, rotate);
    scale.SetScale(s);
    Matrix4x4f trs;
    trs.SetTRS(t, q, s);
    EXPECT_TRUE(CompareApproximately(trs, translate * rotate * scale, 1e-5f));

    Matrix4x4f tr, trInverse;
    tr.SetTR(t, q);
    trInverse.SetTRInverse(t, q);
    EXPECT_TRUE((tr * trInverse).IsIdentity(1e-5f));

    Matrix4x4f axes;
    axes.SetPositionAndAxes(t, Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    const float expectedAxes[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 1, 2, 3, 1};
    EXPECT_TRUE(CompareApproximately(axes, Matrix4x4f(expectedAxes), 1e-7f));

    Matrix4x4f basis;
    basis.SetBasisTransposed(Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    const float expectedBasis[16] = {1, 4, 7, 0, 2, 5, 8, 0, 3, 6, 9, 0, 0, 0, 0, 1};
    EXPECT_TRUE(CompareApproximately(basis, Matrix4x4f(expectedBasis), 1e-7f));

    Matrix4x4f translated = rotate;
    translated.Translate(t);
    EXPECT_TRUE(CompareApproximately(translated, rotate * translate, 1e-5f));
    Matrix4x4f scaled = rotate;
    scaled.Scale(s);
    EXPECT_TRUE(CompareApproximately(scaled, rotate * scale, 1e-6f));
}

TEST(Matrix4x4, Projections)
{
    Matrix4x4f p;
    p.SetPerspective(90.0f, 2.0f, 1.0f, 11.0f);
    EXPECT_NEAR(p.Get(0, 0), 0.5f, 1e-6f);
    EXPECT_NEAR(p.Get(1, 1), 1.0f, 1e-6f);
    EXPECT_NEAR(p.Get(2, 2), -1.2f, 1e-6f);
    EXPECT_NEAR(p.Get(2, 3), -2.2f, 1e-6f);
    EXPECT_EQ(p.Get(3, 2), -1.0f);
    EXPECT_EQ(p.Get(3, 3), 0.0f);
    // The near plane maps to depth -1 and the far plane to +1.
    Vector3f clip;
    ASSERT_TRUE(p.PerspectiveMultiplyPoint3(Vector3f(0, 0, -1.0f), clip));
    EXPECT_NEAR(clip.z, -1.0f, 1e-6f);
    ASSERT_TRUE(p.PerspectiveMultiplyPoint3(Vector3f(0, 0, -11.0f), clip));
    EXPECT_NEAR(clip.z, 1.0f, 1e-5f);

    Matrix4x4f frustum;
    frustum.SetFrustum(-1.0f, 3.0f, 2.0f, -2.0f, 1.0f, 3.0f);
    EXPECT_NEAR(frustum.Get(0, 0), 0.5f, 1e-6f);
    EXPECT_NEAR(frustum.Get(0, 2), 0.5f, 1e-6f);
    EXPECT_NEAR(frustum.Get(1, 1), 0.5f, 1e-6f);
    EXPECT_NEAR(frustum.Get(1, 2), 0.0f, 1e-6f);
    EXPECT_NEAR(frustum.Get(2, 2), -2.0f, 1e-6f);
    EXPECT_NEAR(frustum.Get(2, 3), -3.0f, 1e-6f);
    EXPECT_EQ(frustum.Get(3, 2), -1.0f);

    Matrix4x4f ortho;
    ortho.SetOrtho(0.0f, 4.0f, -1.0f, 1.0f, 1.0f, 5.0f);
    const float expected[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.5f, 0, -1, 0, -1.5f, 1};
    EXPECT_TRUE(CompareApproximately(ortho, Matrix4x4f(expected), 1e-6f));
}

TEST(Matrix4x4, InvertGeneral)
{
    Matrix4x4f out;
    ASSERT_TRUE(Matrix4x4f::InvertGeneral(Matrix4x4f(), out));
    EXPECT_TRUE(out.IsIdentity(1e-7f));

    // A projective matrix that needs row swaps.
    const float data[16] = {0, 2, 0, 1, 3, 0, 1, 0, 0, 1, 4, 2, 1, 0, 0, 5};
    const Matrix4x4f m(data);
    ASSERT_TRUE(Matrix4x4f::InvertGeneral(m, out));
    EXPECT_TRUE((m * out).IsIdentity(1e-5f));

    Matrix4x4f inPlace = m;
    ASSERT_TRUE(Matrix4x4f::InvertGeneral(inPlace, inPlace));
    EXPECT_TRUE(CompareApproximately(inPlace, out, 1e-6f));

    Matrix4x4f zeroColumn = SampleTRS();
    zeroColumn.Get(0, 1) = zeroColumn.Get(1, 1) = zeroColumn.Get(2, 1) = zeroColumn.Get(3, 1) = 0.0f;
    out.SetIdentity();
    EXPECT_FALSE(Matrix4x4f::InvertGeneral(zeroColumn, out));
    EXPECT_TRUE(IsAllZero(out));
}

TEST(Matrix4x4, InvertAffine)
{
    Matrix4x4f out;
    const Matrix4x4f m = SampleTRS();
    ASSERT_TRUE(Matrix4x4f::InvertAffine(m, out));
    EXPECT_TRUE((m * out).IsIdentity(1e-5f));
    EXPECT_EQ(out.Get(3, 3), 1.0f);

    Matrix4x4f tiny;
    tiny.SetScale(Vector3f(1e-7f, 1e-7f, 1e-7f));
    out.SetIdentity();
    EXPECT_FALSE(Matrix4x4f::InvertAffine(tiny, out));
    EXPECT_TRUE(IsAllZero(out));

    Matrix4x4f small;
    small.SetScale(Vector3f(0.01f, 0.01f, 0.01f));
    ASSERT_TRUE(Matrix4x4f::InvertAffine(small, out));
    EXPECT_NEAR(out.Get(0, 0), 100.0f, 1e-3f);

    Matrix4x4f singular;
    singular.SetScale(Vector3f(1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(Matrix4x4f::InvertAffine(singular, out));
    EXPECT_TRUE(IsAllZero(out));
}

TEST(Matrix4x4, DeterminantTransposeAndAffineProduct)
{
    Matrix4x4f s;
    s.SetScale(Vector3f(2.0f, 3.0f, 4.0f));
    EXPECT_DOUBLE_EQ(s.GetDeterminant(), 24.0);
    EXPECT_NEAR(SampleTRS().GetDeterminant(), 3.0, 1e-5);

    const float data[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    Matrix4x4f t(data);
    t.Transpose();
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t[4 * c + r], data[4 * r + c]);
    }

    const Matrix4x4f a = SampleTRS();
    Matrix4x4f b;
    b.SetTR(Vector3f(-3, 2, 1), AxisAngleToQuaternion(Vector3f::yAxis, 0.7f));
    Matrix4x4f out = a;
    MultiplyAffineMatrices(out, b, out);
    EXPECT_TRUE(CompareApproximately(out, a * b, 1e-5f));
}

TEST(Matrix4x4, ClassifyMatrixScale)
{
    struct Case
    {
        Vector3f scale;
        MatrixScaleKind kind;
        float outScale;
    };
    const Case cases[] = {
        {{1, 1, 1}, MatrixScaleKind::None, 1.0f},
        {{2, 2, 2}, MatrixScaleKind::Uniform, 2.0f},
        {{1, 2, 1}, MatrixScaleKind::NonUniform, 1.0f},
        {{1, 0, 1}, MatrixScaleKind::NonUniform, 1.0f},
        {{0, 0, 0}, MatrixScaleKind::NonUniform, 1.0f},
    };
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        m.SetTRS(Vector3f(5, 6, 7), AxisAngleToQuaternion(Vector3f::xAxis, 0.3f), c.scale);
        float scale = -1.0f;
        EXPECT_EQ(ClassifyMatrixScale(m, scale, 1e-5f), c.kind) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
        EXPECT_NEAR(scale, c.outScale, 1e-5f);
    }
}

TEST(Matrix4x4, ComparisonsAreStrict)
{
    Matrix4x4f m;
    m[5] = 1.5f;
    EXPECT_FALSE(m.IsIdentity(0.5f));
    EXPECT_TRUE(m.IsIdentity(0.5001f));
    EXPECT_FALSE(CompareApproximately(m, Matrix4x4f(), 0.5f));
}

TEST(Matrix4x4, TransformPointsAndDirectionsStrided)
{
    const Matrix4x4f m = SampleTRS();
    struct Vertex
    {
        Vector3f position;
        float padding;
    };
    const Vertex in[2] = {{{1, 2, 3}, 9.0f}, {{-1, 0, 4}, 9.0f}};
    Vertex out[2] = {{{0, 0, 0}, 7.0f}, {{0, 0, 0}, 7.0f}};
    Matrix4x4f::TransformPointsStrided(m, in, sizeof(Vertex), out, sizeof(Vertex), 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(CompareApproximately(out[i].position, m.MultiplyPoint3(in[i].position)));
        EXPECT_EQ(out[i].padding, 7.0f);
    }
    Matrix4x4f::TransformDirectionsStrided(m, in, sizeof(Vertex), out, sizeof(Vertex), 2);
    EXPECT_TRUE(CompareApproximately(out[1].position, m.MultiplyVector3(in[1].position)));
}

TEST(Matrix3x3, InvertAndInvertTranspose)
{
    const Matrix3x3f m = Matrix3x3FromMatrix4x4(SampleTRS());
    Matrix3x3f inverse;
    ASSERT_TRUE(Matrix3x3Invert(m, inverse));
    Matrix3x3f product = m;
    Matrix3x3MultiplyInPlace(product, inverse);
    EXPECT_TRUE(CompareApproximately(product, Matrix3x3f(), 1e-5f));

    Matrix3x3f normalMatrix;
    ASSERT_TRUE(Matrix3x3InvertTranspose(m, normalMatrix));
    Matrix3x3f transposedInverse = inverse;
    transposedInverse.Transpose();
    EXPECT_TRUE(CompareApproximately(normalMatrix, transposedInverse, 1e-6f));

    Matrix3x3f singular;
    singular.SetScale(Vector3f(1, 1, 0));
    EXPECT_FALSE(Matrix3x3Invert(singular, inverse));
    EXPECT_TRUE(CompareApproximately(inverse, Matrix3x3f().SetZero(), 1e-9f));
}

TEST(Matrix3x3, AxisAngleAndFromToRotation)
{
    Matrix3x3f r;
    r.SetAxisAngle(Vector3f::zAxis, kPI * 0.5f);
    EXPECT_TRUE(CompareApproximately(r.MultiplyVector3(Vector3f::xAxis), Vector3f::yAxis));

    const Vector3f pairs[][2] = {
        {Vector3f::xAxis, Vector3f::yAxis},
        {Normalize(Vector3f(1, 2, 3)), Normalize(Vector3f(-2, 0.5f, 1))},
        {Vector3f::xAxis, -Vector3f::xAxis},
        {Normalize(Vector3f(0, 1, 1)), -Normalize(Vector3f(0, 1, 1))},
        {Vector3f::zAxis, Vector3f::zAxis},
    };
    for (const auto& pair : pairs)
    {
        r.SetFromToRotation(pair[0], pair[1]);
        EXPECT_TRUE(CompareApproximately(r.MultiplyVector3(pair[0]), pair[1], 1e-5f));
        EXPECT_NEAR(std::fabs(Matrix4x4FromMatrix3x3(r).GetDeterminant()), 1.0, 1e-5);
    }
}
