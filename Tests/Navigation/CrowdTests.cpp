// The crowd on small grid meshes (cells of 2 x 2 units, 4 x 4 to a tile) stepped with a fixed
// delta time: walks to targets as a table of scenes, then placement, obstacles, the profiling
// context, move requests, refused allocations and corridors that lose their mesh.

#include "Modules/Navigation/Core/NavMemory.h"
#include "Modules/Navigation/Crowd/dtAgentGrid.h"
#include "Modules/Navigation/Crowd/dtContext.h"
#include "Tests/Navigation/CrowdTestScenes.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/RefusingAllocator.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace crowdtest;

namespace
{
struct Walk
{
    float from[2];
    float to[2];
    dtCrowdMemberParams params;
};

// One scene of the table: members walk from their starts to their targets for a number of
// updates; `observe` sees every update, `verify` the end. Every member must end on its target.
struct WalkScene
{
    const char* name;
    std::function<navtest::MeshPtr()> mesh;
    std::vector<Walk> walks;
    int updates;
    std::function<void(const Scene&, const std::vector<int>&)> observe;
    std::function<void(const Scene&, const std::vector<int>&)> verify;
};

bool InsideBlock(const float* p)
{
    constexpr float kMargin = 1e-3f;
    return p[0] > 2.0f + kMargin && p[0] < 6.0f - kMargin && p[2] > 2.0f + kMargin && p[2] < 6.0f - kMargin;
}

bool Near(const float* point, float x, float z)
{
    return std::fabs(point[0] - x) < 1e-3f && std::fabs(point[2] - z) < 1e-3f;
}

std::vector<WalkScene> WalkScenes()
{
    std::vector<WalkScene> scenes;

    // A 4 x 4 block in the middle: the way round it turns at its corners.
    {
        auto sawBlockCorner = std::make_shared<bool>(false);
        scenes.push_back({"around a block along its corners",
                          [] { return GridMesh(1, 1, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}); },
                          {{{1.0f, 4.0f}, {7.0f, 4.0f}, Walker()}},
                          60,
                          [sawBlockCorner](const Scene& scene, const std::vector<int>& members) {
                              const dtCrowdMember& member = scene.member(members[0]);
                              EXPECT_FALSE(InsideBlock(member.position));
                              for (int c = 0; c < member.cornerCount; ++c)
                              {
                                  const float* corner = &member.cornerPoints[c * 3];
                                  *sawBlockCorner = *sawBlockCorner || Near(corner, 2.0f, 2.0f) ||
                                                    Near(corner, 2.0f, 6.0f) || Near(corner, 6.0f, 2.0f) ||
                                                    Near(corner, 6.0f, 6.0f);
                              }
                          },
                          [sawBlockCorner](const Scene& scene, const std::vector<int>& members) {
                              EXPECT_TRUE(*sawBlockCorner);
                              EXPECT_NEAR(scene.crowd->memberRemainingDistance(members[0]), 0.0f, 0.05f);
                          }});
    }

    // Two members meet head on in an open hall 16 x 8.
    {
        auto closest = std::make_shared<float>(1e9f);
        scenes.push_back({"head on, passing each other",
                          [] { return GridMesh(2, 1); },
                          {{{2.0f, 4.0f}, {14.0f, 4.0f}, Walker()}, {{14.0f, 4.0f}, {2.0f, 4.0f}, Walker()}},
                          120,
                          [closest](const Scene& scene, const std::vector<int>& members) {
                              const float distance = std::sqrt(
                                  NavDist2DSqr(scene.member(members[0]).position, scene.member(members[1]).position));
                              *closest = std::min(*closest, distance);
                          },
                          [closest](const Scene&, const std::vector<int>&) {
                              // Radii 0.4 each: avoidance keeps them apart, collisions never have to.
                              EXPECT_GT(*closest, 0.75f);
                          }});
    }

