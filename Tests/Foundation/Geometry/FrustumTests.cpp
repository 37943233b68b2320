#include "Runtime/Foundation/Geometry/BoundingSphere.h"
#include "Runtime/Foundation/Geometry/Frustum.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const Vector3f kCubeCorners[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
}

TEST(Frustum, CornersFromClipToWorld)
{
    Vector3f corners[8];
    GetFrustumCornersFromClipToWorld(Matrix4x4f(), corners);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners[i], kCubeCorners[i]) << i;

    Matrix4x4f flat;
    flat.Get(3, 3) = 0.0f;
    GetFrustumCornersFromClipToWorld(flat, corners);
    for (const Vector3f& c : corners)
        EXPECT_EQ(c, Vector3f::zero);

    // Through a real projection: the inverse gives the frustum, near corners at z = -near.
    Matrix4x4f projection, clipToView;
    projection.SetPerspective(90.0f, 1.0f, 1.0f, 10.0f);
    ASSERT_TRUE(Matrix4x4f::InvertGeneral(projection, clipToView));
    GetFrustumCornersFromClipToWorld(clipToView, corners);
    EXPECT_TRUE(CompareApproximately(corners[0], Vector3f(-1, -1, -1), 1e-4f));
    EXPECT_TRUE(CompareApproximately(corners[6], Vector3f(10, 10, -10), 1e-3f));
}

TEST(Frustum, LerpCorners)
{
    Vector3f out[8];
    LerpFrustumCorners(kCubeCorners, out, 0.0f, 1.0f);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[i], kCubeCorners[i]);
    LerpFrustumCorners(kCubeCorners, out, 0.25f, 0.5f);
    EXPECT_EQ(out[0], Vector3f(-1, -1, -0.5f));
    EXPECT_EQ(out[6], Vector3f(1, 1, 0));
}

TEST(Frustum, SpotPyramid)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1, 2, 3));
    Vector3f points[5];
    CalculateSpotPyramidPoints(m, 4.0f, 2.0f, points);
    EXPECT_EQ(points[0], Vector3f(1, 2, 3));
    EXPECT_EQ(points[1], Vector3f(-1, 0, 7));
    EXPECT_EQ(points[2], Vector3f(3, 0, 7));
    EXPECT_EQ(points[3], Vector3f(3, 4, 7));
    EXPECT_EQ(points[4], Vector3f(-1, 4, 7));
}

TEST(BoundingSphere, FrustumSliceCandidates)
{
    // The cube: both diameter candidates fail, so the result is the circumsphere.
    Vector3f center;
    float radius = 0.0f;
    FrustumSliceBoundingSphere(kCubeCorners, center, radius);
    EXPECT_TRUE(CompareApproximately(center, Vector3f::zero, 1e-5f));
    EXPECT_NEAR(radius, std::sqrt(3.0f), 1e-5f);

    // A wide far plane: the far diagonal (corners 5 and 7) holds the near corners.
    Vector3f wide[8];
    for (int i = 0; i < 8; ++i)
        wide[i] = i < 4 ? kCubeCorners[i] * 0.1f : Vector3f(kCubeCorners[i].x * 10, kCubeCorners[i].y * 10, 1);
    FrustumSliceBoundingSphere(wide, center, radius);
    EXPECT_TRUE(CompareApproximately(center, Vector3f(0, 0, 1), 1e-5f));
    EXPECT_NEAR(radius, std::sqrt(200.0f), 1e-4f);

    // The mirror case: the near edge (corners 0 and 3) holds a small far plane.
    Vector3f narrowFar[8];
    for (int i = 0; i < 8; ++i)
        narrowFar[i] = i >= 4 ? Vector3f(-10, 0, -1) + kCubeCorners[i] * 0.1f : Vector3f(kCubeCorners[i].x * 10, kCubeCorners[i].y * 10, -1);
    FrustumSliceBoundingSphere(narrowFar, center, radius);
    EXPECT_TRUE(CompareApproximately(center, Vector3f(-10, 0, -1), 1e-5f));
    EXPECT_NEAR(radius, 10.0f, 1e-4f);
}

TEST(BoundingSphere, CircumsphereOfFourPoints)
{
    const Vector3f points[4] = {{3, 2, 1}, {1, 2, 1}, {2, 3, 1}, {2, 2, 2}};
    Vector3f center;
    float radius = 0.0f;
    CircumsphereOfFourPoints(points, center, radius);
    EXPECT_TRUE(CompareApproximately(center, Vector3f(2, 2, 1), 1e-5f));
    EXPECT_NEAR(radius, 1.0f, 1e-5f);
}
