// The crowd's phases as jobs: when they split, and that a busy crowd ends bit for bit the same
// on the calling thread and on one and seven workers.

#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Tests/Navigation/CrowdTestScenes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <set>

using namespace crowdtest;

namespace
{
// A 32 x 32 hall (4 x 4 tiles of 4 x 4 cells) split by a gap with one opening and one
// connection across it, with pillars and two moving obstacles, and members of mixed sizes, priorities and qualities walking between
// random points; those that arrive set out again.
class BusyCrowd
{
public:
    BusyCrowd(int members, JobScheduler* scheduler)
        : m_scene(Mesh(), members, scheduler)
    {
        std::mt19937 random(181);
        std::uniform_real_distribution<float> coordinate(0.5f, 31.5f);
        std::uniform_int_distribution<int> choice(0, 4);
        while (static_cast<int>(m_members.size()) < members)
        {
            dtCrowdMemberParams params = Walker(choice(random) % 3, choice(random) == 0 ? kCrowdTraverseOffMesh : kAllFlags,
                                                0.3f + 0.05f * choice(random));
            params.avoidanceQuality = static_cast<uint8_t>(choice(random));
            params.maxSpeed = 1.5f + 0.25f * choice(random);
            const float position[3] = {coordinate(random), 0.0f, coordinate(random)};
            int index = -1;
            if (!m_scene.crowd->addMember(index, position, params))
                continue;
            m_members.push_back(index);
            m_targets.push_back({coordinate(random), coordinate(random)});
            m_scene.moveTo(index, m_targets.back()[0], m_targets.back()[1]);
        }
        for (int i = 0; i < 2; ++i)
        {
            int obstacle = -1;
            m_scene.crowd->addObstacle(obstacle);
            const float position[3] = {6.0f + 18.0f * i, 0.0f, 16.0f};
            const float velocity[3] = {0.0f, 0.0f, i == 0 ? 0.5f : -0.5f};
            m_scene.crowd->setObstaclePosition(obstacle, position);
            m_scene.crowd->setObstacleVelocity(obstacle, velocity);
            m_scene.crowd->setObstacleShape(obstacle, 0.8f, 2.0f);
        }
    }

    void run(int updates)
    {
        for (int update = 0; update < updates; ++update)
        {
            m_scene.step();
            for (size_t i = 0; i < m_members.size(); ++i)
            {
                const dtCrowdMember& member = m_scene.member(m_members[i]);
                m_metNeighbours = m_metNeighbours || member.neighbourCount > 0;
                m_crossedLinks = m_crossedLinks || member.state == kCrowdOnOffMeshLink;
                // Set out for the mirrored point on arrival, as a game would send agents on.
                if (member.requestPending == 0 && member.state == kCrowdMoving && member.remainingDistance < 0.1f)
                {
                    m_targets[i] = {32.0f - m_targets[i][0], 32.0f - m_targets[i][1]};
                    m_scene.moveTo(m_members[i], m_targets[i][0], m_targets[i][1]);
                }
            }
        }
    }

    // Positions and velocities of every member, in member order.
    std::vector<float> motion() const
    {
        std::vector<float> values;
        for (int index : m_members)
        {
            const dtCrowdMember& member = m_scene.member(index);
            values.insert(values.end(), member.position, member.position + 3);
            values.insert(values.end(), member.velocity, member.velocity + 3);
        }
        return values;
    }

    const dtCrowdSim& crowd() const { return *m_scene.crowd; }
    bool metNeighbours() const { return m_metNeighbours; }
    bool crossedLinks() const { return m_crossedLinks; }

private:
    static navtest::MeshPtr Mesh()
    {
        std::set<std::pair<int, int>> blocked;
        for (int y = 0; y < 16; ++y)
            blocked.insert({8, y}); // a gap at x 16..18 across the whole hall but row 7
        blocked.erase({8, 7});
        for (int p = 0; p < 4; ++p)
            blocked.insert({3 + 3 * p, 12});
        navbuilder::GridDescription grid = navtest::CellGrid(4, 4, blocked);
        const dtNavMeshParams params = navbuilder::GridParams(grid);
        std::vector<std::vector<uint8_t>> tiles;
        for (int32_t y = 0; y < grid.tilesY; ++y)
        {
            for (int32_t x = 0; x < grid.tilesX; ++x)
            {
                navbuilder::TileDescription tile = navbuilder::GridTile(grid, x, y);
                if (x == 1 && y == 3)
                    tile.connections.push_back({{15.5f, 0.0f, 27.0f}, {18.5f, 0.0f, 27.0f}, 0.6f, true, 2});
                tiles.push_back(navbuilder::WriteTileBlob(tile, params));
            }
        }
        return navtest::LoadSet(navbuilder::WriteNavMeshSet(params, tiles));
    }

    Scene m_scene;
    std::vector<int> m_members;
    std::vector<std::array<float, 2>> m_targets;
    bool m_metNeighbours = false;
    bool m_crossedLinks = false;
};
} // namespace

TEST(CrowdJobs, PhasesSplitFromFiftyMembersIntoAtMostSixteenJobs)
{
    struct Case
    {
        int members;
        int workers;
        int jobs;
    };
    const Case cases[] = {
        {49, 7, 1},   // below 50 everything runs on the calling thread
        {50, 1, 1},   // min(8, 16, 1)
        {200, 0, 1},  // no workers
        {200, 1, 4},  // min(8, 16, 4)
        {1000, 1, 8}, // min(8, 16, 20)
        {1000, 7, 16}, // min(32, 16, 20)
    };
    for (const Case& c : cases)
    {
        JobScheduler scheduler(c.workers, kJobSchedulerGroupCount, -1);
        BusyCrowd crowd(c.members, &scheduler);
        crowd.run(1);
        EXPECT_EQ(crowd.crowd().activeMemberCount(), c.members);
        EXPECT_EQ(crowd.crowd().jobCount(), c.jobs) << c.members << " members on " << c.workers << " workers";
    }
}

TEST(CrowdJobs, ResultsAreBitIdenticalOnZeroOneAndSevenWorkers)
{
    constexpr int kMembers = 200;
    constexpr int kUpdates = 100;
    std::vector<float> reference;
    for (int workers : {0, 1, 7})
    {
        JobScheduler scheduler(workers, kJobSchedulerGroupCount, -1);
        BusyCrowd crowd(kMembers, &scheduler);
        const std::vector<float> start = crowd.motion();
        crowd.run(kUpdates);
        const std::vector<float> end = crowd.motion();
        EXPECT_TRUE(crowd.metNeighbours());
        EXPECT_TRUE(crowd.crossedLinks());
        EXPECT_NE(std::memcmp(start.data(), end.data(), sizeof(float) * start.size()), 0);
        if (reference.empty())
        {
            reference = end;
            continue;
        }
        ASSERT_EQ(end.size(), reference.size());
        EXPECT_EQ(std::memcmp(end.data(), reference.data(), sizeof(float) * end.size()), 0)
            << "on " << workers << " workers";
    }
}
