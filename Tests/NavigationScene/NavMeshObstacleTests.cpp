// Obstacle components on a flat 16 x 16 metre square of 2 x 2 tiles (cells of 2 metres, agents of
// radius 0.5): crowd obstacles, carving that does not depend on the obstacles' order, tiles left
// alone by boxes that only touch them, move thresholds, switching carving off, agents going round
// a hole, and a member crossing a link whose tile is carved under it.
#include "Tests/NavigationScene/NavigationSceneFixture.h"

#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Objects/MessageDefinition.h"

#include <cmath>
#include <vector>

namespace
{
constexpr int32_t kBakedPolygons = 16;

class NavMeshObstacleTest : public NavigationSceneWithSettingsTest
{
public:
    void SetUp() override { BindScene(FlatSquareSet()); }

    PolyRef TileRef(int32_t slot) const { return m_Mesh->GetTileStore()->tileRefOf(&Tile(slot)); }

    std::vector<std::vector<uint8_t>> TileBytes() const
    {
        std::vector<std::vector<uint8_t>> bytes;
        for (int32_t slot = 0; slot < m_Mesh->GetTileStore()->slotCount(); ++slot)
        {
            const dtMeshTile& tile = Tile(slot);
            bytes.emplace_back(tile.data, tile.data + tile.dataSize);
        }
        return bytes;
    }
};
} // namespace

TEST_F(NavMeshObstacleTest, ACrowdObstacleIsAScaledCylinderThatFollowsItsTransformAndVelocity)
{
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(4.0f, 0.0f, 4.0f), false, 0.5f, 2.0f);
    TransformOf(obstacle).SetLocalScale(Vector3f(2.0f, 1.5f, 3.0f));
    ASSERT_NE(obstacle.GetCrowdHandle(), -1);
    const dtCrowdObstacle* crowdObstacle = Manager().GetCrowd()->obstacle(obstacle.GetCrowdHandle());
    EXPECT_FLOAT_EQ(crowdObstacle->radius, 1.5f);
    EXPECT_FLOAT_EQ(crowdObstacle->height, 3.0f);
    TransformOf(obstacle).SetPosition(Vector3f(5.0f, 0.0f, 6.0f));
    EXPECT_FLOAT_EQ(crowdObstacle->position[0], 5.0f);
    EXPECT_FLOAT_EQ(crowdObstacle->position[2], 6.0f);
    // The game object forwards the physics' velocity because the obstacle asks for it.
    GameObject& holder = *obstacle.GetGameObject();
    EXPECT_NE(holder.GetSupportedMessages() & NavMeshObstacle::kSupportsVelocityChanged, 0);
    ASSERT_TRUE(holder.WillHandleMessage(kOnDidVelocityChange));
    Vector3f velocity(1.0f, 0.0f, -2.0f);
    MessagePayload payload;
    payload.kind = kMessageParameterVelocity;
    payload.value.pointer = &velocity;
    holder.SendMessageToComponents(kOnDidVelocityChange, payload);
    EXPECT_FLOAT_EQ(crowdObstacle->velocity[2], -2.0f);
    // Nothing is carved by it.
    Manager().Step(0.0f);
    EXPECT_EQ(Tile(0).header->polyCount, kBakedPolygons);
}

TEST_F(NavMeshObstacleTest, ObstaclesInEitherOrderCarveByteIdenticalTiles)
{
    NavMeshObstacle& first = MakeObstacle(Vector3f(6.0f, 0.0f, 6.0f), true, 1.0f, 1.0f);
    NavMeshObstacle& second = MakeObstacle(Vector3f(9.5f, 0.0f, 7.0f), true, 0.6f, 1.0f);
    EXPECT_EQ(first.GetCrowdHandle(), -1);
    Manager().Step(0.0f);
    const std::vector<std::vector<uint8_t>> carved = TileBytes();
    EXPECT_NE(Tile(0).header->polyCount, kBakedPolygons);
    first.SetEnabled(false);
    second.SetEnabled(false);

    BindScene(FlatSquareSet());
    MakeObstacle(Vector3f(9.5f, 0.0f, 7.0f), true, 0.6f, 1.0f);
    MakeObstacle(Vector3f(6.0f, 0.0f, 6.0f), true, 1.0f, 1.0f);
    Manager().Step(0.0f);
    EXPECT_EQ(TileBytes(), carved);
}

TEST_F(NavMeshObstacleTest, ABoxOnlyTouchingATilesGrownBorderLeavesThatTileAlone)
{
    // Tile 0 reaches x = 8 plus the agent radius 0.5; the box's side lies at exactly 8.5.
    const PolyRef before[2] = {TileRef(0), TileRef(1)};
    MakeObstacle(Vector3f(9.5f, 0.0f, 4.0f), true, 1.0f, 1.0f);
    Manager().Step(0.0f);
    EXPECT_EQ(TileRef(0), before[0]);
    EXPECT_NE(TileRef(1), before[1]);
    EXPECT_NE(Tile(1).header->polyCount, kBakedPolygons);
}

