// The plane cache's lookup over 100,000 stored cells (the cell, the direction and the hash of
// each query computed in the lookup) against a bare hash-map lookup of the same keys computed
// beforehand, in the same run: the cache is to take at most 1.5x the bare lookup's time.
#include "Modules/Particles/CollisionPlaneCache.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
constexpr int kCells = 100000;
constexpr float kVoxelSize = 0.5f;

struct Query
{
    Vector3f start;
    Vector3f direction;
    uint64_t key;
};

struct StoredCells
{
    StoredCells()
    {
        std::mt19937 random(5);
        std::uniform_real_distribution<float> spread(-200.0f, 200.0f);
        bare.set_empty_key(CollisionPlaneCache::EmptyKey());
        bare.set_deleted_key(CollisionPlaneCache::DeletedKey());
        while (static_cast<int>(queries.size()) < kCells)
        {
            const Vector3f start(spread(random), spread(random) * 0.25f, spread(random));
            const Vector3f direction(0.1f, -1.0f, 0.2f);
            const CollisionPlaneEntry entry{{0, 1, 0}, start.y, 1, 2};
            if (!cache.Add(start, direction, entry, kVoxelSize))
                continue;
            const uint64_t key = CollisionPlaneCache::ComputeKey(start, direction, kVoxelSize);
            if (bare.count(key) != 0)
                continue;
            bare[key] = entry;
            queries.push_back(Query{start, direction, key});
        }
        std::shuffle(queries.begin(), queries.end(), random);
    }

    struct KeyHash
    {
        size_t operator()(uint64_t key) const { return static_cast<size_t>(key >> 32); }
    };
    CollisionPlaneCache cache;
    google::dense_hash_map<uint64_t, CollisionPlaneEntry, KeyHash, std::equal_to<uint64_t>,
                           LabelledHashTableAllocator<std::pair<const uint64_t, CollisionPlaneEntry>, kMemSTL>>
        bare;
    std::vector<Query> queries;
};

StoredCells& Cells()
{
    static StoredCells cells;
    return cells;
}

void BM_PlaneCacheFind(benchmark::State& state)
{
    StoredCells& cells = Cells();
    size_t found = 0;
    for (auto _ : state)
    {
        for (const Query& query : cells.queries)
        {
            CollisionPlaneEntry entry;
            found += cells.cache.Find(query.start, query.direction, kVoxelSize, entry) ? 1 : 0;
            benchmark::DoNotOptimize(entry);
        }
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_PlaneCacheFind)->Unit(benchmark::kMicrosecond);

void BM_BareMapFindOfPrecomputedKeys(benchmark::State& state)
{
    StoredCells& cells = Cells();
    size_t found = 0;
    for (auto _ : state)
    {
        for (const Query& query : cells.queries)
        {
            const auto entry = cells.bare.find(query.key);
            found += entry != cells.bare.end() ? 1 : 0;
            benchmark::DoNotOptimize(entry);
        }
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_BareMapFindOfPrecomputedKeys)->Unit(benchmark::kMicrosecond);
} // namespace
