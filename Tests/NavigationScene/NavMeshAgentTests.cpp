// Agents on a flat square: the member parameters they hand the crowd, destinations, the frame's
// steps with and without time, the heading's short way round, and teleports.
#include "Tests/NavigationScene/NavigationSceneFixture.h"

#include "Tests/Support/ConsoleCapture.h"

#include <cmath>

namespace
{
constexpr float kDegrees = 3.14159265358979f / 180.0f;

class NavMeshAgentTest : public NavigationSceneTest
{
public:
    void SetUp() override { Load(MakeMesh(FlatSquareSet())); }

    // Steps of 0.1 s until the agent's member moves (its path was found), at most 20.
    void StepUntilMoving(NavMeshAgent& agent)
    {
        for (int i = 0; i < 20 && Member(agent).velocity[0] == 0.0f && Member(agent).velocity[2] == 0.0f; ++i)
            Manager().Step(0.1f);
    }
};
} // namespace

TEST_F(NavMeshAgentTest, MemberParametersFollowTheFieldsAndTheWorldScale)
{
    const struct
    {
        const char* name;
        Vector3f scale;
        int32_t priority;
        int32_t avoidanceType;
        float radius;
        float height;
        int32_t storedPriority;
        int32_t crowdPriority;
        uint8_t flags;
    } cases[] = {
        {"scaled (4, 1, 2)", Vector3f(4.0f, 1.0f, 2.0f), 50, 4, 2.0f, 2.0f, 50, 49, 7},
        {"scaled (2, 1, 3)", Vector3f(2.0f, 1.0f, 3.0f), 50, 4, 1.5f, 2.0f, 50, 49, 7},
        {"mirrored and tall", Vector3f(-3.0f, 2.0f, 1.0f), 50, 4, 1.5f, 4.0f, 50, 49, 7},
        {"priority 150", Vector3f(1.0f, 1.0f, 1.0f), 150, 4, 0.5f, 2.0f, 99, 0, 7},
        {"no avoidance", Vector3f(1.0f, 1.0f, 1.0f), 0, 0, 0.5f, 2.0f, 0, 99, 6},
    };
    for (const auto& c : cases)
    {
        NavMeshAgent& agent = MakeAgent(Vector3f(4.0f, 0.0f, 4.0f), c.scale);
        agent.SetAvoidancePriority(c.priority);
        agent.SetObstacleAvoidanceType(c.avoidanceType);
        ASSERT_TRUE(agent.IsInCrowd()) << c.name;
        const dtCrowdMemberParams& params = Member(agent).params;
        EXPECT_FLOAT_EQ(params.radius, c.radius) << c.name;
        EXPECT_FLOAT_EQ(params.height, c.height) << c.name;
        EXPECT_EQ(agent.GetAvoidancePriority(), c.storedPriority) << c.name;
        EXPECT_EQ(params.priority, c.crowdPriority) << c.name;
        EXPECT_EQ(params.updateFlags, c.flags) << c.name;
        EXPECT_EQ(params.avoidanceQuality, c.avoidanceType) << c.name;
    }
}

TEST_F(NavMeshAgentTest, AnAgentWalksToItsDestinationAndStopsWithinItsStoppingDistance)
{
    NavMeshAgent& agent = MakeAgent(Vector3f(2.0f, 1.0f, 2.0f));
    agent.SetBaseOffset(1.0f);
    agent.SetStoppingDistance(0.5f);
    ASSERT_TRUE(agent.SetDestination(Vector3f(13.0f, 0.0f, 11.0f)));
    for (int i = 0; i < 100; ++i)
        Manager().Step(0.1f);
    const Vector3f at = TransformOf(agent).GetPosition();
    EXPECT_LT(std::hypot(at.x - 13.0f, at.z - 11.0f), 0.6f);
    // The transform's origin stays its base offset above the member's feet.
    EXPECT_NEAR(at.y - MemberPosition(agent).y, 1.0f, 1e-4f);
    EXPECT_LT(agent.GetRemainingDistance(), 0.5f);
}

TEST_F(NavMeshAgentTest, AFrameWithoutTimeMovesNothing)
{
    NavMeshAgent& agent = MakeAgent(Vector3f(2.0f, 0.0f, 2.0f));
    ASSERT_TRUE(agent.SetDestination(Vector3f(13.0f, 0.0f, 11.0f)));
    StepUntilMoving(agent);
    const Vector3f transform = TransformOf(agent).GetPosition();
    const Vector3f member = MemberPosition(agent);
    for (int i = 0; i < 5; ++i)
        Manager().Step(0.0f);
    EXPECT_EQ(TransformOf(agent).GetPosition(), transform);
    EXPECT_EQ(MemberPosition(agent), member);
}

TEST_F(NavMeshAgentTest, AHeadingFrom170ToMinus170DegreesTurnsTheShortWay)
{
    NavMeshAgent& agent = MakeAgent(Vector3f(8.0f, 0.0f, 14.0f));
    TransformOf(agent).SetRotation(Quaternionf(0.0f, std::sin(85.0f * kDegrees), 0.0f, std::cos(85.0f * kDegrees)));
    // Straight ahead along -170 degrees (0 along +z, growing toward +x).
    ASSERT_TRUE(agent.SetDestination(
        Vector3f(8.0f + 10.0f * std::sin(-170.0f * kDegrees), 0.0f, 14.0f + 10.0f * std::cos(-170.0f * kDegrees))));
    StepUntilMoving(agent);
    const float yaw = agent.GetCachedYaw();
    // Up from 170 toward 190 (= -170), never down through 0.
    EXPECT_GT(yaw, 170.0f * kDegrees + 1e-3f);
    EXPECT_LE(yaw, 190.0f * kDegrees + 1e-4f);
    for (int i = 0; i < 20; ++i)
        Manager().Step(0.1f);
    const float settled = std::fmod(agent.GetCachedYaw() + 4.0f * 360.0f * kDegrees, 360.0f * kDegrees);
    EXPECT_NEAR(settled, 190.0f * kDegrees, 2.0f * kDegrees);
}

