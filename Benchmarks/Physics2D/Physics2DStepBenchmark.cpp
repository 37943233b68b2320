// The 2D manager's fixed step over 1,000 awake rigid bodies in chains eight levels deep, against
// the same run done by hand: the world's step, then setting the same transforms to their bodies'
// poses in a plain loop (parents first, the rigid bodies' transform message muted so only the
// transforms' own work is counted). The difference is the manager's share (bucket walk, tilt
// keeping, write guards, message bits); the step stays within twice the plain run. The world's
// step alone is shown too: Box2D integrates 1,000 islands of one body in about as long as the
// loop takes. "allocations" counts the engine allocations per step after the first: 0.
#include "Benchmarks/Physics2D/Physics2DBenchmarkStart.h"
#include "Modules/Physics2D/Box2DAdapter.h"
#include "Modules/Physics2D/Physics2DManager.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/Physics2DWorld.h"
#include "Modules/Physics2D/Rigidbody2D.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int kChains = 125;
constexpr int kDepth = 8;

int64_t s_Allocations = 0;
void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

// The classes started as the player starts them, the managers in their slots and the bodies,
// made once for every benchmark of the program; ordered parents first.
struct BodiesFixture
{
    BodiesFixture()
    {
        StartPhysics2DForBenchmarks();
        std::vector<std::vector<Rigidbody2D*>> levels(kDepth);
        for (int chain = 0; chain < kChains; ++chain)
        {
            Transform* parent = nullptr;
            for (int level = 0; level < kDepth; ++level)
            {
                GameObject* gameObject = CreateGameObjectWithComponents("Body", "Transform", nullptr);
                Transform* transform = gameObject->GetTransform();
                if (parent != nullptr)
                    transform->SetParent(parent);
                transform->SetPosition(Vector3f(static_cast<float>(chain), static_cast<float>(level), 0.0f));
                auto* body = static_cast<Rigidbody2D*>(AddComponentByName(*gameObject, "Rigidbody2D", nullptr));
                body->SetSleepingMode(RigidbodySleepMode2D::NeverSleep);
                levels[static_cast<size_t>(level)].push_back(body);
                parent = transform;
            }
        }
        for (const std::vector<Rigidbody2D*>& level : levels)
            ordered.insert(ordered.end(), level.begin(), level.end());
    }

    std::vector<Rigidbody2D*> ordered;
};

BodiesFixture& Bodies()
{
    static BodiesFixture bodies;
    return bodies;
}

void BM_WorldStepAlone(benchmark::State& state)
{
    Bodies();
    for (auto _ : state)
        StepWorld2D(*GetPhysics2DWorld(), 0.02f, 8, 3);
}
BENCHMARK(BM_WorldStepAlone);

void BM_WorldStepThenSetTransformsInAPlainLoop(benchmark::State& state)
{
    BodiesFixture& bodies = Bodies();
    MessageHandlerTable& table = *GetMessageHandlerTable();
    table.SetMessageSupport(Rigidbody2D::kClassID, kOnTransformChanged.messageID, false);
    for (auto _ : state)
    {
        StepWorld2D(*GetPhysics2DWorld(), 0.02f, 8, 3);
        for (Rigidbody2D* body : bodies.ordered)
        {
            const Body2DPose pose = GetBodyPose2D(*body->GetBody());
            Transform& transform = *body->GetTransformIfAttached();
            Vector3f position;
            Quaternionf rotation;
            transform.GetPositionAndRotation(position, rotation);
            const Quaternionf turned(0.0f, 0.0f, std::sin(pose.angle * 0.5f), std::cos(pose.angle * 0.5f));
            transform.SetPositionAndRotation(Vector3f(pose.position.x, pose.position.y, position.z), turned);
        }
    }
    table.SetMessageSupport(Rigidbody2D::kClassID, kOnTransformChanged.messageID, true);
}
BENCHMARK(BM_WorldStepThenSetTransformsInAPlainLoop);

void BM_Physics2DFixedStep(benchmark::State& state)
{
    Bodies();
    Physics2DManager& manager = *GetPhysics2DManager();
    manager.Step();
    s_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
        manager.Step();
    SetAllocationObserver(nullptr);
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(s_Allocations),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Physics2DFixedStep);
} // namespace
