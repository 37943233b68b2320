// SkeletonPoseLocalToGlobal of a 100-node pose against the same compositions written as a plain
// loop in the same run (the target: local_vs_plain at least 1 / 1.3), and a full human pose
// onto its skeleton followed by its goals and look-at with the allocations counted (the
// target: none).
#include "Modules/Animator/Kinetra/HumanGoals.h"
#include "Modules/Animator/Kinetra/HumanToSkeleton.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Tests/Animator/HumanFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace
{
using namespace kinetra;

constexpr int kNodeCount = 100;
uint64_t s_Allocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A tree of 100 nodes: each node's parent a few nodes above it.
std::vector<humanfixture::NodeDescription> TreeNodes()
{
    static std::vector<std::string> names;
    names.clear();
    for (int i = 0; i < kNodeCount; ++i)
        names.push_back("Node" + std::to_string(i));
    std::vector<humanfixture::NodeDescription> nodes;
    for (int i = 0; i < kNodeCount; ++i)
        nodes.push_back({names[static_cast<size_t>(i)].c_str(), i == 0 ? -1 : (i - 1) - (i % 3 == 0 ? 1 : 0),
                         {0.1f, 0.05f * static_cast<float>(i % 5), 0.0f, 0.0f}, -1});
    return nodes;
}

// The compositions of the conversion over plain arrays: x, y, z, w floats and a parent list.
struct PlainTransform
{
    float t[4];
    float q[4];
    float s[4];
};

void PlainLocalToGlobal(const int32_t* parents, const PlainTransform* local, PlainTransform* global, int count)
{
    global[0] = local[0];
    for (int i = 1; i < count; ++i)
    {
        const PlainTransform& p = global[parents[i]];
        const PlainTransform& c = local[i];
        PlainTransform& g = global[i];
        const float v[3] = {p.s[0] * c.t[0], p.s[1] * c.t[1], p.s[2] * c.t[2]};
        // v + 2w(u x v) + 2u x (u x v), u the rotation's vector part.
        const float ux = p.q[0], uy = p.q[1], uz = p.q[2], w = p.q[3];
        const float cx = 2.0f * (uy * v[2] - uz * v[1]);
        const float cy = 2.0f * (uz * v[0] - ux * v[2]);
        const float cz = 2.0f * (ux * v[1] - uy * v[0]);
        g.t[0] = p.t[0] + v[0] + w * cx + (uy * cz - uz * cy);
        g.t[1] = p.t[1] + v[1] + w * cy + (uz * cx - ux * cz);
        g.t[2] = p.t[2] + v[2] + w * cz + (ux * cy - uy * cx);
        g.t[3] = 0.0f;
        const float* a = p.q;
        const float* b = c.q;
        const float qx = a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1];
        const float qy = a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0];
        const float qz = a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3];
        const float qw = a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2];
        const float inverse = 1.0f / std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
        g.q[0] = qx * inverse;
        g.q[1] = qy * inverse;
        g.q[2] = qz * inverse;
        g.q[3] = qw * inverse;
        for (int k = 0; k < 4; ++k)
            g.s[k] = p.s[k] * c.s[k];
    }
}

void BM_SkeletonPoseLocalToGlobalAgainstPlainLoop(benchmark::State& state)
{
    humanfixture::SkeletonFixture fixture(TreeNodes());
    std::vector<int32_t> parents(kNodeCount);
    std::vector<PlainTransform> plainLocal(kNodeCount), plainGlobal(kNodeCount);
    for (int i = 0; i < kNodeCount; ++i)
    {
        xform& x = fixture.Local(i);
        const float angle = 0.05f * static_cast<float>(i);
        x.q = {std::sin(angle), 0.0f, 0.0f, std::cos(angle)};
        x.s = {1.0f, 1.01f, 0.99f, 1.0f};
        parents[static_cast<size_t>(i)] = fixture.skeleton->m_Node[static_cast<size_t>(i)].m_ParentId;
        plainLocal[static_cast<size_t>(i)] = {{x.t.x, x.t.y, x.t.z, x.t.w},
                                              {x.q.x, x.q.y, x.q.z, x.q.w},
                                              {x.s.x, x.s.y, x.s.z, x.s.w}};
    }
    double poseSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
        benchmark::DoNotOptimize(fixture.global->m_X.Get());
        benchmark::ClobberMemory();
        poseSeconds += Seconds(start);

        start = std::chrono::steady_clock::now();
        PlainLocalToGlobal(parents.data(), plainLocal.data(), plainGlobal.data(), kNodeCount);
        benchmark::DoNotOptimize(plainGlobal.data());
        benchmark::ClobberMemory();
        plainSeconds += Seconds(start);
    }
    state.counters["pose_us"] = poseSeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["plain_us"] = plainSeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["local_vs_plain"] = plainSeconds / poseSeconds;
}
BENCHMARK(BM_SkeletonPoseLocalToGlobalAgainstPlainLoop);

void BM_HumanPoseToSkeletonWithGoalsAndLookAt(benchmark::State& state)
{
    using namespace humanfixture;
    HumanFixture fixture;
    HumanPose pose;
    HumanPoseInit(pose);
    for (int k = 0; k < kHumanDoFCount; ++k)
        pose.m_DoFArray[k] = 0.3f * std::sin(static_cast<float>(k));
    pose.m_LeftHandPose.m_DoFArray[1] = 0.4f;
    pose.m_LookAtPosition = {-1.0f, 1.5f, 2.0f, 0.0f};
    pose.m_LookAtWeight = {0.5f, 0.5f, 1.0f, 1.0f};
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
    {
        pose.m_GoalArray[goal].m_X.t = {goal % 2 == 0 ? -0.3f : 0.3f, goal < 2 ? -0.8f : 0.2f, 0.2f, 0.0f};
        pose.m_GoalArray[goal].m_WeightT = 1.0f;
        pose.m_GoalArray[goal].m_WeightR = 0.5f;
    }
    HumanPose work;
    s_Allocations = 0;
    for (auto _ : state)
    {
        SetAllocationObserver(&CountAllocation);
        HumanPoseToSkeletonPose(*fixture.human, pose, nullptr, xform{}, work, *fixture.local, *fixture.global);
        SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
        HumanDistributeTwist(*fixture.human, *fixture.local, *fixture.global);
        HumanApplyGoalsAndLookAt(*fixture.human, work, *fixture.local, *fixture.global);
        SetAllocationObserver(nullptr);
        benchmark::DoNotOptimize(fixture.local->m_X.Get());
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_Allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HumanPoseToSkeletonWithGoalsAndLookAt);
} // namespace
