// Instance-ID look-ups at 100k and 1M live objects, in creation order and at random, through
// the engine's map against the same dense table hashed with Robert Jenkins' integer hash (what
// the map used before) in the same run; and creating and destroying objects in churn at two
// totals, whose time per object should not grow with the total.
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <benchmark/benchmark.h>

#include <sparsehash/dense_hash_map>

#include <algorithm>
#include <chrono>
#include <deque>
#include <random>
#include <vector>

namespace
{
constexpr int32_t kGameObjectClassID = 1;
constexpr int kProbes = 1 << 20;

struct JenkinsHash
{
    size_t operator()(int32_t id) const
    {
        uint32_t a = static_cast<uint32_t>(id);
        a = (a + 0x7ed55d16u) + (a << 12);
        a = (a ^ 0xc761c23cu) ^ (a >> 19);
        a = (a + 0x165667b1u) + (a << 5);
        a = (a + 0xd3a2646cu) ^ (a << 9);
        a = (a + 0xfd7046c5u) + (a << 3);
        a = (a ^ 0xb55a4f09u) ^ (a >> 16);
        return a;
    }
};

using JenkinsMap = google::dense_hash_map<int32_t, Object*, JenkinsHash>;

Object* NewObject()
{
    return ClassRegistry::CreateObject(kGameObjectClassID, 0, kMemBaseObject, ObjectCreationMode::Default);
}

// Live objects, and probes over them either in creation order or shuffled.
struct Population
{
    explicit Population(int count, bool random)
    {
        objects.reserve(count);
        for (int i = 0; i < count; ++i)
            objects.push_back(NewObject());
        probes.reserve(kProbes);
        for (int i = 0; i < kProbes; ++i)
            probes.push_back(objects[i % count]->GetInstanceID());
        if (random)
            std::shuffle(probes.begin(), probes.end(), std::mt19937(7));
    }
    ~Population()
    {
        for (Object* object : objects)
            DeleteObject(object);
    }

    std::vector<Object*> objects;
    std::vector<int32_t> probes;
};

template <class Lookup>
double NanosecondsPerProbe(const std::vector<int32_t>& probes, Lookup lookup)
{
    const auto start = std::chrono::steady_clock::now();
    for (const int32_t id : probes)
        benchmark::DoNotOptimize(lookup(id));
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
           static_cast<double>(probes.size());
}

// Arguments: live objects, 0 for creation order or 1 for random order.
void BM_InstanceIDLookup(benchmark::State& state)
{
    Population population(static_cast<int>(state.range(0)), state.range(1) != 0);
    JenkinsMap reference;
    reference.set_empty_key(kInstanceIDMapEmptyKey);
    reference.set_deleted_key(kInstanceIDMapDeletedKey);
    reference.resize(kInstanceIDMapExpectedElements);
    for (Object* object : population.objects)
        reference[object->GetInstanceID()] = object;

    double engineNs = 0;
    double referenceNs = 0;
    for (auto _ : state)
    {
        engineNs += NanosecondsPerProbe(population.probes, [](int32_t id) { return FindObjectByInstanceID(id); });
        referenceNs += NanosecondsPerProbe(population.probes, [&](int32_t id) { return reference.find(id)->second; });
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["engine_ns"] = engineNs / iterations;
    state.counters["jenkins_ns"] = referenceNs / iterations;
    state.counters["jenkins_over_engine"] = engineNs > 0 ? referenceNs / engineNs : 0;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kProbes * 2);
}
BENCHMARK(BM_InstanceIDLookup)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

// Creates the given total of objects while destroying the oldest, 10k alive at a time; the
// time per object is the counter to compare across totals.
void BM_InstanceIDChurn(benchmark::State& state)
{
    constexpr size_t kAlive = 10000;
    const int64_t total = state.range(0);
    for (auto _ : state)
    {
        std::deque<Object*> alive;
        const auto start = std::chrono::steady_clock::now();
        for (int64_t i = 0; i < total; ++i)
        {
            alive.push_back(NewObject());
            if (alive.size() > kAlive)
            {
                DeleteObject(alive.front());
                alive.pop_front();
            }
        }
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        state.counters["ns_per_object"] = ns / static_cast<double>(total);
        for (Object* object : alive)
            DeleteObject(object);
    }
}
BENCHMARK(BM_InstanceIDChurn)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
}