    // The same meeting, one member with the higher priority value.
    {
        auto lowerMet = std::make_shared<bool>(false);
        auto lowerSwerve = std::make_shared<float>(0.0f);
        scenes.push_back({"a higher priority value walks straight, the lower yields",
                          [] { return GridMesh(2, 1); },
                          {{{2.0f, 4.0f}, {14.0f, 4.0f}, Walker(5)}, {{14.0f, 4.0f}, {2.0f, 4.0f}, Walker(3)}},
                          120,
                          [lowerMet, lowerSwerve](const Scene& scene, const std::vector<int>& members) {
                              const dtCrowdMember& higher = scene.member(members[0]);
                              const dtCrowdMember& lower = scene.member(members[1]);
                              EXPECT_EQ(higher.neighbourCount, 0);
                              EXPECT_EQ(higher.displacement[0], 0.0f);
                              EXPECT_EQ(higher.displacement[2], 0.0f);
                              EXPECT_NEAR(higher.position[2], 4.0f, 1e-4f) << "no separation, avoidance or push";
                              *lowerMet = *lowerMet || lower.neighbourCount > 0;
                              *lowerSwerve = std::max(*lowerSwerve, std::fabs(lower.position[2] - 4.0f));
                          },
                          [lowerMet, lowerSwerve](const Scene&, const std::vector<int>&) {
                              EXPECT_TRUE(*lowerMet);
                              EXPECT_GT(*lowerSwerve, 0.5f) << "the lower one steps out of the way";
                          }});
    }

    // Two members need the one connection across the blocked column.
    {
        struct Turns
        {
            bool waited = false;
            int crossings[2] = {0, 0};
            uint8_t last[2] = {0, 0};
        };
        auto turns = std::make_shared<Turns>();
        scenes.push_back({"one off-mesh link taken in turn",
                          navtest::LinkedGridMesh,
                          {{{1.0f, 3.0f}, {7.0f, 3.0f}, Walker()}, {{1.0f, 5.0f}, {7.0f, 5.0f}, Walker()}},
                          150,
                          [turns](const Scene& scene, const std::vector<int>& members) {
                              const uint8_t a = scene.member(members[0]).state;
                              const uint8_t b = scene.member(members[1]).state;
                              EXPECT_FALSE(a == kCrowdOnOffMeshLink && b == kCrowdOnOffMeshLink);
                              turns->waited = turns->waited || (a == kCrowdOnOffMeshLink && b == kCrowdWaitingForLink);
                              const uint8_t states[2] = {a, b};
                              for (int i = 0; i < 2; ++i)
                              {
                                  if (states[i] == kCrowdOnOffMeshLink && turns->last[i] != kCrowdOnOffMeshLink)
                                      ++turns->crossings[i];
                                  turns->last[i] = states[i];
                              }
                          },
                          [turns](const Scene& scene, const std::vector<int>&) {
                              EXPECT_TRUE(turns->waited) << "the second waits in state 3";
                              EXPECT_EQ(turns->crossings[0], 1);
                              EXPECT_EQ(turns->crossings[1], 1);
                              EXPECT_FALSE(scene.crowd->isLinkInUse(scene.mesh->bakedOffMeshLinkRef(0, 0)));
                          }});
    }

    // Braking on arrival ends exactly on the corridor's target.
    {
        scenes.push_back({"braking stops exactly on the target",
                          [] { return GridMesh(1, 1); },
                          {{{1.0f, 1.0f}, {6.3f, 5.7f}, Walker()}},
                          60,
                          nullptr,
                          [](const Scene& scene, const std::vector<int>& members) {
                              const dtCrowdMember& member = scene.member(members[0]);
                              const dtCorridor& corridor = member.corridor;
                              EXPECT_EQ(member.position[0], corridor.target()[0]);
                              EXPECT_EQ(member.position[1], corridor.target()[1]);
                              EXPECT_EQ(member.position[2], corridor.target()[2]);
                              ASSERT_EQ(corridor.pathCount(), 1);
                              EXPECT_EQ(corridor.path()[0], navtest::NearestPoly(*scene.crowd->query(), 6.3f, 0.0f, 5.7f));
                              EXPECT_EQ(member.velocity[0], 0.0f);
                              EXPECT_EQ(member.velocity[2], 0.0f);
                          }});
    }
    return scenes;
}

int g_TimerCalls[8] = {};
class CountingContext : public dtContext
{
protected:
    void doStartTimer(int label) override { ++g_TimerCalls[label & 7]; }
    void doStopTimer(int label) override { ++g_TimerCalls[label & 7]; }
};
} // namespace

