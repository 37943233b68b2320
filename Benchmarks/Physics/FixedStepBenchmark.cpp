// The physics manager's fixed step over a main scene of 1,000 static actors, against the kit's
// own simulate, flushStream and fetchResults on the same scene: the manager's share of a step
// is the difference. "allocations" counts the engine allocations per step, which stay at 0.
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsWorld.h"

#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/TimeManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kStaticActors = 1000;

int64_t s_Allocations = 0;
void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

// The module's world with the manager and a time manager in their slots, and a grid of static
// boxes in the main scene; made once for every benchmark of the program.
struct PhysicsWorldFixture
{
    PhysicsWorldFixture()
    {
        InitializeManagerClassIDs();
        PhysicsManager::InitializeClass();
        time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kTimeManagerSlot, time);
        manager = static_cast<PhysicsManager*>(
            ClassRegistry::CreateObject(PhysicsManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kPhysicsManagerSlot, manager);
        manager->Awaken(AwakeMode::ManagerFromCode);
        NxScene& scene = *GetDynamicsScene();
        NxShapeDesc box;
        box.type = NxShapeType::Box;
        box.dimensions = NxVec3{0.4f, 0.4f, 0.4f};
        for (int i = 0; i < kStaticActors; ++i)
        {
            NxActorDesc actor;
            actor.globalPose.position = NxVec3{static_cast<float>(i % 32), 0.0f, static_cast<float>(i / 32)};
            actor.shapes = &box;
            actor.shapeCount = 1;
            scene.createActor(actor);
        }
    }

    TimeManager* time = nullptr;
    PhysicsManager* manager = nullptr;
};

PhysicsWorldFixture& World()
{
    static PhysicsWorldFixture world;
    return world;
}

void BM_KitSimulateAlone(benchmark::State& state)
{
    World();
    NxScene& scene = *GetDynamicsScene();
    for (auto _ : state)
    {
        scene.simulate(0.02f);
        scene.flushStream();
        scene.fetchResults(NX_RIGID_BODY_FINISHED, true);
    }
}
BENCHMARK(BM_KitSimulateAlone);

void BM_FixedStep(benchmark::State& state)
{
    PhysicsManager& manager = *World().manager;
    manager.FixedStep();
    s_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
        manager.FixedStep();
    SetAllocationObserver(nullptr);
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(s_Allocations),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FixedStep);

void BM_FrameHooksWithoutFixedStep(benchmark::State& state)
{
    PhysicsManager& manager = *World().manager;
    s_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
    {
        manager.CopyBodyPosesToTransforms();
        manager.InterpolateBodies();
        manager.SimulateStoppedTime();
        manager.StartClothJobs();
    }
    SetAllocationObserver(nullptr);
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(s_Allocations),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameHooksWithoutFixedStep);
} // namespace
