// Ray casts against 1,000 box colliders in a row along z, every one on the ray: Physics.Raycast
// through its internal call (the closest hit handed to a script with its collider's wrapper)
// against the kit's closest-shape ray cast alone over the same scene, both allocating nothing
// ("engine_allocations" and "managed_bytes" stay at 0); and the batch ray cast of 10,000
// segments cut into jobs on 1, 2 and 4 workers.
#include "Benchmarks/Support/BenchScriptEngine.h"
#include "Modules/Physics/PhysicsClasses.h"
#include "Modules/Physics/PhysicsWorld.h"

#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <benchmark/benchmark.h>
#include <gc.h>

#include <limits>
#include <random>
#include <vector>

namespace
{
constexpr int kBoxes = 1000;
constexpr int kSegments = 10000;
constexpr int kSegmentJobs = 16;
// Far from anything else a benchmark of this program puts in the scene.
constexpr float kRowY = 500.0f;

int64_t s_EngineAllocations = 0;
void CountEngineAllocation(size_t, MemoryLabel)
{
    ++s_EngineAllocations;
}

// The managed runtime with the engine's bindings, the physics world with a manager in its slot,
// and the row of boxes; made once.
bool MakeRow()
{
    static const bool s_Made = [] {
        StartBenchScriptEngine({"KestoEngine.dll"});
        InitializeManagerClassIDs();
        PhysicsManager::InitializeClass();
        if (GetPhysicsManagerIfExists() == nullptr)
        {
            auto* manager = static_cast<PhysicsManager*>(
                ClassRegistry::CreateObject(PhysicsManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
            SetGlobalManager(kPhysicsManagerSlot, manager);
            manager->Awaken(AwakeMode::ManagerFromCode);
        }
        for (int i = 0; i < kBoxes; ++i)
        {
            GameObject* box = CreateGameObjectWithComponents("Box", "Transform", nullptr);
            // Placed before the collider comes, so it is made where it stays.
            box->GetTransform()->SetPosition(Vector3f(0.0f, kRowY, 2.0f * static_cast<float>(i)));
            AddComponentsByNames(*box, "BoxCollider", nullptr);
        }
        return true;
    }();
    return s_Made;
}

void BM_KitClosestShapeRaycast(benchmark::State& state)
{
    MakeRow();
    const NxScene& scene = *GetDynamicsScene();
    const NxRay ray{NxVec3{0.0f, kRowY, -10.0f}, NxVec3{0.0f, 0.0f, 1.0f}};
    s_EngineAllocations = 0;
    SetAllocationObserver(&CountEngineAllocation);
    for (auto _ : state)
    {
        NxRaycastHit hit;
        benchmark::DoNotOptimize(scene.raycastClosestShape(ray, NX_ALL_SHAPES, hit, 0xFFFFFFFBu, kNxMaxF32));
    }
    SetAllocationObserver(nullptr);
    state.counters["engine_allocations"] = static_cast<double>(s_EngineAllocations);
}
BENCHMARK(BM_KitClosestShapeRaycast)->Unit(benchmark::kMicrosecond);

void BM_PhysicsRaycastForScripts(benchmark::State& state)
{
    MakeRow();
    const KestoEngine::Ray ray(KestoEngine::Vector3{0.0f, kRowY, -10.0f}, KestoEngine::Vector3{0.0f, 0.0f, 1.0f});
    KestoEngine::RaycastHit hit;
    // The first call resolves the binding and makes the collider's wrapper.
    if (!KestoEngine::Physics::Raycast(ray, hit))
        state.SkipWithError("the row was not hit");
    const size_t managedBefore = GC_get_total_bytes();
    s_EngineAllocations = 0;
    SetAllocationObserver(&CountEngineAllocation);
    for (auto _ : state)
        benchmark::DoNotOptimize(KestoEngine::Physics::Raycast(ray, hit));
    SetAllocationObserver(nullptr);
    state.counters["engine_allocations"] = static_cast<double>(s_EngineAllocations);
    state.counters["managed_bytes"] = static_cast<double>(GC_get_total_bytes() - managedBefore);
}
BENCHMARK(BM_PhysicsRaycastForScripts)->Unit(benchmark::kMicrosecond);

struct SegmentJob
{
    const RaycastSegment* segments = nullptr;
    size_t count = 0;
    std::vector<RaycastBatchResult> results;
    size_t written = 0;

    static void* Run(void* data)
    {
        auto& job = *static_cast<SegmentJob*>(data);
        job.written = GetIRaycast()->BatchRaycast(job.segments, job.count, job.results.data(), 0xFFFFFFFFu, false);
        return nullptr;
    }
};

// 10,000 short segments falling through the row, in 16 jobs of neighbouring segments, as the
// particle systems' collision jobs cast them.
void BM_BatchRaycastOnWorkers(benchmark::State& state)
{
    MakeRow();
    std::mt19937 random(3);
    std::uniform_real_distribution<float> along(0.0f, 2.0f * kBoxes);
    std::vector<RaycastSegment> segments(kSegments);
    for (int i = 0; i < kSegments; ++i)
    {
        // Each job's segments stay near one part of the row.
        const float z = (static_cast<float>(i / (kSegments / kSegmentJobs)) + along(random) / (2.0f * kBoxes)) *
                        (2.0f * kBoxes / kSegmentJobs);
        segments[i].start = Vector3f(0.1f, kRowY + 1.0f, z);
        segments[i].end = Vector3f(0.1f, kRowY - 1.0f, z + 0.05f);
    }
    std::vector<SegmentJob> jobs(kSegmentJobs);
    for (int j = 0; j < kSegmentJobs; ++j)
    {
        jobs[j].segments = segments.data() + j * (kSegments / kSegmentJobs);
        jobs[j].count = kSegments / kSegmentJobs;
        jobs[j].results.resize(jobs[j].count);
    }
    JobScheduler scheduler(static_cast<int32_t>(state.range(0)), kJobSchedulerGroupCount, -1);
    size_t hits = 0;
    for (auto _ : state)
    {
        const int32_t group = scheduler.BeginGroup(kSegmentJobs);
        for (SegmentJob& job : jobs)
            scheduler.SubmitJob(group, &SegmentJob::Run, &job, nullptr);
        scheduler.WaitForGroup(group);
        hits = 0;
        for (const SegmentJob& job : jobs)
            hits += job.written;
    }
    state.counters["hits"] = static_cast<double>(hits);
    state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_BatchRaycastOnWorkers)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
