#include "Runtime/Foundation/Geometry/Intersection.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The six planes of the box [-1, 1]^3, facing inwards.
std::vector<Plane> CubePlanes()
{
    return {Plane(1, 0, 0, 1), Plane(-1, 0, 0, 1), Plane(0, 1, 0, 1), Plane(0, -1, 0, 1), Plane(0, 0, 1, 1), Plane(0, 0, -1, 1)};
}
}

TEST(Intersection, AABBInsidePlanes)
{
    const std::vector<Plane> planes = CubePlanes();
    struct Case
    {
        AABB box;
        bool inside;
    };
    const Case cases[] = {
        {AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)), true},
        {AABB(Vector3f(1.5f, 0, 0), Vector3f(1, 1, 1)), true},       // straddles a plane
        {AABB(Vector3f(2, 0, 0), Vector3f(1, 1, 1)), true},          // touches from outside: sum exactly 0
        {AABB(Vector3f(2.01f, 0, 0), Vector3f(1, 1, 1)), false},
        {AABB(Vector3f(0, 0, -5), Vector3f(1, 1, 1)), false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(AABBInsidePlanes(c.box, planes.data(), 6), c.inside) << c.box.m_Center.x << " " << c.box.m_Center.z;
        EXPECT_EQ(AABBInsideFrustum(c.box, planes.data()), c.inside);
        EXPECT_EQ(TestPlanesAABB(planes.data(), 6, c.box), c.inside);
    }
    EXPECT_TRUE(AABBInsidePlanes(AABB(Vector3f(100, 0, 0), Vector3f(1, 1, 1)), planes.data(), 0));
}

TEST(Intersection, PlaneMasks)
{
    const std::vector<Plane> planes = CubePlanes();
    const AABB behindPlane4(Vector3f(0, 0, -5), Vector3f(1, 1, 1));
    EXPECT_FALSE(AABBInsidePlanesMask(behindPlane4, planes.data(), 0x10));
    EXPECT_TRUE(AABBInsidePlanesMask(behindPlane4, planes.data(), 0x2F));
    EXPECT_TRUE(AABBInsidePlanesMask(behindPlane4, planes.data(), 0));
    // Three planes test planes 0 to 2 only.
    EXPECT_TRUE(TestPlanesAABB(planes.data(), 3, behindPlane4));
    EXPECT_FALSE(TestPlanesAABB(planes.data(), 5, behindPlane4));
}

TEST(Intersection, TestPlanesAABBTestsAtMostThirtyTwoPlanes)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    std::vector<Plane> planes(40, Plane(1, 0, 0, 10));
    planes[35] = Plane(1, 0, 0, -10); // rejects the box, but lies beyond plane 31
    EXPECT_TRUE(TestPlanesAABB(planes.data(), 40, box));
    planes[31] = Plane(1, 0, 0, -10);
    EXPECT_FALSE(TestPlanesAABB(planes.data(), 40, box));
    EXPECT_FALSE(AABBInsidePlanesMask(box, planes.data(), 0x80000000u));
}

TEST(Intersection, PointOutsidePlanesDistance)
{
    const Plane planes[3] = {Plane(1, 0, 0, -3), Plane(0, 1, 0, -1), Plane(0, 0, 1, 5)};
    EXPECT_FLOAT_EQ(PointOutsidePlanesDistance(Vector3f(0, 0, 0), planes, 3), 1.0f);
    EXPECT_EQ(PointOutsidePlanesDistance(Vector3f(5, 5, 0), planes, 3), 0.0f);
    EXPECT_EQ(PointOutsidePlanesDistance(Vector3f(0, 0, 0), planes, 0), 0.0f);
    EXPECT_EQ(PointOutsidePlanesDistance(Vector3f(0, 0, 0), planes, -2), 0.0f);
}

