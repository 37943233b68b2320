// CharacterController::Move among 200 static boxes, with no script handling its hits, against
// the kit controller's move alone over the same scene (its convex sweeps are nearly all of it):
// "sweeps" per move, and "engine_allocations" stays at 0 when no one handles the hits.
#include "Modules/Physics/PhysicsClasses.h"
#include "Modules/Physics/PhysicsKitConversions.h"
#include "Modules/Physics/PhysicsWorld.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int kBoxes = 200;
// Far from anything else a benchmark of this program puts in the scene.
constexpr float kFloorY = -500.0f;

int64_t s_ControllerAllocations = 0;
void CountControllerAllocation(size_t, MemoryLabel)
{
    ++s_ControllerAllocations;
}

// A floor with 200 boxes on a grid and a controller standing between four of them, made once.
CharacterController& MakeYard()
{
    static CharacterController* s_Controller = [] {
        InitializeManagerClassIDs();
        PhysicsManager::InitializeClass();
        if (GetPhysicsManagerIfExists() == nullptr)
        {
            auto* manager = static_cast<PhysicsManager*>(
                ClassRegistry::CreateObject(PhysicsManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
            SetGlobalManager(kPhysicsManagerSlot, manager);
            manager->Awaken(AwakeMode::ManagerFromCode);
        }
        GameObject* floor = CreateGameObjectWithComponents("Floor", "Transform", nullptr);
        floor->GetTransform()->SetPosition(Vector3f(0.0f, kFloorY - 0.5f, 0.0f));
        static_cast<BoxCollider*>(AddComponentByName(*floor, "BoxCollider", nullptr))
            ->SetSize(Vector3f(100.0f, 1.0f, 100.0f));
        for (int i = 0; i < kBoxes; ++i)
        {
            GameObject* box = CreateGameObjectWithComponents("Box", "Transform", nullptr);
            const float x = 3.0f * static_cast<float>(i % 20) - 28.5f;
            const float z = 3.0f * static_cast<float>(i / 20) - 13.5f;
            box->GetTransform()->SetPosition(Vector3f(x, kFloorY + 0.5f, z));
            AddComponentsByNames(*box, "BoxCollider", nullptr);
        }
        GameObject* walker = CreateGameObjectWithComponents("Walker", "Transform", nullptr);
        walker->GetTransform()->SetPosition(Vector3f(0.0f, kFloorY + 1.1f, 0.0f));
        return static_cast<CharacterController*>(AddComponentByName(*walker, "CharacterController", nullptr));
    }();
    return *s_Controller;
}

// Back and forth along x, pressed onto the floor: each pair of moves ends where it began.
const Vector3f kMoves[2] = {Vector3f(0.4f, -0.1f, 0.05f), Vector3f(-0.4f, -0.1f, -0.05f)};

void BM_KitControllerMove(benchmark::State& state)
{
    NxController& kit = *MakeYard().GetKitController();
    const uint64_t sweepsBefore = kit.getSweepCount();
    int64_t moves = 0;
    for (auto _ : state)
    {
        uint32_t flags = 0;
        kit.move(ToKit(kMoves[moves & 1]), 0xFFFFFFFFu, 0.0f, flags);
        benchmark::DoNotOptimize(flags);
        ++moves;
    }
    state.counters["sweeps"] = static_cast<double>(kit.getSweepCount() - sweepsBefore) / static_cast<double>(moves);
}
BENCHMARK(BM_KitControllerMove)->Unit(benchmark::kMicrosecond);

void BM_CharacterControllerMove(benchmark::State& state)
{
    CharacterController& controller = MakeYard();
    const uint64_t sweepsBefore = controller.GetKitController()->getSweepCount();
    int64_t moves = 0;
    s_ControllerAllocations = 0;
    SetAllocationObserver(&CountControllerAllocation);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(controller.Move(kMoves[moves & 1]));
        ++moves;
    }
    SetAllocationObserver(nullptr);
    state.counters["engine_allocations"] = static_cast<double>(s_ControllerAllocations);
    state.counters["sweeps"] = static_cast<double>(controller.GetKitController()->getSweepCount() - sweepsBefore) /
                               static_cast<double>(moves);
}
BENCHMARK(BM_CharacterControllerMove)->Unit(benchmark::kMicrosecond);
} // namespace
