// The message pass after a step with 1,000 touching pairs (unit boxes on awake bodies resting
// on one long static ground, apart from each other), against a plain loop that sends the same
// stay messages to the same game objects in the same run: the pass must stay within twice the
// loop. "allocations" counts engine allocations per pass once the first pass has sized the
// pending array: 0.
#include "Benchmarks/Physics2D/Physics2DBenchmarkStart.h"
#include "Modules/Physics2D/BoxCollider2D.h"
#include "Modules/Physics2D/CollisionListener2D.h"
#include "Modules/Physics2D/Physics2DManager.h"
#include "Modules/Physics2D/Physics2DWorld.h"
#include "Modules/Physics2D/Rigidbody2D.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kPairs = 1000;
constexpr float kLeft = -5000.0f;

int64_t s_PassAllocations = 0;
void CountPassAllocation(size_t, MemoryLabel)
{
    ++s_PassAllocations;
}

struct RestingBoxes
{
    RestingBoxes()
    {
        StartPhysics2DForBenchmarks();
        ground = CreateGameObjectWithComponents("Long Ground", "Transform", nullptr);
        ground->GetTransform()->SetPosition(Vector3f(kLeft + kPairs, -100.0f, 0.0f));
        auto* floor = static_cast<BoxCollider2D*>(AddComponentByName(*ground, "BoxCollider2D", nullptr));
        floor->SetSize(Vector2f(2.0f * kPairs + 4.0f, 1.0f));
        floor->Recreate(true, nullptr);
        for (int i = 0; i < kPairs; ++i)
        {
            GameObject* box = CreateGameObjectWithComponents("Resting Box", "Transform", nullptr);
            box->GetTransform()->SetPosition(Vector3f(kLeft + 1.0f + 2.0f * static_cast<float>(i), -99.0f, 0.0f));
            auto* body = static_cast<Rigidbody2D*>(AddComponentByName(*box, "Rigidbody2D", nullptr));
            body->SetSleepingMode(RigidbodySleepMode2D::NeverSleep);
            auto* collider = static_cast<BoxCollider2D*>(AddComponentByName(*box, "BoxCollider2D", nullptr));
            collider->SetSize(Vector2f(1.0f, 1.0f));
            collider->Recreate(true, nullptr);
            boxes.push_back(box);
        }
        // Two steps: the contacts begin, then every pair touches.
        GetPhysics2DManager()->Step();
        GetPhysics2DManager()->Step();
        for (const auto& [pair, record] : GetPhysics2DManager()->GetCollisionListener().GetRecords())
            copies.push_back(record);
    }

    GameObject* ground = nullptr;
    std::vector<GameObject*> boxes;
    std::vector<ContactRecord2D> copies;
};

RestingBoxes& Boxes()
{
    static RestingBoxes boxes;
    return boxes;
}

void BM_PlainLoopSendingTheStays(benchmark::State& state)
{
    RestingBoxes& scene = Boxes();
    for (auto _ : state)
    {
        for (ContactRecord2D& copy : scene.copies)
        {
            MessagePayload payload;
            payload.kind = kMessageParameterCollision2D;
            payload.value.pointer = &copy;
            copy.aSide = true;
            copy.colliderA->GetGameObject()->SendMessageToComponents(kOnCollisionStay2D, payload);
            copy.aSide = false;
            copy.colliderB->GetGameObject()->SendMessageToComponents(kOnCollisionStay2D, payload);
        }
    }
    state.counters["pairs"] = static_cast<double>(scene.copies.size());
}
BENCHMARK(BM_PlainLoopSendingTheStays);

void BM_SendContactMessages(benchmark::State& state)
{
    RestingBoxes& scene = Boxes();
    CollisionListener2D& listener = GetPhysics2DManager()->GetCollisionListener();
    listener.SendContactMessages();
    s_PassAllocations = 0;
    SetAllocationObserver(&CountPassAllocation);
    for (auto _ : state)
        listener.SendContactMessages();
    SetAllocationObserver(nullptr);
    state.counters["pairs"] = static_cast<double>(listener.GetRecords().size());
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_PassAllocations), benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(scene.boxes.data());
}
BENCHMARK(BM_SendContactMessages);
} // namespace
