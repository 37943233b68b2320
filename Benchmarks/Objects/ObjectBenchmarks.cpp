// Instance-ID look-up (one probe of the dense map) and the derives-from bit test, each over
// a million calls, against a std::unordered_map probe and a walk of the base-class chain.
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassType.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Player/RuntimeInitialize.h"

#include <benchmark/benchmark.h>

#include <random>
#include <unordered_map>
#include <vector>

namespace
{
constexpr int kCallsPerIteration = 1000000;
constexpr int32_t kTransformClassID = 4;

struct Population
{
    std::vector<Object*> objects;
    std::vector<int32_t> probes;
};

// Live objects, and a million IDs drawn from them in random order.
Population MakePopulation(int count)
{
    Population population;
    for (int i = 0; i < count; ++i)
        population.objects.push_back(
            ClassRegistry::CreateObject(kTransformClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> pick(0, population.objects.size() - 1);
    population.probes.resize(kCallsPerIteration);
    for (int32_t& probe : population.probes)
        probe = population.objects[pick(random)]->GetInstanceID();
    return population;
}

void DestroyPopulation(Population& population)
{
    for (Object* object : population.objects)
        DeleteObject(object);
}

void BM_FindObjectByInstanceID(benchmark::State& state)
{
    Population population = MakePopulation(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        for (const int32_t id : population.probes)
            benchmark::DoNotOptimize(FindObjectByInstanceID(id));
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
    DestroyPopulation(population);
}
BENCHMARK(BM_FindObjectByInstanceID)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_PPtrDereference(benchmark::State& state)
{
    Population population = MakePopulation(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        for (const int32_t id : population.probes)
            benchmark::DoNotOptimize(static_cast<Object*>(PPtr<Object>(id)));
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
    DestroyPopulation(population);
}
BENCHMARK(BM_PPtrDereference)->Arg(50000)->Unit(benchmark::kMillisecond);

// The same probes against the standard library's hash map, for scale. Its identity hash
// keeps neighbouring IDs in neighbouring buckets, as the engine's map does.
void BM_StdUnorderedMapLookup(benchmark::State& state)
{
    Population population = MakePopulation(static_cast<int>(state.range(0)));
    std::unordered_map<int32_t, Object*> map;
    for (Object* object : population.objects)
        map[object->GetInstanceID()] = object;
    for (auto _ : state)
    {
        for (const int32_t id : population.probes)
            benchmark::DoNotOptimize(map.find(id)->second);
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
    DestroyPopulation(population);
}
BENCHMARK(BM_StdUnorderedMapLookup)->Arg(50000)->Unit(benchmark::kMillisecond);

std::vector<std::pair<int32_t, int32_t>> MakeClassPairs()
{
    std::vector<int32_t> registered;
    for (const ClassTableEntry& entry : kClassTable)
        registered.push_back(entry.classID);
    std::mt19937 random(11);
    std::uniform_int_distribution<size_t> pick(0, registered.size() - 1);
    std::vector<std::pair<int32_t, int32_t>> pairs(kCallsPerIteration);
    for (auto& pair : pairs)
        pair = {registered[pick(random)], registered[pick(random)]};
    return pairs;
}

void BM_IsDerivedFrom(benchmark::State& state)
{
    const auto pairs = MakeClassPairs();
    for (auto _ : state)
    {
        int32_t hits = 0;
        for (const auto& [derived, base] : pairs)
            hits += IsDerivedFrom(derived, base) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
}
BENCHMARK(BM_IsDerivedFrom)->Unit(benchmark::kMillisecond);

// What the matrix saves: following base pointers through the class records.
void BM_BaseChainWalk(benchmark::State& state)
{
    const auto pairs = MakeClassPairs();
    for (auto _ : state)
    {
        int32_t hits = 0;
        for (const auto& [derived, base] : pairs)
        {
            const ClassRecord* target = ClassRegistry::FindClass(base);
            for (const ClassRecord* walk = ClassRegistry::FindClass(derived); walk != nullptr; walk = walk->base)
            {
                if (walk == target)
                {
                    ++hits;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
}
BENCHMARK(BM_BaseChainWalk)->Unit(benchmark::kMillisecond);
} // namespace