TEST(Crowd, MembersWalkToTheirTargetsInEachScene)
{
    for (const WalkScene& row : WalkScenes())
    {
        SCOPED_TRACE(row.name);
        Scene scene(row.mesh());
        std::vector<int> members;
        for (const Walk& walk : row.walks)
            members.push_back(scene.add(walk.from[0], walk.from[1], walk.params));
        for (size_t i = 0; i < members.size(); ++i)
            ASSERT_TRUE(scene.moveTo(members[i], row.walks[i].to[0], row.walks[i].to[1]));
        for (int update = 0; update < row.updates; ++update)
        {
            scene.step();
            if (row.observe)
                row.observe(scene, members);
        }
        for (size_t i = 0; i < members.size(); ++i)
        {
            EXPECT_LT(scene.distanceTo(members[i], row.walks[i].to[0], row.walks[i].to[1]), 0.05f) << "member " << i;
            EXPECT_TRUE(scene.member(members[i]).corridor.isValid());
        }
        if (row.verify)
            row.verify(scene, members);
    }
}

TEST(Crowd, AMemberFarFromThePolygonsIsRefusedAndTheFreeSlotsStay)
{
    Scene scene(GridMesh(1, 1), 2);
    const float far[3] = {100.0f, 0.0f, 100.0f};
    for (int round = 0; round < 3; ++round)
    {
        const int capacity = scene.crowd->memberCapacity();
        const int free = scene.crowd->freeMemberCount();
        int index = 7;
        EXPECT_FALSE(scene.crowd->addMember(index, far, Walker()));
        EXPECT_EQ(index, -1);
        EXPECT_EQ(scene.crowd->freeMemberCount(), free);
        EXPECT_EQ(scene.crowd->memberCapacity(), capacity) << "a full table does not grow for a refusal";
        scene.add(1.0f + round, 1.0f);
    }
    // Past the capacity the tables double, the new slots free in index order.
    EXPECT_EQ(scene.crowd->memberCapacity(), 4);
    EXPECT_EQ(scene.crowd->freeMemberCount(), 1);
    EXPECT_EQ(scene.add(5.0f, 1.0f), 3);
    int removed = 1;
    scene.crowd->removeMember(removed);
    EXPECT_EQ(removed, -1);
    EXPECT_EQ(scene.add(6.0f, 1.0f), 1) << "a freed slot is taken first";

    // Bound to a store but never initialised: nothing to hold members in.
    dtCrowdSim bare;
    ASSERT_TRUE(bare.setNavMesh(scene.mesh.get(), 1.0f));
    const float onMesh[3] = {1.0f, 0.0f, 1.0f};
    int index = 3;
    EXPECT_FALSE(bare.addMember(index, onMesh, Walker()));
    bare.update(nullptr, kStep);
    EXPECT_EQ(bare.activeMemberCount(), 0);
}

TEST(Crowd, ObstaclesWithoutMembersStopTheUpdateBeforeTheGrid)
{
    Scene scene(GridMesh(1, 1), 2);
    int obstacles[3];
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(scene.crowd->addObstacle(obstacles[i]));
        const float position[3] = {2.0f + i, 0.0f, 4.0f};
        scene.crowd->setObstaclePosition(obstacles[i], position);
        scene.crowd->setObstacleShape(obstacles[i], 0.5f, 2.0f);
    }
    EXPECT_EQ(scene.crowd->obstacleCapacity(), 4) << "grown from 2";
    CountingContext context;
    std::fill(std::begin(g_TimerCalls), std::end(g_TimerCalls), 0);
    scene.crowd->update(&context, kStep);
    EXPECT_EQ(scene.crowd->grid()->itemCount(), 0);
    EXPECT_EQ(g_TimerCalls[kCrowdTimerRequests] + g_TimerCalls[kCrowdTimerGrid], 0);

    scene.add(1.0f, 4.0f);
    scene.crowd->update(&context, kStep);
    EXPECT_EQ(g_TimerCalls[kCrowdTimerRequests], 2) << "started and stopped";
    EXPECT_EQ(g_TimerCalls[kCrowdTimerGrid], 2);
    EXPECT_GE(scene.crowd->grid()->itemCount(), 4);
    context.timerEnabled = 0;
    scene.crowd->update(&context, kStep);
    EXPECT_EQ(g_TimerCalls[kCrowdTimerGrid], 2) << "timers off";
}

TEST(Crowd, AMemberStepsAroundAnObstacleInItsWay)
{
    Scene scene(GridMesh(2, 1));
    int obstacle = -1;
    ASSERT_TRUE(scene.crowd->addObstacle(obstacle));
    const float position[3] = {8.0f, 0.0f, 4.0f};
    scene.crowd->setObstaclePosition(obstacle, position);
    scene.crowd->setObstacleShape(obstacle, 0.6f, 2.0f);
    const int walker = scene.add(2.0f, 4.0f);
    ASSERT_TRUE(scene.moveTo(walker, 14.0f, 4.0f));
    float closest = 1e9f;
    for (int update = 0; update < 80; ++update)
    {
        scene.step();
        closest = std::min(closest, std::sqrt(NavDist2DSqr(scene.member(walker).position, position)));
    }
    EXPECT_GT(closest, 0.9f) << "radii 0.4 and 0.6";
    EXPECT_LT(scene.distanceTo(walker, 14.0f, 4.0f), 0.05f);
}

