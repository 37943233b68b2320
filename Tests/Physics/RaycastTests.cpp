// The module ray casts: the batch cast's segments against the colliders they may touch (the
// same results from worker jobs as from one thread, no triggers, nothing for segments that miss
// or have no length) and the single cast's instance IDs.
#include "Tests/Physics/PhysicsSceneFixture.h"

#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <cstring>
#include <random>

namespace
{
constexpr uint32_t kEveryLayer = 0xFFFFFFFFu;

RaycastSegment Segment(const Vector3f& start, const Vector3f& end)
{
    RaycastSegment segment;
    segment.start = start;
    segment.end = end;
    return segment;
}

bool SameResults(const std::vector<RaycastBatchResult>& a, const std::vector<RaycastBatchResult>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (a[i].segmentIndex != b[i].segmentIndex || a[i].hit.colliderInstanceID != b[i].hit.colliderInstanceID ||
            std::memcmp(&a[i].hit.point, &b[i].hit.point, sizeof(Vector3f)) != 0 ||
            std::memcmp(&a[i].hit.normal, &b[i].hit.normal, sizeof(Vector3f)) != 0)
            return false;
    }
    return true;
}

struct BatchJob
{
    const RaycastSegment* segments = nullptr;
    size_t count = 0;
    std::vector<RaycastBatchResult> results;

    static void* Run(void* data)
    {
        auto& job = *static_cast<BatchJob*>(data);
        job.results.resize(job.count);
        job.results.resize(GetIRaycast()->BatchRaycast(job.segments, job.count, job.results.data(), kEveryLayer, false));
        return nullptr;
    }
};
} // namespace

class RaycastTest : public PhysicsSceneTest
{
};

TEST_F(RaycastTest, BatchRayCastsFromWorkerJobsEqualTheSameSegmentsCastOnOneThread)
{
    // 300 boxes on a 20 x 15 grid in the plane z = 0, each segment crossing it somewhere.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x)
            Make<BoxCollider>("Box", Vector3f(1.5f * static_cast<float>(x), 1.5f * static_cast<float>(y), 0.0f));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-1.0f, 30.0f);
    std::vector<RaycastSegment> segments;
    for (int i = 0; i < 8 * 64; ++i)
    {
        // Each job's segments stay in one band of the grid, as a particle system's do.
        const float band = 1.5f * static_cast<float>(i / 64) * 1.8f;
        const Vector3f start(across(random), band + 0.3f * static_cast<float>(i % 7), -2.0f);
        segments.push_back(Segment(start, start + Vector3f(0.3f, 0.2f, 4.0f)));
    }
    std::vector<BatchJob> jobs(8);
    std::vector<std::vector<RaycastBatchResult>> expected(8);
    for (size_t j = 0; j < jobs.size(); ++j)
    {
        jobs[j].segments = segments.data() + 64 * j;
        jobs[j].count = 64;
        BatchJob single = jobs[j];
        BatchJob::Run(&single);
        expected[j] = single.results;
    }
    {
        JobScheduler scheduler(4, kJobSchedulerGroupCount, -1);
        const int32_t group = scheduler.BeginGroup(8);
        ASSERT_GE(group, 0);
        for (BatchJob& job : jobs)
            scheduler.SubmitJob(group, &BatchJob::Run, &job, nullptr);
        scheduler.WaitForGroup(group);
    }
    size_t hits = 0;
    for (size_t j = 0; j < jobs.size(); ++j)
    {
        EXPECT_TRUE(SameResults(jobs[j].results, expected[j])) << "job " << j;
        hits += jobs[j].results.size();
    }
    EXPECT_GT(hits, 100u);
}

TEST_F(RaycastTest, BatchRayCastsSkipTriggersMissesAndSegmentsWithoutLength)
{
    BoxCollider& wall = Make<BoxCollider>("Wall", Vector3f(0.0f, 0.0f, 5.0f));
    SphereCollider& trigger = Make<SphereCollider>("Trigger", Vector3f(0.0f, 0.0f, 2.0f));
    trigger.SetIsTrigger(true);
    BoxCollider& moving = Make<BoxCollider>("Far", Vector3f(10.0f, 0.0f, 0.0f));
    const RaycastSegment segments[] = {
        Segment(Vector3f(0, 0, 0), Vector3f(0, 0, 10)),    // through the trigger into the wall
        Segment(Vector3f(0, 0, 1.5f), Vector3f(0, 0, 2.5f)), // inside the trigger only
        Segment(Vector3f(0, 0, 4.5f), Vector3f(0, 0, 4.5f)), // no length
        Segment(Vector3f(20, 0, 0), Vector3f(20, 0, 10)),  // meets nothing
        Segment(Vector3f(10, 0, -3), Vector3f(10, 0, 3)),  // the far box
    };
    RaycastBatchResult results[5];
    ASSERT_EQ(GetIRaycast()->BatchRaycast(segments, 5, results, kEveryLayer, false), 2u);
    EXPECT_EQ(results[0].segmentIndex, 0);
    EXPECT_EQ(results[0].hit.colliderInstanceID, wall.GetInstanceID());
    EXPECT_EQ(results[0].hit.bodyInstanceID, wall.GetInstanceID());
    EXPECT_NEAR(results[0].hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(results[0].hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(results[1].segmentIndex, 4);
    EXPECT_EQ(results[1].hit.colliderInstanceID, moving.GetInstanceID());
    // Layers filter as they do for scripts.
    wall.GetGameObject()->SetLayer(9);
    EXPECT_EQ(GetIRaycast()->BatchRaycast(segments, 1, results, ~(1u << 9), false), 0u);

    RaycastModuleHit hit;
    ASSERT_TRUE(GetIRaycast()->Raycast(Ray(Vector3f(10, 0, -5), Vector3f(0, 0, 1)), 100.0f, hit, kEveryLayer));
    EXPECT_EQ(hit.colliderInstanceID, moving.GetInstanceID());
    EXPECT_EQ(hit.bodyInstanceID, moving.GetInstanceID());
    EXPECT_FALSE(GetIRaycast()->Raycast(Ray(Vector3f(10, 0, -5), Vector3f(0, 0, 1)), 3.0f, hit, kEveryLayer));
}
