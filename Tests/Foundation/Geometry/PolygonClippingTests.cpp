#include "Runtime/Foundation/Geometry/PolygonClipping.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
const Vector3f kCubeCorners[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
}

TEST(PolygonClipping, TriangleInsideOutsideAndCut)
{
    const Plane plane(1, 0, 0, 0); // x >= 0 inside
    const Vector3f triangle[3] = {{1, 0, 0}, {2, 0, 0}, {1, 1, 0}};
    Vector3f out[6];
    Vector3f cuts[8];
    uint8_t outCount = 99, cutCount = 0;
    ASSERT_TRUE(ClipPolygonAgainstPlane(3, triangle, plane, outCount, out, cutCount, cuts));
    ASSERT_EQ(outCount, 3);
    EXPECT_EQ(out[0], triangle[1]);
    EXPECT_EQ(out[1], triangle[2]);
    EXPECT_EQ(out[2], triangle[0]);
    EXPECT_EQ(cutCount, 0);

    const Vector3f behind[3] = {{-1, 0, 0}, {-2, 0, 0}, {-1, 1, 0}};
    EXPECT_FALSE(ClipPolygonAgainstPlane(3, behind, plane, outCount, out, cutCount, cuts));
    EXPECT_EQ(outCount, 0);

    const Vector3f square[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    ASSERT_TRUE(ClipPolygonAgainstPlane(4, square, plane, outCount, out, cutCount, cuts));
    ASSERT_EQ(outCount, 4);
    ASSERT_EQ(cutCount, 2);
    EXPECT_EQ(out[0], Vector3f(0, -1, 0));
    EXPECT_EQ(out[1], Vector3f(1, -1, 0));
    EXPECT_EQ(out[2], Vector3f(1, 1, 0));
    EXPECT_EQ(out[3], Vector3f(0, 1, 0));
    EXPECT_EQ(cuts[0], Vector3f(0, -1, 0));
    EXPECT_EQ(cuts[1], Vector3f(0, 1, 0));

    // Cut points accumulate across polygons clipped against the same plane.
    ASSERT_TRUE(ClipPolygonAgainstPlane(4, square, plane, outCount, out, cutCount, cuts));
    EXPECT_EQ(cutCount, 4);

    // Degenerate polygons give nothing.
    EXPECT_FALSE(ClipPolygonAgainstPlane(2, square, plane, outCount, out, cutCount, cuts));
    EXPECT_EQ(outCount, 0);
    EXPECT_FALSE(ClipPolygonAgainstPlane(300, square, plane, outCount, out, cutCount, cuts));
}

TEST(PolygonClipping, ProjectedBoundsOfClippedPolygons)
{
    // Two squares at z = -2 and z = 2; the plane keeps z <= 0, the projection is orthographic.
    const Vector3f vertices[8] = {{-0.5f, -0.5f, -2}, {0.5f, -0.5f, -2}, {0.5f, 0.5f, -2}, {-0.5f, 0.5f, -2},
                                  {-3, -3, 2},        {3, -3, 2},        {3, 3, 2},        {-3, 3, 2}};
    const uint8_t counts[2] = {4, 4};
    MinMaxAABB bounds;
    CalculateProjectedBoundsOfClippedPolygons(vertices, counts, 2, Plane(0, 0, -1, 0), Matrix4x4f(), bounds);
    EXPECT_EQ(bounds.m_Min, Vector3f(-0.5f, -0.5f, -2));
    EXPECT_EQ(bounds.m_Max, Vector3f(0.5f, 0.5f, -2));

    // Without the plane cutting anything, x and y are clamped to [-1, 1] but z is not.
    bounds.Init();
    CalculateProjectedBoundsOfClippedPolygons(vertices, counts, 2, Plane(0, 0, 1, 10), Matrix4x4f(), bounds);
    EXPECT_EQ(bounds.m_Min, Vector3f(-1, -1, -2));
    EXPECT_EQ(bounds.m_Max, Vector3f(1, 1, 2));
}

TEST(PolygonClipping, ProjectedBoundsTakeAtMostTheirBuffers)
{
    // 100 quads of 4 vertices: more than the 64 polygons and 128 vertices the buffers hold.
    std::vector<Vector3f> vertices;
    std::vector<uint8_t> counts;
    for (int i = 0; i < 100; ++i)
    {
        const float x = i * 0.01f;
        vertices.insert(vertices.end(), {{x, 0, 0}, {x + 0.005f, 0, 0}, {x + 0.005f, 0.005f, 0}, {x, 0.005f, 0}});
        counts.push_back(4);
    }
    MinMaxAABB bounds;
    CalculateProjectedBoundsOfClippedPolygons(vertices.data(), counts.data(), 100, Plane(0, 0, 1, 1), Matrix4x4f(), bounds);
    EXPECT_FALSE(bounds.IsEmpty());
    EXPECT_LT(bounds.m_Max.x, 0.33f);
}

TEST(PolygonClipping, FrustumInsideTheBoxKeepsEveryFace)
{
    std::vector<Vector3f> points;
    const MinMaxAABB box(Vector3f(-2, -2, -2), Vector3f(2, 2, 2));
    ClipFrustumToBoxAndExtrude(kCubeCorners, Vector3f(0, 0, 1), box, points);
    ASSERT_EQ(points.size(), 48u);
    for (size_t i = 0; i < points.size(); i += 2)
    {
        // Each face vertex is followed by its exit point along -direction, on the box's min-z face.
        EXPECT_EQ(points[i + 1], Vector3f(points[i].x, points[i].y, -2));
    }
    // After six passes each face starts at its third vertex: the first face (0, 1, 2, 3) starts at corner 2.
    EXPECT_EQ(points[0], kCubeCorners[2]);
    EXPECT_EQ(points[2], kCubeCorners[3]);
}

TEST(PolygonClipping, FrustumCutByTheBox)
{
    std::vector<Vector3f> points;
    const MinMaxAABB box(Vector3f(-2, -2, 0), Vector3f(2, 2, 2));
    ClipFrustumToBoxAndExtrude(kCubeCorners, Vector3f(1, 0, 0), box, points);
    ASSERT_FALSE(points.empty());
    for (const Vector3f& p : points)
    {
        EXPECT_GE(p.z, -1e-6f);
        EXPECT_LE(p.z, 1.0f + 1e-6f);
    }

    // A box wholly outside one of its planes leaves nothing and appends nothing.
    points.assign(3, Vector3f(9, 9, 9));
    ClipFrustumToBoxAndExtrude(kCubeCorners, Vector3f(1, 0, 0), MinMaxAABB(Vector3f(5, 5, 5), Vector3f(6, 6, 6)), points);
    EXPECT_EQ(points.size(), 3u);
}

TEST(PolygonClipping, ExtrudeWithDegenerateDirections)
{
    const MinMaxAABB box(Vector3f(-3, -3, -3), Vector3f(3, 3, 3));
    std::vector<Vector3f> points;
    ClipFrustumToBoxAndExtrude(kCubeCorners, Vector3f(0, 0, 0), box, points);
    ASSERT_EQ(points.size(), 48u);
    for (size_t i = 0; i < points.size(); i += 2)
        EXPECT_EQ(points[i + 1], points[i]);

    points.clear();
    ClipFrustumToBoxAndExtrude(kCubeCorners, Vector3f(1, 1, 0), box, points);
    ASSERT_EQ(points.size(), 48u);
    for (size_t i = 0; i < points.size(); i += 2)
    {
        const Vector3f& v = points[i];
        const Vector3f& exit = points[i + 1];
        EXPECT_EQ(exit.z, v.z);
        EXPECT_NEAR(std::min(exit.x, exit.y), -3.0f, 1e-5f);
    }
}