TEST_F(NavMeshObstacleTest, ChangesBelowTheThresholdAddUpAgainstTheLastCarvedPose)
{
    struct Case
    {
        const char* name;
        float threshold;
        void (*change)(Transform&);
        bool rebuilds;
    };
    const Case cases[] = {
        {"moved 1.2 of 2", 2.0f, [](Transform& t) { t.SetPosition(t.GetPosition() + Vector3f(1.2f, 0.0f, 0.0f)); }, false},
        {"moved 1.2 more", 2.0f, [](Transform& t) { t.SetPosition(t.GetPosition() + Vector3f(1.2f, 0.0f, 0.0f)); }, true},
        {"turned 0.05 radians of 0.2", 0.2f, [](Transform& t) { t.SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.05f)); }, false},
        {"turned 0.2 radians", 0.2f, [](Transform& t) { t.SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.2f)); }, true},
        {"scaled by 0.01", 0.2f, [](Transform& t) { t.SetLocalScale(Vector3f(1.01f, 1.0f, 1.0f)); }, false},
        {"scaled by 0.2", 0.2f, [](Transform& t) { t.SetLocalScale(Vector3f(1.2f, 1.0f, 1.0f)); }, true},
    };
    NavMeshObstacle* obstacle = nullptr;
    float threshold = -1.0f;
    for (const Case& c : cases)
    {
        // Each threshold starts from a fresh obstacle carved where it stands.
        if (c.threshold != threshold)
        {
            if (obstacle != nullptr)
                obstacle->SetEnabled(false);
            obstacle = &MakeObstacle(Vector3f(4.0f, 0.0f, 4.0f), true, 1.0f, 1.0f, c.threshold);
            threshold = c.threshold;
            Manager().Step(0.0f);
        }
        const PolyRef before = TileRef(0);
        c.change(TransformOf(*obstacle));
        Manager().Step(0.0f);
        EXPECT_EQ(TileRef(0) != before, c.rebuilds) << c.name;
    }
}

TEST_F(NavMeshObstacleTest, SwitchingCarvingOffRestoresTheTilesAndMakesACrowdObstacle)
{
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(4.0f, 0.0f, 4.0f), true);
    Manager().Step(0.0f);
    ASSERT_NE(Tile(0).header->polyCount, kBakedPolygons);
    EXPECT_EQ(obstacle.GetCrowdHandle(), -1);
    obstacle.SetCarving(false);
    obstacle.Awaken(AwakeMode::CreatedFromCode);
    Manager().Step(0.0f);
    EXPECT_EQ(Tile(0).header->polyCount, kBakedPolygons);
    EXPECT_NE(obstacle.GetCrowdHandle(), -1);
    EXPECT_EQ(obstacle.CarvingIndex(), -1);
}

TEST_F(NavMeshObstacleTest, WithoutASceneMeshTheRegionsWaitForOne)
{
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(4.0f, 0.0f, 4.0f), true);
    Manager().Step(0.0f);
    obstacle.SetEnabled(false);
    NavMeshCarving& carving = *Manager().GetCarving();
    EXPECT_EQ(carving.GetEntryCount(), 0u);
    EXPECT_FALSE(carving.Update(nullptr));
    EXPECT_EQ(carving.GetDirtyCount(), 1u);
    Manager().Step(0.0f);
    EXPECT_EQ(carving.GetDirtyCount(), 0u);
    EXPECT_EQ(Tile(0).header->polyCount, kBakedPolygons);
}

TEST_F(NavMeshObstacleTest, AnAgentReplansAroundABoxCarvedAcrossItsWay)
{
    NavMeshAgent& agent = MakeAgent(Vector3f(1.0f, 0.0f, 4.0f));
    ASSERT_TRUE(agent.SetDestination(Vector3f(15.0f, 0.0f, 4.0f)));
    for (int i = 0; i < 5; ++i)
        Manager().Step(0.1f);
    // A wall across the way, with room to pass on either end.
    MakeObstacle(Vector3f(8.0f, 0.0f, 5.0f), true, 0.5f, 1.0f);
    float widest = 0.0f;
    for (int i = 0; i < 150; ++i)
    {
        Manager().Step(0.1f);
        widest = std::max(widest, std::fabs(TransformOf(agent).GetPosition().z - 5.0f));
        const Vector3f at = TransformOf(agent).GetPosition();
        EXPECT_FALSE(std::fabs(at.x - 8.0f) < 0.9f && std::fabs(at.z - 5.0f) < 0.9f) << i;
    }
    EXPECT_GT(widest, 1.0f);
    EXPECT_NEAR(TransformOf(agent).GetPosition().x, 15.0f, 0.3f);
}

