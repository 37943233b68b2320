// The 2D queries: segment casts with one hit per collider at its nearest entry, the
// start-in-collider pass, trigger and layer filters, depth ranges, point overlaps by depth and
// the ray intersection that keeps only hits whose plane crossing lies inside the shape.
#include "Tests/Physics2D/Collider2DFixture.h"

#include <limits>
#include <vector>

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int32_t kAllLayers = -1;

std::vector<Collider2D*> CollidersOf(const DynamicArray<RaycastHit2D>& hits)
{
    std::vector<Collider2D*> colliders;
    for (const RaycastHit2D& hit : hits)
        colliders.push_back(hit.m_Collider);
    return colliders;
}
} // namespace

class Physics2DQueryTest : public Collider2DTest
{
protected:
    BoxCollider2D& BoxAt(const Vector3f& position, const Vector2f& size = Vector2f(1.0f, 1.0f))
    {
        return AddBox(*MakeObject(position), size);
    }
    DynamicArray<RaycastHit2D> hits{kMemTempAlloc};
    DynamicArray<Collider2D*> colliders{kMemTempAlloc};
};

TEST_F(Physics2DQueryTest, ASegmentReportsEachColliderOnceAtItsNearestEntry)
{
    // A U open to the top is crossed twice by a segment along y = 0.5; a box lies beyond it.
    PolygonCollider2D& cup = AddPolygon(*MakeObject(Vector3f(0.0f, 0.0f, 0.0f)),
                                        {{{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}});
    ASSERT_GE(cup.GetFixtures().size(), 2u);
    BoxCollider2D& box = BoxAt(Vector3f(6.0f, 1.5f, 0.0f));
    const Vector2f start(-2.0f, 1.5f);
    const Vector2f end(8.0f, 1.5f);
    ASSERT_EQ(manager->RaycastSegment(start, end, kAllLayers, hits, -kInf, kInf), 2);
    EXPECT_EQ(CollidersOf(hits), (std::vector<Collider2D*>{&cup, &box}));
    // The cup is entered at x = 0, a fifth of the way.
    EXPECT_NEAR(hits[0].m_Fraction, 0.2f, 1e-4f);
    EXPECT_NEAR(hits[0].m_Distance, 2.0f, 1e-3f);
    EXPECT_NEAR(hits[0].m_Point.x, 0.0f, 0.02f);
    EXPECT_EQ(hits[0].m_Centroid, hits[0].m_Point);
    EXPECT_NEAR(hits[0].m_Normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hits[1].m_Point.x, 5.5f, 0.02f);

    // An infinite ray reports distances in place of fractions.
    RaycastHit2D first;
    ASSERT_EQ(manager->Raycast(start, Vector2f(2.0f, 0.0f), kAllLayers, &first, 1, kInf, -kInf, kInf), 1);
    EXPECT_EQ(first.m_Collider, &cup);
    EXPECT_NEAR(first.m_Fraction, 2.0f, 1e-2f);
    EXPECT_EQ(manager->Raycast(start, Vector2f(1.0f, 0.0f), kAllLayers, &first, 0, kInf, -kInf, kInf), 0);
}

TEST_F(Physics2DQueryTest, ASegmentStartingInsideAColliderReportsItFirstOnlyWhenAsked)
{
    BoxCollider2D& box = BoxAt(Vector3f(0.0f, 0.0f, 0.0f), Vector2f(2.0f, 2.0f));
    const Vector2f start(0.0f, 0.0f);
    const Vector2f end(0.0f, 4.0f);
    ASSERT_EQ(manager->RaycastSegment(start, end, kAllLayers, hits, -kInf, kInf), 1);
    EXPECT_EQ(hits[0].m_Collider, &box);
    EXPECT_EQ(hits[0].m_Fraction, 0.0f);
    EXPECT_EQ(hits[0].m_Distance, 0.0f);
    EXPECT_EQ(hits[0].m_Point, start);
    EXPECT_NEAR(hits[0].m_Normal.y, -1.0f, 1e-6f);
    // A segment of no length only asks what contains its start.
    ASSERT_EQ(manager->RaycastSegment(start, start, kAllLayers, hits, -kInf, kInf), 1);
    EXPECT_EQ(hits[0].m_Normal, Vector2f(0.0f, 0.0f));

    settings->SetRaycastsStartInColliders(false);
    EXPECT_EQ(manager->RaycastSegment(start, end, kAllLayers, hits, -kInf, kInf), 0);
    EXPECT_EQ(manager->RaycastSegment(start, start, kAllLayers, hits, -kInf, kInf), 0);
}

TEST_F(Physics2DQueryTest, TriggersLayersAndDepthRangesFilterTheColliders)
{
    BoxCollider2D& near = BoxAt(Vector3f(0.0f, 0.0f, 1.0f));
    BoxCollider2D& far = BoxAt(Vector3f(0.0f, 0.0f, 2.0f));
    BoxCollider2D& trigger = BoxAt(Vector3f(0.0f, 0.0f, 5.0f));
    trigger.SetIsTrigger(true);
    trigger.Recreate(true, nullptr);
    BoxCollider2D& layered = BoxAt(Vector3f(0.0f, 0.0f, 3.0f));
    layered.GetGameObject()->SetLayer(9);
    struct Case
    {
        const char* name;
        bool hitTriggers;
        int32_t mask;
        float minDepth;
        float maxDepth;
        std::vector<Collider2D*> expected;
    };
    const Case cases[] = {
        {"everything, by ascending depth", true, kAllLayers, -kInf, kInf, {&near, &far, &layered, &trigger}},
        {"no triggers", false, kAllLayers, -kInf, kInf, {&near, &far, &layered}},
        {"layer 9 masked out", true, ~(1 << 9), -kInf, kInf, {&near, &far, &trigger}},
        {"bounds given the wrong way round are swapped", true, kAllLayers, 2.5f, 0.5f, {&near, &far}},
        {"an infinite bound is open", true, kAllLayers, -kInf, 1.5f, {&near}},
        {"an empty range", true, kAllLayers, 10.0f, 20.0f, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        settings->SetRaycastsHitTriggers(c.hitTriggers);
        manager->OverlapPoint(Vector2f(0.1f, 0.1f), c.mask, colliders, c.minDepth, c.maxDepth);
        EXPECT_EQ(std::vector<Collider2D*>(colliders.begin(), colliders.end()), c.expected);
        // The segment cast sees the same colliders (all at fraction 0 from the start pass).
        manager->RaycastSegment(Vector2f(0.1f, 0.1f), Vector2f(0.1f, 0.3f), c.mask, hits, c.minDepth, c.maxDepth);
        std::vector<Collider2D*> cast = CollidersOf(hits);
        EXPECT_EQ(cast.size(), c.expected.size());
        for (Collider2D* expected : c.expected)
            EXPECT_NE(std::find(cast.begin(), cast.end(), expected), cast.end());
    }
    EXPECT_EQ(manager->OverlapPoint(Vector2f(std::numeric_limits<float>::quiet_NaN(), 0.0f), kAllLayers, colliders,
                                    -kInf, kInf),
              0);
}

TEST_F(Physics2DQueryTest, TheRayIntersectionKeepsHitsWhosePlaneCrossingIsInsideNearestFirst)
{
    BoxCollider2D& front = BoxAt(Vector3f(0.0f, 0.0f, 0.0f), Vector2f(2.0f, 2.0f));
    BoxCollider2D& back = BoxAt(Vector3f(0.0f, 0.0f, 2.0f), Vector2f(2.0f, 2.0f));
    RaycastHit2D hit;
    // Cameras looking straight along z over the two: the nearer plane comes first either way.
    ASSERT_EQ(manager->GetRayIntersection(Vector3f(0.2f, 0.3f, -10.0f), Vector3f(0, 0, 1), kAllLayers, &hit, 1, kInf), 1);
    EXPECT_EQ(hit.m_Collider, &front);
    EXPECT_NEAR(hit.m_Distance, 10.0f, 1e-4f);
    EXPECT_EQ(hit.m_Point, Vector2f(0.2f, 0.3f));
    ASSERT_EQ(manager->GetRayIntersectionAll(Vector3f(0.2f, 0.3f, 10.0f), Vector3f(0, 0, -1), kAllLayers, hits, 100.0f), 2);
    EXPECT_EQ(CollidersOf(hits), (std::vector<Collider2D*>{&back, &front}));
    // A finite length gives fractions of it.
    EXPECT_NEAR(hits[0].m_Fraction, 0.08f, 1e-5f);

    // A slanted ray's shadow crosses both shapes in 2D, but it meets the back plane (z = 2) at
    // x = 2, outside the box.
    const Vector3f slant(1.0f, 0.0f, 1.0f);
    ASSERT_EQ(manager->GetRayIntersectionAll(Vector3f(-3.0f, 0.0f, -3.0f), slant, kAllLayers, hits, kInf), 1);
    EXPECT_EQ(hits[0].m_Collider, &front);
    EXPECT_NEAR(hits[0].m_Point.x, 0.0f, 1e-4f);

    // Rays that do not travel in depth, or start inside nothing with the start pass off, find none.
    EXPECT_EQ(manager->GetRayIntersectionAll(Vector3f(-10.0f, 0.0f, 0.0f), Vector3f(1, 0, 0), kAllLayers, hits, kInf), 0);
    EXPECT_EQ(manager->GetRayIntersectionAll(Vector3f(0.0f, 0.0f, -10.0f), Vector3f(0, 0, 0), kAllLayers, hits, kInf), 0);
    EXPECT_EQ(manager->GetRayIntersection(Vector3f(0.0f, 0.0f, -10.0f), Vector3f(0, 0, 1), kAllLayers, &hit, 0, kInf), 0);
    settings->SetRaycastsStartInColliders(false);
    EXPECT_EQ(manager->GetRayIntersection(Vector3f(0.2f, 0.3f, -10.0f), Vector3f(0, 0, 1), kAllLayers, &hit, 1, kInf), 0);
}

// An edge strip is hit from either side, and as one collider however many of its segments a
// segment crosses.
TEST_F(Physics2DQueryTest, AnEdgeStripIsHitFromBothSidesAsOneCollider)
{
    auto& edge = AddCollider<EdgeCollider2D>(*MakeObject(Vector3f(0.0f, 0.0f, 0.0f)), "EdgeCollider2D");
    // A zigzag: the cast along y = 0.5 crosses all four of its segments.
    const Vector2f zigzag[] = {{-2, 0}, {-1, 1}, {0, 0}, {1, 1}, {2, 0}};
    ASSERT_TRUE(edge.SetPoints(zigzag, 5));
    ASSERT_EQ(edge.GetFixtures().size(), 4u);
    struct Case
    {
        const char* name;
        Vector2f start;
        Vector2f end;
        float fraction;
    };
    const Case cases[] = {
        {"from above", Vector2f(0.5f, 3.0f), Vector2f(0.5f, -3.0f), 2.5f / 6.0f},
        {"from below", Vector2f(0.5f, -3.0f), Vector2f(0.5f, 3.0f), 3.5f / 6.0f},
        {"along the zigzag", Vector2f(-3.0f, 0.5f), Vector2f(3.0f, 0.5f), 1.5f / 6.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(manager->RaycastSegment(c.start, c.end, kAllLayers, hits, -kInf, kInf), 1);
        EXPECT_EQ(hits[0].m_Collider, &edge);
        EXPECT_NEAR(hits[0].m_Fraction, c.fraction, 0.01f);
    }
}

// More colliders than a query's temporaries hold on the stack: all of them, nearest first.
TEST_F(Physics2DQueryTest, ARayThroughAStackOfTwentyFindsThemAllByDepth)
{
    std::vector<Collider2D*> stack;
    for (int i = 19; i >= 0; --i)
        stack.insert(stack.begin(), &BoxAt(Vector3f(0.0f, 0.0f, static_cast<float>(i))));
    ASSERT_EQ(manager->GetRayIntersectionAll(Vector3f(0.1f, 0.1f, -5.0f), Vector3f(0, 0, 1), kAllLayers, hits, kInf), 20);
    EXPECT_EQ(CollidersOf(hits), stack);
    RaycastHit2D firstTwo[2];
    ASSERT_EQ(manager->GetRayIntersection(Vector3f(0.1f, 0.1f, 30.0f), Vector3f(0, 0, -1), kAllLayers, firstTwo, 2, kInf), 2);
    EXPECT_EQ(firstTwo[0].m_Collider, stack[19]);
    EXPECT_EQ(firstTwo[1].m_Collider, stack[18]);
}
