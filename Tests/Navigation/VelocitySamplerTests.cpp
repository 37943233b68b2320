// Local steering: the adaptive velocity sampler's pattern, scoring and limits, and the wall
// boundary's nearest segments.

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Crowd/dtVelocitySampler.h"
#include "Modules/Navigation/Crowd/dtWallBoundary.h"
#include "Tests/Navigation/NavTestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float kMaxSpeed = 2.0f;
constexpr float kRadius = 0.5f;
const float kOrigin[3] = {0.0f, 0.0f, 0.0f};
const float kStill[3] = {0.0f, 0.0f, 0.0f};

struct Sample
{
    float velocity[3];
    int scored;
};

Sample SampleFor(dtVelocitySampler& sampler, const float* desired, const dtVelocitySamplerParams& params,
                 const float* position = kOrigin, const float* velocity = kStill)
{
    Sample sample{};
    sample.scored = sampler.sampleAdaptive(position, velocity, desired, sample.velocity, params, kRadius, kMaxSpeed);
    return sample;
}

dtVelocitySamplerParams Pattern(int divisions, int rings, int depth)
{
    dtVelocitySamplerParams params = DefaultVelocitySamplerParams();
    params.divisions = static_cast<uint8_t>(divisions);
    params.rings = static_cast<uint8_t>(rings);
    params.depth = static_cast<uint8_t>(depth);
    return params;
}

// The offset from centre is zero or `radius` along the desired heading turned by a multiple of 90 degrees.
bool OnFourPointPattern(const float* velocity, const float* centre, float radius)
{
    const float dx = velocity[0] - centre[0], dz = velocity[2] - centre[2];
    if (std::fabs(dx) < 1e-5f && std::fabs(dz) < 1e-5f)
        return true;
    const float length = std::sqrt(dx * dx + dz * dz);
    const bool onAxis = std::fabs(dx) < 1e-5f || std::fabs(dz) < 1e-5f;
    return onAxis && std::fabs(length - radius) < 1e-5f;
}
} // namespace

TEST(VelocitySampler, WithNothingAroundTheDesiredVelocityStands)
{
    dtVelocitySampler sampler;
    sampler.reset();
    const float desired[3] = {1.3f, 0.2f, -0.7f};
    const Sample sample = SampleFor(sampler, desired, DefaultVelocitySamplerParams());
    EXPECT_EQ(sample.scored, 0);
    EXPECT_EQ(sample.velocity[0], desired[0]);
    EXPECT_EQ(sample.velocity[1], desired[1]);
    EXPECT_EQ(sample.velocity[2], desired[2]);

    // Without speed there is nothing to choose from.
    const float far[3] = {5.0f, 0.0f, 0.0f};
    sampler.addCircle(far, kStill, kStill, 0.5f, 0.5f);
    Sample still{};
    EXPECT_EQ(sampler.sampleAdaptive(kOrigin, kStill, desired, still.velocity, DefaultVelocitySamplerParams(), kRadius,
                                     0.000001f),
              0);
    EXPECT_EQ(still.velocity[0], 0.0f);
    EXPECT_EQ(still.velocity[2], 0.0f);
    EXPECT_EQ(SampleFor(sampler, desired, DefaultVelocitySamplerParams()).scored, 66) << "22 pattern points, 3 levels";
}

TEST(VelocitySampler, TheFirstLevelCentresOnTheBiasAndEachLevelHalvesTheRadius)
{
    dtVelocitySampler sampler;
    sampler.reset();
    // A member straight ahead, coming closer: going straight on is a poor choice.
    const float ahead[3] = {1.5f, 0.0f, 0.0f};
    const float towards[3] = {-1.0f, 0.0f, 0.0f};
    sampler.addCircle(ahead, towards, towards, 0.5f, 0.5f);
    const float desired[3] = {kMaxSpeed, 0.0f, 0.0f};
    const float firstCentre[3] = {0.7f * kMaxSpeed, 0.0f, 0.0f};

    const Sample one = SampleFor(sampler, desired, Pattern(4, 1, 1));
    EXPECT_EQ(one.scored, 5) << "the centre and four points";
    EXPECT_TRUE(OnFourPointPattern(one.velocity, firstCentre, 0.3f * kMaxSpeed))
        << one.velocity[0] << ", " << one.velocity[2];
    EXPECT_NEAR(std::sqrt(NavDist2DSqr(one.velocity, firstCentre)), 0.3f * kMaxSpeed, 1e-5f)
        << "straight on at full speed is not the best";

    const Sample two = SampleFor(sampler, desired, Pattern(4, 1, 2));
    EXPECT_EQ(two.scored, 10);
    EXPECT_TRUE(OnFourPointPattern(two.velocity, one.velocity, 0.15f * kMaxSpeed))
        << two.velocity[0] << ", " << two.velocity[2];
}

TEST(VelocitySampler, AMemberTouchingAWallIsNeverSentIntoIt)
{
    // The wall runs along x just beside the member; +z goes into it.
    const float start[3] = {-5.0f, 0.0f, 0.0f}, end[3] = {5.0f, 0.0f, 0.0f};
    const float position[3] = {0.0f, 0.0f, -0.005f};
    for (float degrees : {0.0f, 180.0f, -30.0f, -150.0f, 10.0f, -90.0f})
    {
        dtVelocitySampler sampler;
        sampler.reset();
        sampler.addSegment(start, end);
        const float radians = degrees * 3.14159265f / 180.0f;
        const float desired[3] = {kMaxSpeed * std::cos(radians), 0.0f, kMaxSpeed * std::sin(radians)};
        const Sample sample = SampleFor(sampler, desired, DefaultVelocitySamplerParams(), position);
        EXPECT_LT(sample.velocity[2], 0.0f) << degrees << " degrees: along the wall counts as into it";
    }
}