TEST(Crowd, MoveRequestsTargetsAndWarps)
{
    Scene scene(GridMesh(2, 1));
    const int walker = scene.add(2.0f, 4.0f);
    EXPECT_EQ(scene.member(walker).state, kCrowdIdle);
    EXPECT_EQ(scene.crowd->memberRemainingDistance(walker), 0.0f) << "idle on its own target";
    ASSERT_TRUE(scene.moveTo(walker, 14.0f, 5.0f));
    EXPECT_EQ(scene.member(walker).state, kCrowdMoving);
    EXPECT_EQ(scene.member(walker).requestPending, 1);
    scene.step();
    EXPECT_EQ(scene.member(walker).requestPending, 0) << "a short search completes within the budget";
    EXPECT_NEAR(scene.member(walker).remainingDistance, 12.04f, 0.3f);

    // Moving the target on the same path: the corridor's end follows without a search.
    const float moved[3] = {15.0f, 0.0f, 7.0f};
    const PolyRef movedRef = navtest::NearestPoly(*scene.crowd->query(), 15.0f, 0.0f, 7.0f);
    ASSERT_TRUE(scene.crowd->adjustMoveTarget(walker, movedRef, moved));
    EXPECT_FALSE(scene.crowd->adjustMoveTarget(walker, 0, moved)) << "an adjustment needs a polygon";
    scene.step();
    EXPECT_FLOAT_EQ(scene.member(walker).corridor.target()[0], 15.0f);
    EXPECT_FLOAT_EQ(scene.member(walker).corridor.target()[2], 7.0f);
    EXPECT_EQ(scene.member(walker).corridor.lastPoly(), movedRef);

    // A warp lands on the surface and forgets the corners; the path is the new position's polygon.
    const float warp[3] = {9.0f, 0.0f, 1.0f};
    scene.crowd->warpMember(walker, warp);
    EXPECT_EQ(scene.member(walker).cornerCount, 0);
    EXPECT_EQ(scene.member(walker).remainingDistance, -1.0f);
    EXPECT_EQ(scene.member(walker).corridor.pathCount(), 1);

    scene.crowd->resetMoveTarget(walker);
    EXPECT_EQ(scene.member(walker).state, kCrowdIdle);
    scene.step(5);
    const float settled[2] = {scene.member(walker).position[0], scene.member(walker).position[2]};
    EXPECT_EQ(scene.member(walker).velocity[0], 0.0f) << "it slows down to a stop";
    scene.step(5);
    EXPECT_LT(scene.distanceTo(walker, settled[0], settled[1]), 1e-5f) << "an idle member stays";

    ASSERT_TRUE(scene.moveTo(walker, 3.0f, 7.0f));
    scene.step(60);
    EXPECT_LT(scene.distanceTo(walker, 3.0f, 7.0f), 0.05f);
}

TEST(Crowd, StoppedMembersSlowDownAndLinksCanBeCrossedByHand)
{
    Scene scene(navtest::LinkedGridMesh());
    const int walker = scene.add(1.0f, 3.0f, Walker(0, kCrowdAvoidance | kCrowdBrakeOnArrival));
    ASSERT_TRUE(scene.moveTo(walker, 7.0f, 7.0f));
    const PolyRef link = scene.mesh->bakedOffMeshLinkRef(0, 0);
    int update = 0;
    while (update++ < 60 && scene.member(walker).state != kCrowdOnOffMeshLink)
        scene.step();
    ASSERT_EQ(scene.member(walker).state, kCrowdOnOffMeshLink);
    EXPECT_EQ(scene.crowd->traversal(walker)->link, link);
    EXPECT_TRUE(scene.crowd->isLinkInUse(link));
    EXPECT_EQ(scene.crowd->memberRemainingDistance(walker), kCrowdUnknownDistance);
    // Without the traverse flag the crowd leaves the crossing to its caller.
    const float before[3] = {scene.member(walker).position[0], 0.0f, scene.member(walker).position[2]};
    scene.step(10);
    EXPECT_EQ(scene.member(walker).position[0], before[0]);
    scene.crowd->finishTraversal(walker);
    EXPECT_EQ(scene.member(walker).state, kCrowdMoving);
    EXPECT_FALSE(scene.crowd->isLinkInUse(link));
    EXPECT_NEAR(scene.member(walker).position[0], 6.5f, 1e-4f) << "at the link's end";
    scene.crowd->stopMember(walker);
    scene.step(10);
    EXPECT_EQ(scene.member(walker).desiredSpeed, 0.0f);
    const float settled[2] = {scene.member(walker).position[0], scene.member(walker).position[2]};
    scene.step(10);
    EXPECT_LT(scene.distanceTo(walker, settled[0], settled[1]), 1e-5f) << "a stopped member stays";
    scene.crowd->resumeMember(walker);
    scene.step(40);
    EXPECT_LT(scene.distanceTo(walker, 7.0f, 7.0f), 0.05f);
}

