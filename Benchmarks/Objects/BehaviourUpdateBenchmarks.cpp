// One Update pass over 10,000 behaviours spread over 10 execution-order buckets, against a plain
// loop of virtual calls over a vector of the same behaviours (the aim: within 2x of it). The pass
// walks each bucket's array by index and skips the holes left by behaviours that leave during it;
// this shows what that costs.
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassType.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kBehaviourCount = 10000;
constexpr int kBucketCount = 10;

// A WindZone (class 182) that counts its updates.
class CountingBehaviour : public BareClass<182>
{
public:
    CountingBehaviour(MemoryLabel label, ObjectCreationMode mode) : BareClass<182>(label, mode) {}
    void Update() override { ++updates; }

    BehaviourListNode node{this};
    int64_t updates = 0;
};

struct Population
{
    Population()
    {
        CreateBehaviourManagers();
        for (int i = 0; i < kBehaviourCount; ++i)
        {
            CountingBehaviour* behaviour =
                ConstructEngineObject<CountingBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
            GetBehaviourManager().AddBehaviour(behaviour->node, i % kBucketCount);
            behaviours.push_back(behaviour);
        }
    }
    ~Population()
    {
        for (CountingBehaviour* behaviour : behaviours)
            DestructAndFreeObject(behaviour);
        DestroyBehaviourManagers();
    }
    std::vector<CountingBehaviour*> behaviours;
};

void BM_BehaviourManagerPass(benchmark::State& state)
{
    Population population;
    for (auto _ : state)
        GetBehaviourManager().Update();
    benchmark::DoNotOptimize(population.behaviours.front()->updates);
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
}
BENCHMARK(BM_BehaviourManagerPass);

void BM_PlainVirtualLoop(benchmark::State& state)
{
    Population population;
    for (auto _ : state)
    {
        for (Behaviour* behaviour : population.behaviours)
            behaviour->Update();
    }
    benchmark::DoNotOptimize(population.behaviours.front()->updates);
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
}
BENCHMARK(BM_PlainVirtualLoop);
} // namespace