TEST(VelocitySampler, ANinthCircleOrSegmentChangesNothing)
{
    const float desired[3] = {kMaxSpeed, 0.0f, 0.0f};
    dtVelocitySampler eight, nine;
    eight.reset();
    nine.reset();
    for (int i = 0; i < 8; ++i)
    {
        const float circle[3] = {3.0f + i, 0.0f, 2.0f};
        const float segmentStart[3] = {-4.0f, 0.0f, 3.0f + i}, segmentEnd[3] = {4.0f, 0.0f, 3.0f + i};
        for (dtVelocitySampler* sampler : {&eight, &nine})
        {
            sampler->addCircle(circle, kStill, kStill, 0.5f, 0.5f);
            sampler->addSegment(segmentStart, segmentEnd);
        }
    }
    // Right in the way: were they counted, the answer would change.
    const float blocking[3] = {1.0f, 0.0f, 0.0f};
    const float wallStart[3] = {1.0f, 0.0f, -4.0f}, wallEnd[3] = {1.0f, 0.0f, 4.0f};
    nine.addCircle(blocking, kStill, kStill, 0.5f, 1.0f);
    nine.addSegment(wallStart, wallEnd);
    EXPECT_EQ(nine.circleCount(), 8);
    EXPECT_EQ(nine.segmentCount(), 8);
    const Sample a = SampleFor(eight, desired, DefaultVelocitySamplerParams());
    const Sample b = SampleFor(nine, desired, DefaultVelocitySamplerParams());
    EXPECT_EQ(a.velocity[0], b.velocity[0]);
    EXPECT_EQ(a.velocity[2], b.velocity[2]);
}

TEST(WallBoundary, KeepsTheEightNearestSegmentsInOrder)
{
    dtWallBoundary boundary;
    EXPECT_EQ(boundary.segmentCount(), 0);
    EXPECT_EQ(boundary.centre()[0], kNavFloatMax);
    const float distances[] = {5.0f, 1.0f, 9.0f, 3.0f, 7.0f, 2.0f, 8.0f, 4.0f, 6.0f, 0.5f, 10.0f};
    for (float distance : distances)
    {
        const float segment[6] = {distance, 0.0f, 0.0f, distance, 0.0f, 1.0f};
        boundary.addSegment(distance, segment);
    }
    ASSERT_EQ(boundary.segmentCount(), 8);
    const float expected[] = {0.5f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(boundary.segment(i).distSqr, expected[i]);
        EXPECT_EQ(boundary.segment(i).start[0], expected[i]) << "the segment moves with its distance";
    }
    boundary.reset();
    EXPECT_EQ(boundary.segmentCount(), 0);
}

TEST(WallBoundary, CollectsWallsInRangeAndPortalsToPolygonsTheMemberMayNotUse)
{
    // A corridor of cells along z = 0..2 with area 3 in cell (2, 0); everything else blocked.
    navtest::MeshPtr mesh = navtest::GridMesh(1, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2},
                                                     {0, 3}, {1, 3}, {2, 3}, {3, 3}},
                                             [](int32_t x, int32_t) { return x == 2 ? 3 : 0; });
    navtest::QueryPtr query(dtNavMeshQuery::create(mesh.get(), 0));
    const float position[3] = {3.0f, 0.0f, 1.0f};
    const PolyRef cell = navtest::NearestPoly(*query, 3.0f, 0.0f, 1.0f);
    dtWallBoundary boundary;
    boundary.update(cell, position, 1.5f, *query, dtQueryFilter());
    EXPECT_EQ(boundary.centre()[0], 3.0f);
    // Within 1.5: the two long sides of cells 0..2 (z = 0 and z = 2).
    ASSERT_GT(boundary.segmentCount(), 0);
    for (int i = 0; i < boundary.segmentCount(); ++i)
    {
        const dtWallSegment& segment = boundary.segment(i);
        EXPECT_EQ(segment.start[2], segment.end[2]) << "walls along x only, the portals are no walls";
        EXPECT_LE(segment.distSqr, 1.5f * 1.5f);
    }
    const int open = boundary.segmentCount();

    dtQueryFilter noArea3;
    noArea3.includeMask = ~(1u << 3);
    boundary.update(cell, position, 1.5f, *query, noArea3);
    bool portalIsWall = false;
    for (int i = 0; i < boundary.segmentCount(); ++i)
        portalIsWall = portalIsWall || (boundary.segment(i).start[0] == 4.0f && boundary.segment(i).end[0] == 4.0f);
    EXPECT_TRUE(portalIsWall) << "the way into cell (2, 0) is closed to this filter";
    EXPECT_LE(boundary.segmentCount(), open + 1);

    boundary.update(0, position, 1.5f, *query, dtQueryFilter());
    EXPECT_EQ(boundary.segmentCount(), 0);
    EXPECT_EQ(boundary.centre()[0], kNavFloatMax);
}