TEST_F(NavMeshAgentTest, MovingTheTransformTeleportsTheMemberButTheWriteBackDoesNot)
{
    NavMeshAgent& agent = MakeAgent(Vector3f(2.0f, 0.0f, 2.0f));
    ASSERT_TRUE(agent.SetDestination(Vector3f(13.0f, 0.0f, 2.0f)));
    StepUntilMoving(agent);
    Manager().Step(0.1f);
    // The write-back moved the transform onto the member, which keeps its speed: no warp.
    EXPECT_EQ(TransformOf(agent).GetPosition(), MemberPosition(agent));
    EXPECT_GT(Member(agent).velocity[0], 0.5f);

    TransformOf(agent).SetPosition(Vector3f(6.0f, 0.0f, 12.0f));
    EXPECT_NEAR(MemberPosition(agent).x, 6.0f, 1e-5f);
    EXPECT_NEAR(MemberPosition(agent).z, 12.0f, 1e-5f);
}

TEST_F(NavMeshAgentTest, ASecondDestinationOnTheSamePolygonOnlyMovesTheTarget)
{
    // Every path search leaves a snapshot of its tree for its member: a new one means a search.
    Manager().GetCrowd()->setSearchSnapshots(true);
    NavMeshAgent& agent = MakeAgent(Vector3f(2.0f, 0.0f, 2.0f));
    ASSERT_TRUE(agent.SetDestination(Vector3f(13.0f, 0.0f, 13.0f)));
    Manager().Step(0.1f);
    ASSERT_EQ(Manager().GetCrowd()->searchSnapshotCount(), 1);
    const dtSearchSnapshot* searched = Manager().GetCrowd()->searchSnapshot(0);
    const PolyRef target = agent.GetTargetPolyRef();

    ASSERT_TRUE(agent.SetDestination(Vector3f(13.5f, 0.0f, 12.5f)));
    EXPECT_EQ(agent.GetTargetPolyRef(), target);
    Manager().Step(0.1f);
    EXPECT_EQ(Manager().GetCrowd()->searchSnapshot(0), searched);
    const dtCorridor& corridor = Member(agent).corridor;
    EXPECT_EQ(corridor.path()[corridor.pathCount() - 1], target);
    EXPECT_FLOAT_EQ(corridor.target()[0], 13.5f);
    EXPECT_FLOAT_EQ(corridor.target()[2], 12.5f);

    // Another polygon is searched for.
    ASSERT_TRUE(agent.SetDestination(Vector3f(3.0f, 0.0f, 13.0f)));
    EXPECT_NE(agent.GetTargetPolyRef(), target);
    Manager().Step(0.1f);
    EXPECT_NE(Manager().GetCrowd()->searchSnapshot(0), searched);
}

TEST_F(NavMeshAgentTest, CallsOnAnAgentOffTheCrowdAndDestinationsOffTheMeshFail)
{
    NavMeshAgent& far = MakeAgent(Vector3f(100.0f, 0.0f, 100.0f));
    {
        ConsoleCapture console;
        EXPECT_FALSE(far.SetDestination(Vector3f(4.0f, 0.0f, 4.0f)));
        EXPECT_EQ(far.GetRemainingDistance(), std::numeric_limits<float>::infinity());
        EXPECT_TRUE(console.Contains("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh."));
        EXPECT_TRUE(console.Contains("\"GetRemainingDistance\" can only be called on an active agent that has been placed on a NavMesh."));
    }
    NavMeshAgent& agent = MakeAgent(Vector3f(2.0f, 0.0f, 2.0f));
    ASSERT_TRUE(agent.SetDestination(Vector3f(13.0f, 0.0f, 13.0f)));
    const PolyRef target = agent.GetTargetPolyRef();
    EXPECT_FALSE(agent.SetDestination(Vector3f(60.0f, 0.0f, 60.0f)));
    EXPECT_EQ(agent.GetTargetPolyRef(), target);
}

TEST_F(NavMeshAgentTest, RemovingTheFirstOfThreeAgentsMovesTheLastIntoItsPlace)
{
    NavMeshAgent& first = MakeAgent(Vector3f(2.0f, 0.0f, 2.0f));
    NavMeshAgent& second = MakeAgent(Vector3f(4.0f, 0.0f, 2.0f));
    NavMeshAgent& third = MakeAgent(Vector3f(6.0f, 0.0f, 2.0f));
    const int32_t firstIndex = first.ManagerIndex();
    first.SetEnabled(false);
    EXPECT_EQ(first.ManagerIndex(), -1);
    EXPECT_FALSE(first.IsInCrowd());
    EXPECT_EQ(third.ManagerIndex(), firstIndex);
    EXPECT_EQ(Manager().GetAgent(static_cast<size_t>(firstIndex)), &third);
    EXPECT_NE(second.ManagerIndex(), -1);
}
