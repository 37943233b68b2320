// Crowd updates per second: 1,000 members walking on a 16 x 16-tile mesh (about one cell in eight
// blocked, three areas), one update of 1/30 s per iteration, on 1 and on 8 workers. Members walk
// to points up to 12 units away and, on arrival, to another one, as the agents of a game would;
// the path queue gets 500 iterations an update, enough for the searches that keeps asking for,
// and the timing starts once the crowd is under way. The counters say how often the timed
// updates allocated ("allocations") and how many members were walking at the end ("walking"); the
// label gives a checksum of every position and velocity after 60 updates from the same start,
// which must be the same on both worker counts.

#include "Benchmarks/Navigation/NavBenchmarkGrid.h"
#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Modules/Navigation/Core/dtNavMeshQuery.h"
#include "Modules/Navigation/Crowd/dtCrowdSim.h"
#include "Runtime/Foundation/Jobs/JobScheduler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr int kCrowdTiles = 16;
constexpr int kMembers = 1000;
constexpr float kFrame = 1.0f / 30.0f;
constexpr int kChecksumUpdates = 60;
constexpr int kWarmUpdates = 200;
constexpr int kPathBudget = 500;
constexpr float kWalkReach = 12.0f;

const dtNavMesh& CrowdMesh()
{
    static dtNavMesh* mesh = [] {
        const std::vector<uint8_t> set = navbuilder::WriteGridSet(navbench::ScatteredGrid(kCrowdTiles));
        dtNavMesh* made = dtNavMesh::create();
        made->initFromSet(set.data(), static_cast<int32_t>(set.size()));
        return made;
    }();
    return *mesh;
}

class WalkingCrowd
{
public:
    explicit WalkingCrowd(JobScheduler* scheduler) : m_random(182)
    {
        m_crowd.init(kMembers, kPathBudget);
        m_crowd.setNavMesh(&CrowdMesh(), 1.0f);
        m_crowd.setJobScheduler(scheduler);
        dtCrowdMemberParams params{};
        params.height = 2.0f;
        params.maxAcceleration = 8.0f;
        params.updateFlags = kCrowdAvoidance | kCrowdTraverseOffMesh | kCrowdBrakeOnArrival;
        params.walkableMask = 0xFFFFFFFFu;
        while (static_cast<int>(m_members.size()) < kMembers)
        {
            params.radius = 0.3f + 0.1f * static_cast<float>(m_random() % 3);
            params.maxSpeed = 2.0f + 0.5f * static_cast<float>(m_random() % 3);
            params.priority = static_cast<int32_t>(m_random() % 4);
            params.avoidanceQuality = static_cast<uint8_t>(m_random() % 5);
            float position[3];
            const float anywhere[3] = {kCrowdTiles * navbench::kTileSize * 0.5f, 0.0f, kCrowdTiles * navbench::kTileSize * 0.5f};
            randomPoint(anywhere, kCrowdTiles * navbench::kTileSize * 0.5f, position);
            int index = -1;
            if (m_crowd.addMember(index, position, params))
            {
                m_members.push_back(index);
                sendOn(index);
            }
        }
    }

    void update()
    {
        m_crowd.update(nullptr, kFrame);
        for (int index : m_members)
        {
            const dtCrowdMember& member = *m_crowd.member(index);
            if (member.requestPending == 0 && member.state == kCrowdMoving && member.remainingDistance < 0.2f)
                sendOn(index);
        }
    }

    // Members on their way: a path and a corner to walk to.
    int walking() const
    {
        int count = 0;
        for (int index : m_members)
        {
            const dtCrowdMember& member = *m_crowd.member(index);
            count += member.state == kCrowdMoving && member.requestPending == 0 && member.cornerCount > 0 ? 1 : 0;
        }
        return count;
    }

    uint32_t checksum() const
    {
        uint32_t sum = 2166136261u;
        for (int index : m_members)
        {
            const dtCrowdMember& member = *m_crowd.member(index);
            uint32_t words[6];
            std::memcpy(words, member.position, sizeof(float) * 3);
            std::memcpy(words + 3, member.velocity, sizeof(float) * 3);
            for (uint32_t word : words)
                sum = (sum ^ word) * 16777619u;
        }
        return sum;
    }

private:
    // A point of the mesh's square within reach of the centre in x and z.
    void randomPoint(const float* centre, float reach, float* point)
    {
        constexpr float kSide = kCrowdTiles * navbench::kTileSize;
        std::uniform_real_distribution<float> offset(-reach, reach);
        point[0] = std::clamp(centre[0] + offset(m_random), 0.5f, kSide - 0.5f);
        point[2] = std::clamp(centre[2] + offset(m_random), 0.5f, kSide - 0.5f);
        point[1] = navbench::SurfaceHeight(point[0], point[2]);
    }

    void sendOn(int index)
    {
        float target[3], nearest[3];
        randomPoint(m_crowd.member(index)->position, kWalkReach, target);
        PolyRef ref = 0;
        m_crowd.query()->findNearestPoly(target, m_crowd.searchExtents(), *m_crowd.memberFilter(index), &ref, nearest);
        if (ref != 0)
            m_crowd.requestMoveTarget(index, ref, nearest);
    }

    dtCrowdSim m_crowd;
    std::vector<int> m_members;
    std::mt19937 m_random;
};

void BM_CrowdUpdate(benchmark::State& state)
{
    JobScheduler scheduler(static_cast<int32_t>(state.range(0)), kJobSchedulerGroupCount, -1);
    uint32_t checksum = 0;
    {
        WalkingCrowd crowd(&scheduler);
        for (int i = 0; i < kChecksumUpdates; ++i)
            crowd.update();
        checksum = crowd.checksum();
    }
    WalkingCrowd crowd(&scheduler);
    for (int i = 0; i < kWarmUpdates; ++i)
        crowd.update();
    navbench::AllocationWatch allocations;
    navbench::AllocationWatch::reset();
    allocations.start();
    for (auto _ : state)
        crowd.update();
    allocations.stop();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMembers);
    state.counters["allocations"] = static_cast<double>(navbench::AllocationWatch::count());
    char label[32];
    std::snprintf(label, sizeof(label), "checksum %08x", checksum);
    state.SetLabel(label);
    state.counters["walking"] = static_cast<double>(crowd.walking());
}
BENCHMARK(BM_CrowdUpdate)->Arg(1)->Arg(8)->ArgName("workers")->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