TEST(Crowd, ACorridorThatLosesItsMeshKeepsThePositionAndTurnsInvalid)
{
    ConsoleCapture console;
    Scene scene(GridMesh(2, 1));
    const int walker = scene.add(2.0f, 4.0f);
    ASSERT_TRUE(scene.moveTo(walker, 14.0f, 4.0f));
    scene.step(5);
    const float before[3] = {scene.member(walker).position[0], scene.member(walker).position[1],
                             scene.member(walker).position[2]};
    ASSERT_LT(before[0], 8.0f);
    ASSERT_EQ(scene.mesh->detachTile(scene.mesh->tileRefOf(scene.mesh->tileAt(0)), nullptr, nullptr), kNavSuccess);
    scene.step(3);
    const dtCrowdMember& member = scene.member(walker);
    EXPECT_FALSE(member.corridor.isValid());
    EXPECT_EQ(member.position[0], before[0]);
    EXPECT_EQ(member.position[2], before[2]);
    EXPECT_TRUE(console.Prints().empty()) << "the crowd never logs";
}

TEST(Crowd, RefusedAllocationsChangeNothing)
{
    ConsoleCapture console;
    Scene scene(GridMesh(1, 1), 1);
    const int walker = scene.add(1.0f, 1.0f);
    const dtNavMeshQuery* query = scene.crowd->query();
    ScopedRefusingLabel refusing;
    SetNavMemoryLabel(kRefusingLabel);
    EXPECT_FALSE(scene.crowd->init(16, 100));
    EXPECT_FALSE(scene.crowd->setNavMesh(scene.mesh.get(), 1.0f));
    int added = 5;
    const float position[3] = {5.0f, 0.0f, 5.0f};
    EXPECT_FALSE(scene.crowd->addMember(added, position, Walker())) << "the table is full and cannot grow";
    int obstacles[2] = {5, 5};
    EXPECT_TRUE(scene.crowd->addObstacle(obstacles[0])) << "a free slot needs no memory";
    EXPECT_FALSE(scene.crowd->addObstacle(obstacles[1]));
    EXPECT_EQ(obstacles[1], -1);
    SetNavMemoryLabel(kMemNavigation);
    EXPECT_EQ(added, -1);
    EXPECT_EQ(scene.crowd->memberCapacity(), 1);
    EXPECT_EQ(scene.crowd->obstacleCapacity(), 1);
    EXPECT_EQ(scene.crowd->query(), query);
    EXPECT_EQ(scene.member(walker).active, 1);
    ASSERT_TRUE(scene.moveTo(walker, 7.0f, 7.0f));
    scene.step(60);
    EXPECT_LT(scene.distanceTo(walker, 7.0f, 7.0f), 0.05f) << "the crowd goes on as it was";
}

TEST(Crowd, UpdatesAllocateNothingAfterTheFirst)
{
    Scene scene(GridMesh(2, 2, {{3, 3}, {4, 4}}), 16);
    std::vector<int> members;
    for (int i = 0; i < 12; ++i)
    {
        members.push_back(scene.add(1.0f + (i % 4) * 2.0f, 1.0f + (i / 4) * 2.0f));
        ASSERT_TRUE(scene.moveTo(members.back(), 15.0f - (i % 4) * 2.0f, 15.0f - (i / 4) * 2.0f));
    }
    int obstacle = -1;
    ASSERT_TRUE(scene.crowd->addObstacle(obstacle));
    scene.step();
    navtest::AllocationCount allocations;
    scene.step(30);
    EXPECT_EQ(allocations.count(), 0);
}
