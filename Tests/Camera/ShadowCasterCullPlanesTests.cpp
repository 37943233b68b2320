// The caster planes of one light against a camera at the origin looking down -z (60 degrees,
// square, near 1, far 100).
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowCasterCullPlanes.h"
#include "Runtime/Foundation/Geometry/ProjectionPlanes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct TestFrustum
{
    Matrix4x4f worldToClip;
    Matrix4x4f clipToWorld;
    Plane planes[6];

    TestFrustum()
    {
        worldToClip.SetPerspective(60.0f, 1.0f, 1.0f, 100.0f);
        Matrix4x4f::InvertGeneral(worldToClip, clipToWorld);
        ExtractProjectionPlanes(worldToClip, planes);
    }
};

bool SamePlane(const Plane& a, const Plane& b)
{
    return std::fabs(a.normal.x - b.normal.x) < 1e-4f && std::fabs(a.normal.y - b.normal.y) < 1e-4f &&
           std::fabs(a.normal.z - b.normal.z) < 1e-4f && std::fabs(a.distance - b.distance) < 1e-4f;
}

// A point `outside` units outside the left plane, far above the top plane.
Vector3f BesideLeftPlane(const TestFrustum& frustum, float outside)
{
    const float t = std::tan(30.0f * 3.14159265f / 180.0f);
    const Vector3f onPlane(-t * 50.0f, 200.0f, -50.0f);
    return onPlane - frustum.planes[kPlaneLeft].normal * outside;
}
} // namespace

TEST(ShadowCasterCullPlanes, KeepsThePlanesNoShadowCrossesAndAddsSilhouettes)
{
    const TestFrustum frustum;
    const struct
    {
        const char* name;
        int32_t type;
        Vector3f light;
        int expectedCount;
        // The first plane of the set: the first frustum plane that bounds (-1: not checked). A
        // dropped plane may come back as a silhouette through an edge along the light.
        int firstPlane;
    } rows[] = {
        // Travelling along the near, far, top and bottom planes: only the right plane bounds.
        {"directional along the near plane", kLightDirectional, Vector3f(1.0f, 0.0f, 0.0f), 5, kPlaneRight},
        // Outside the top plane and 0.004 outside the left one: the left plane stays, moved
        // through the light, and forms no silhouette with the top plane.
        {"point 0.004 behind the left plane", kLightPoint, BesideLeftPlane(frustum, 0.004f), 8, -1},
        // 0.02 outside drops it and lets it form silhouettes: the set fills all ten places.
        {"point 0.02 behind the left plane", kLightPoint, BesideLeftPlane(frustum, 0.02f), 10, kPlaneRight},
        {"point inside the frustum", kLightPoint, Vector3f(0.0f, 0.0f, -50.0f), 6, kPlaneLeft},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        CasterCullPlanes set;
        BuildCasterCullPlanes(frustum.planes, frustum.clipToWorld, Vector3f(0.0f, 0.0f, 0.0f), row.type, row.light, set,
                              1.0f, 1.0f);
        EXPECT_EQ(set.count, row.expectedCount);
        EXPECT_LE(set.count, kMaxCasterCullPlanes);
        if (row.firstPlane >= 0 && set.count > 0)
        {
            EXPECT_TRUE(SamePlane(set.planes[0], frustum.planes[row.firstPlane]));
        }
        // Every light lies on the inner side of every plane of its set: casters between the
        // light and the view are never culled.
        if (row.type != kLightDirectional)
        {
            for (int i = 0; i < set.count; ++i)
                EXPECT_GE(set.planes[i].GetDistanceToPoint(row.light), -1e-3f) << "plane " << i;
        }
    }

    // The kept left plane of the 0.004 case passes through the light.
    CasterCullPlanes set;
    const Vector3f light = BesideLeftPlane(frustum, 0.004f);
    BuildCasterCullPlanes(frustum.planes, frustum.clipToWorld, Vector3f(0.0f, 0.0f, 0.0f), kLightPoint, light, set, 1.0f,
                          1.0f);
    Plane moved = frustum.planes[kPlaneLeft];
    moved.distance += 0.004f;
    EXPECT_TRUE(SamePlane(set.planes[0], moved));
    EXPECT_NEAR(moved.GetDistanceToPoint(light), 0.0f, 1e-3f);
}

TEST(ShadowCasterCullPlanes, ADegenerateSilhouetteAddsNothing)
{
    const TestFrustum frustum;
    const Vector3f camera(0.0f, 0.0f, 0.0f);
    Plane plane(Vector3f(9.0f, 9.0f, 9.0f), 9.0f);
    // The edge shared by the left and bottom planes runs from the camera's near corner to its far one.
    Vector3f nearCorner, farCorner;
    frustum.clipToWorld.PerspectiveMultiplyPoint3(Vector3f(-1.0f, -1.0f, -1.0f), nearCorner);
    frustum.clipToWorld.PerspectiveMultiplyPoint3(Vector3f(-1.0f, -1.0f, 1.0f), farCorner);
    // A point light on the edge's line, and a directional light along it.
    EXPECT_EQ(BuildSilhouettePlane(frustum.planes, frustum.clipToWorld, camera, kPlaneLeft, kPlaneBottom, kPlaneFar,
                                   kLightPoint, nearCorner, 1.0f, 1.0f, plane),
              0);
    EXPECT_EQ(BuildSilhouettePlane(frustum.planes, frustum.clipToWorld, camera, kPlaneLeft, kPlaneBottom, kPlaneFar,
                                   kLightDirectional, Normalize(farCorner - nearCorner), 1.0f, 1.0f, plane),
              0);
    // A light off the line makes a plane through the edge facing the frustum.
    ASSERT_EQ(BuildSilhouettePlane(frustum.planes, frustum.clipToWorld, camera, kPlaneLeft, kPlaneBottom, kPlaneFar,
                                   kLightPoint, Vector3f(-100.0f, 50.0f, -20.0f), 1.0f, 1.0f, plane),
              1);
    EXPECT_NEAR(plane.GetDistanceToPoint(nearCorner), 0.0f, 1e-3f);
    EXPECT_NEAR(plane.GetDistanceToPoint(farCorner), 0.0f, 1e-2f);
    EXPECT_GT(plane.GetDistanceToPoint(Vector3f(0.0f, 0.0f, -50.0f)), 0.0f);
}

TEST(ShadowCasterCullPlanes, TheFarEndsOfSilhouettesComeInToTheShadowDistance)
{
    // Far clip 1000 and a shadow distance of 50: the far edge's end points lie at 5 % of the way.
    Matrix4x4f worldToClip, clipToWorld;
    worldToClip.SetPerspective(60.0f, 1.0f, 1.0f, 1000.0f);
    Matrix4x4f::InvertGeneral(worldToClip, clipToWorld);
    Plane planes[6];
    ExtractProjectionPlanes(worldToClip, planes);
    Plane plane;
    ASSERT_EQ(BuildSilhouettePlane(planes, clipToWorld, Vector3f(0.0f, 0.0f, 0.0f), kPlaneFar, kPlaneLeft, kPlaneBottom,
                                   kLightDirectional, Vector3f(1.0f, 0.0f, 0.0f), 1.0f, 0.05f, plane),
              1);
    Vector3f farCorner;
    clipToWorld.PerspectiveMultiplyPoint3(Vector3f(-1.0f, -1.0f, 1.0f), farCorner);
    EXPECT_NEAR(plane.GetDistanceToPoint(farCorner * 0.05f), 0.0f, 1e-2f);
    EXPECT_GT(std::fabs(plane.GetDistanceToPoint(farCorner)), 1.0f);
}
