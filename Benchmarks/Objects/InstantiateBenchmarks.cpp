// A 100-game-object hierarchy (each with a transform and a box collider, four children per
// node) instantiated 1,000 times, and the 1,000 copies destroyed, each phase timed on its own.
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Instantiate.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>

#include <cassert>
#include <vector>

namespace
{
constexpr int kGameObjectsPerHierarchy = 100;
constexpr int kObjectsPerHierarchy = kGameObjectsPerHierarchy * 3;
constexpr int kCopies = 1000;

GameObject* MakeHierarchy()
{
    std::vector<GameObject*> parts;
    for (int i = 0; i < kGameObjectsPerHierarchy; ++i)
    {
        GameObject* part = CreateGameObjectWithComponents("Part", "Transform", "BoxCollider", nullptr);
        assert(part != nullptr && part->GetComponentCount() == 2);
        if (i > 0)
            part->GetTransform()->SetParent(parts[(i - 1) / 4]->GetTransform());
        part->GetTransform()->SetLocalPosition(Vector3f(0.1f * i, 0.0f, 1.0f));
        parts.push_back(part);
    }
    return parts.front();
}

std::vector<Object*> InstantiateCopies(GameObject& prefab)
{
    std::vector<Object*> copies;
    copies.reserve(kCopies);
    for (int i = 0; i < kCopies; ++i)
        copies.push_back(InstantiateObject(prefab));
    return copies;
}

void DestroyCopies(std::vector<Object*>& copies)
{
    for (Object* copy : copies)
        DestroyObjectChecked(copy, false);
    copies.clear();
}

void BM_Instantiate100ObjectHierarchy1000Times(benchmark::State& state)
{
    GameObject* prefab = MakeHierarchy();
    for (auto _ : state)
    {
        std::vector<Object*> copies = InstantiateCopies(*prefab);
        state.PauseTiming();
        DestroyCopies(copies);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCopies * kObjectsPerHierarchy);
    DestroyObjectChecked(prefab, false);
}
BENCHMARK(BM_Instantiate100ObjectHierarchy1000Times)->Unit(benchmark::kMillisecond);

void BM_Destroy1000InstantiatedHierarchies(benchmark::State& state)
{
    GameObject* prefab = MakeHierarchy();
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<Object*> copies = InstantiateCopies(*prefab);
        state.ResumeTiming();
        DestroyCopies(copies);
    }
    state.SetItemsProcessed(state.iterations() * kCopies * kObjectsPerHierarchy);
    DestroyObjectChecked(prefab, false);
}
BENCHMARK(BM_Destroy1000InstantiatedHierarchies)->Unit(benchmark::kMillisecond);
} // namespace
