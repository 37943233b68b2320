#include "Runtime/Foundation/Math/Vector3.h"

#include <gtest/gtest.h>

TEST(Vector3, OrthoNormalVector)
{
    EXPECT_TRUE(CompareApproximately(OrthoNormalVector(Vector3f(0, 0, 1)), Vector3f(0, -1, 0)));
    EXPECT_TRUE(CompareApproximately(OrthoNormalVector(Vector3f(1, 0, 0)), Vector3f(0, 1, 0)));
    const Vector3f n = Normalize(Vector3f(0.3f, -0.5f, 0.8f));
    const Vector3f o = OrthoNormalVector(n);
    EXPECT_NEAR(Dot(n, o), 0.0f, 1e-6f);
    EXPECT_NEAR(Magnitude(o), 1.0f, 1e-6f);
}

TEST(Vector3, OrthoNormalize)
{
    Vector3f a(0, 0, 3);
    Vector3f b(1, 0, 5);
    OrthoNormalize(&a, &b);
    EXPECT_TRUE(CompareApproximately(a, Vector3f::zAxis));
    EXPECT_TRUE(CompareApproximately(b, Vector3f::xAxis));

    // Degenerate inputs still give an orthonormal pair.
    Vector3f zeroA;
    Vector3f parallel(2, 0, 0);
    OrthoNormalize(&zeroA, &parallel);
    EXPECT_TRUE(CompareApproximately(zeroA, Vector3f::xAxis));
    EXPECT_TRUE(CompareApproximately(parallel, Vector3f::yAxis));
}

TEST(Vector3, NormalizeRobust)
{
    struct Case
    {
        Vector3f in;
        Vector3f out;
        float inverseLength;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 0}, 0.0f},
        {{3, 0, 4}, {0.6f, 0, 0.8f}, 0.2f},
        {{-3, 0, -4}, {-0.6f, 0, -0.8f}, 0.2f},
        {{0, -2e-6f, 5}, {0, 0, 1}, 0.2f},
        {{2, 2, 1}, {2.0f / 3, 2.0f / 3, 1.0f / 3}, 1.0f / 3},
        {{1e-30f, 0, 0}, {0, 1, 0}, 0.0f},
        {{1e30f, 1e30f, 0}, {0.70710677f, 0.70710677f, 0}, 0.70710677e-30f},
    };
    for (const Case& c : cases)
    {
        float inverseLength = -1.0f;
        const Vector3f out = NormalizeRobust(c.in, inverseLength);
        EXPECT_TRUE(CompareApproximately(out, c.out, 1e-6f)) << c.in.x << " " << c.in.y << " " << c.in.z;
        EXPECT_NEAR(inverseLength, c.inverseLength, std::fabs(c.inverseLength) * 1e-6f);
    }
}

TEST(Vector3, SlerpVector)
{
    const Vector3f halfway = SlerpVector(Vector3f(2, 0, 0), Vector3f(0, 4, 0), 0.5f);
    EXPECT_TRUE(CompareApproximately(halfway, Vector3f(1, 1, 0) * (3.0f * 0.70710677f)));

    // Opposite vectors turn about a perpendicular axis rather than through zero.
    const Vector3f turned = SlerpVector(Vector3f(1, 0, 0), Vector3f(-1, 0, 0), 0.5f);
    EXPECT_NEAR(Magnitude(turned), 1.0f, 1e-5f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-5f);

    EXPECT_TRUE(CompareApproximately(SlerpVector(Vector3f::zero, Vector3f(0, 2, 0), 0.25f), Vector3f(0, 0.5f, 0)));
}