TEST(Intersection, RayAABB)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    float enter = 0.0f, exit = 0.0f;

    ASSERT_TRUE(IntersectRayAABB(Ray(Vector3f(0, 0, 0), Vector3f(1, 0.5f, 0.2f)), box, enter, exit));
    EXPECT_LT(enter, 0.0f);
    EXPECT_GT(exit, 0.0f);

    EXPECT_FALSE(IntersectRayAABB(Ray(Vector3f(5, 0, 0), Vector3f(1, 0, 0)), box, enter, exit));

    // Along an axis, two direction components zero.
    ASSERT_TRUE(IntersectRayAABB(Ray(Vector3f(-5, 0.5f, 0.5f), Vector3f(2, 0, 0)), box, enter, exit));
    EXPECT_FLOAT_EQ(enter, 2.0f);
    EXPECT_FLOAT_EQ(exit, 3.0f);
    EXPECT_FALSE(IntersectRayAABB(Ray(Vector3f(-5, 1.5f, 0.5f), Vector3f(2, 0, 0)), box, enter, exit));

    // On a slab boundary with a zero component the undefined slab distance changes nothing.
    ASSERT_TRUE(IntersectRayAABB(Ray(Vector3f(-5, 1.0f, 0.0f), Vector3f(1, 0, 0)), box, enter));
    EXPECT_FLOAT_EQ(enter, 4.0f);

    ASSERT_TRUE(IntersectRayAABB(Ray(Vector3f(3, 3, 3), Vector3f(-1, -1, -1)), box, enter));
    EXPECT_FLOAT_EQ(enter, 2.0f);
}

TEST(Intersection, RayAndSegmentPlane)
{
    const Plane plane(0, 1, 0, -2); // y = 2
    float t = -1.0f;
    ASSERT_TRUE(IntersectRayPlane(Ray(Vector3f(0, 0, 0), Vector3f(0, 4, 0)), plane, t));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0, 0, 0), Vector3f(1, 0, 0)), plane, t));
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0, 2, 0), Vector3f(0, 1, 0)), plane, t)); // t = 0
    EXPECT_EQ(t, 0.0f);
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0, 3, 0), Vector3f(0, 1, 0)), plane, t)); // behind
    EXPECT_FLOAT_EQ(t, -1.0f);

    Vector3f point;
    ASSERT_TRUE(IntersectSegmentPlane(Vector3f(1, 2, 3), Vector3f(1, 5, 3), plane, point));
    EXPECT_EQ(point, Vector3f(1, 2, 3));
    ASSERT_TRUE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(0, 2, 4), plane, point));
    EXPECT_EQ(point, Vector3f(0, 2, 4));
    ASSERT_TRUE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(0, 4, 4), plane, point));
    EXPECT_EQ(point, Vector3f(0, 2, 2));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(0, 1, 0), plane, point));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(5, 0, 0), plane, point));
}

TEST(Intersection, RayTriangle)
{
    const Vector3f a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    float t = -1.0f;
    ASSERT_TRUE(IntersectRayTriangle(Ray(Vector3f(0.25f, 0.25f, 2), Vector3f(0, 0, -1)), a, b, c, t));
    EXPECT_FLOAT_EQ(t, 2.0f);
    EXPECT_TRUE(IntersectRayTriangle(Ray(Vector3f(1, 0, 1), Vector3f(0, 0, -1)), a, b, c));       // through a corner
    EXPECT_TRUE(IntersectRayTriangle(Ray(Vector3f(0.5f, 0.5f, 1), Vector3f(0, 0, -1)), a, b, c)); // on an edge
    EXPECT_FALSE(IntersectRayTriangle(Ray(Vector3f(0.6f, 0.6f, 1), Vector3f(0, 0, -1)), a, b, c));
    EXPECT_FALSE(IntersectRayTriangle(Ray(Vector3f(0.2f, 0.2f, 1), Vector3f(1, 0, 0)), a, b, c)); // parallel
    EXPECT_FALSE(IntersectRayTriangle(Ray(Vector3f(0.2f, 0.2f, 1), Vector3f(0, 0, 1)), a, b, c));  // behind
    ASSERT_TRUE(IntersectRayTriangle(Ray(Vector3f(0.2f, 0.2f, 0), Vector3f(0, 0, 1)), a, b, c, t)); // t = 0
    EXPECT_EQ(t, 0.0f);

    EXPECT_FLOAT_EQ(TriangleArea(a, b, c), 0.5f);
    EXPECT_FLOAT_EQ(TriangleArea(Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(5, 0, 3)), 3.0f);
}
