#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Geometry/Intersection.h"
#include "Runtime/Foundation/Geometry/MinMaxAABB.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"

#include <gtest/gtest.h>

TEST(AABB, ContainsAndDistanceIncludeTheSurface)
{
    const AABB box(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
    EXPECT_TRUE(AABBContains(box, Vector3f(2, 2, 3)));
    EXPECT_TRUE(AABBContains(box, Vector3f(0, 1, 4)));
    EXPECT_FALSE(AABBContains(box, Vector3f(2.001f, 2, 3)));
    EXPECT_EQ(AABBSqrDistance(Vector3f(2, 2, 3), box), 0.0f);
    EXPECT_EQ(AABBSqrDistance(Vector3f(1, 2, 3), box), 0.0f);
    EXPECT_FLOAT_EQ(AABBSqrDistance(Vector3f(4, 0, 3), box), 4.0f + 1.0f);
    EXPECT_FLOAT_EQ(AABBSqrDistance(Vector3f(-1, 2, 6), box), 1.0f + 4.0f);
}

TEST(AABB, Encapsulate)
{
    AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    AABBEncapsulate(box, Vector3f(0.5f, -0.5f, 0.25f));
    EXPECT_TRUE(CompareApproximately(box.m_Center, Vector3f::zero));
    EXPECT_TRUE(CompareApproximately(box.m_Extent, Vector3f::one));

    AABBEncapsulate(box, Vector3f(3, 0, -2));
    EXPECT_TRUE(CompareApproximately(box.GetMin(), Vector3f(-1, -1, -2)));
    EXPECT_TRUE(CompareApproximately(box.GetMax(), Vector3f(3, 1, 1)));
}

TEST(MinMaxAABB, UnionIgnoresEmptyBoxes)
{
    const MinMaxAABB empty;
    const MinMaxAABB b(Vector3f(-1, 0, 2), Vector3f(1, 3, 4));
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(b.IsEmpty());

    MinMaxAABB u = MinMaxBoxUnion(empty, b);
    EXPECT_EQ(u.m_Min, b.m_Min);
    EXPECT_EQ(u.m_Max, b.m_Max);
    u = MinMaxBoxUnion(b, empty);
    EXPECT_EQ(u.m_Min, b.m_Min);
    EXPECT_TRUE(MinMaxBoxUnion(empty, empty).IsEmpty());

    // A min of all +infinity is empty whatever the max says.
    const MinMaxAABB halfEmpty(Vector3f(kInfinity, kInfinity, kInfinity), Vector3f(10, 10, 10));
    EXPECT_TRUE(halfEmpty.IsEmpty());
    u = MinMaxBoxUnion(halfEmpty, b);
    EXPECT_EQ(u.m_Max, b.m_Max);

    const MinMaxAABB c(Vector3f(0, -2, 0), Vector3f(5, 1, 3));
    u = MinMaxBoxUnion(b, c);
    EXPECT_EQ(u.m_Min, Vector3f(-1, -2, 0));
    EXPECT_EQ(u.m_Max, Vector3f(5, 3, 4));
}

TEST(AABB, CornerOrders)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 2, 3));
    Vector3f corners[8];
    AABBGetCorners(box, corners);
    const Vector3f expected[8] = {{-1, -2, -3}, {1, -2, -3}, {-1, 2, -3}, {1, 2, -3}, {-1, -2, 3}, {1, -2, 3}, {-1, 2, 3}, {1, 2, 3}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners[i], expected[i]) << i;

    MinMaxAABBGetCorners(MinMaxAABB(box), corners);
    const Vector3f expectedMinMax[8] = {{-1, -2, -3}, {1, -2, -3}, {1, 2, -3}, {-1, 2, -3}, {-1, -2, 3}, {1, -2, 3}, {1, 2, 3}, {-1, 2, 3}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners[i], expectedMinMax[i]) << i;
}

TEST(AABB, Transforms)
{
    const AABB box(Vector3f(1, -1, 2), Vector3f(0.5f, 1, 2));
    const Quaternionf rotation = Normalize(Quaternionf(0.3f, -0.1f, 0.4f, 0.85f));
    const Vector3f translation(3, 4, -5);
    Matrix4x4f m;
    m.SetTR(translation, rotation);

    const AABB byExtent = TransformAABB(box, m);
    const AABB byCorners = TransformAABBByCorners(box, m);
    const AABB byRotTrans = TransformAABBRotTrans(box, translation, rotation);
    EXPECT_TRUE(CompareApproximately(byExtent.m_Center, byCorners.m_Center, 1e-5f));
    EXPECT_TRUE(CompareApproximately(byExtent.m_Extent, byCorners.m_Extent, 1e-5f));
    EXPECT_TRUE(CompareApproximately(byExtent.m_Center, byRotTrans.m_Center, 1e-5f));
    EXPECT_TRUE(CompareApproximately(byExtent.m_Extent, byRotTrans.m_Extent, 1e-5f));

    // Undoing the transform brings the center back; the box only grows.
    const AABB back = InverseTransformAABBRotTrans(byRotTrans, translation, rotation);
    EXPECT_TRUE(CompareApproximately(back.m_Center, box.m_Center, 1e-5f));
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(back.m_Extent[i], box.m_Extent[i] - 1e-5f);

    // A pure scale and translation is exact.
    Matrix4x4f scale;
    scale.SetTRS(Vector3f(1, 0, 0), Quaternionf(), Vector3f(2, -3, 1));
    const AABB scaled = TransformAABB(box, scale);
    EXPECT_EQ(scaled.m_Center, Vector3f(3, 3, 2));
    EXPECT_EQ(scaled.m_Extent, Vector3f(1, 3, 2));
}

TEST(AABB, OverlapAndStrictOverlap)
{
    const AABB a(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    struct Case
    {
        AABB b;
        bool overlap;
        bool strict;
    };
    const Case cases[] = {
        {AABB(Vector3f(2, 0, 0), Vector3f(1, 1, 1)), true, false},      // face to face
        {AABB(Vector3f(1.5f, 0.5f, 0), Vector3f(1, 1, 1)), true, true}, // overlapping
        {AABB(Vector3f(0, 2.01f, 0), Vector3f(1, 1, 1)), false, false}, // apart on y only
        {AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), true, true},       // a point inside
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(AABBOverlap(a, c.b), c.overlap);
        EXPECT_EQ(AABBOverlap(c.b, a), c.overlap);
        EXPECT_EQ(AABBOverlapStrict(a, c.b), c.strict);
    }
}

TEST(AABB, SphereOverlapIsStrict)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(SphereOverlapsAABB(box, Sphere(Vector3f(3, 0, 0), 2.0f)));
    EXPECT_TRUE(SphereOverlapsAABB(box, Sphere(Vector3f(3, 0, 0), 2.001f)));
    EXPECT_TRUE(SphereOverlapsAABB(box, Sphere(Vector3f(0, 0, 0), 0.1f)));
    EXPECT_FALSE(SphereOverlapsAABB(box, Sphere(Vector3f(2, 2, 0), 1.4f)));
}
