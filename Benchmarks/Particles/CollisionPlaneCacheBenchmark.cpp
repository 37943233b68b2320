// The plane cache's lookup over 100,000 stored cells (the cell, the direction and the hash of
// each query computed in the lookup) against a bare lookup of the same keys computed beforehand
// in a table of the cache's own type, in the same run: the cache is to take at most 1.5x the
// bare lookup's time. The cache is asked as the collision module asks it, in runs of rays; both
// read the stored plane of every key they find, and both walk the queries in the same shuffled
// order, so neither is helped by a cell the one before it brought into the processor's cache.
// BM_PlaneCacheFindOverBareMap times the two passes alternately within each iteration (each
// after an untimed pass over its own table) and reports their ratio, which holds steadier on a
// loaded machine than the separate times. BM_PlaneCacheFindOneRay asks for one ray at a time.
#include "Modules/Particles/CollisionPlaneCache.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace
{
constexpr int kCells = 100000;
constexpr float kVoxelSize = 0.5f;
// The collision module's run of particles per lookup call.
constexpr size_t kRun = 128;

struct StoredCells
{
    StoredCells()
    {
        std::mt19937 random(5);
        std::uniform_real_distribution<float> spread(-200.0f, 200.0f);
        bare.set_empty_key(CollisionPlaneCache::EmptyKey());
        bare.set_deleted_key(CollisionPlaneCache::DeletedKey());
        std::vector<size_t> order;
        while (static_cast<int>(keys.size()) < kCells)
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
            starts.push_back(start);
            directions.push_back(direction);
            keys.push_back(key);
        }
        order.resize(keys.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::shuffle(order.begin(), order.end(), random);
        Shuffle(starts, order);
        Shuffle(directions, order);
        Shuffle(keys, order);
    }

    template <class T>
    static void Shuffle(std::vector<T>& values, const std::vector<size_t>& order)
    {
        std::vector<T> shuffled(values.size());
        for (size_t i = 0; i < order.size(); ++i)
            shuffled[i] = values[order[i]];
        values.swap(shuffled);
    }

    CollisionPlaneCache cache;
    // The cache's own table type, without the cache around it.
    CollisionPlaneCache::Map bare;
    std::vector<Vector3f> starts;
    std::vector<Vector3f> directions;
    std::vector<uint64_t> keys;
};

StoredCells& Cells()
{
    static StoredCells cells;
    return cells;
}

// Not inlined, so that every benchmark below times the same code of each pass.
// The collision module's way: runs of particles, their answers in a small buffer it then reads.
[[gnu::noinline]] size_t FindThroughCache(StoredCells& cells)
{
    CollisionPlaneEntry entries[kRun];
    bool found[kRun];
    size_t hits = 0;
    for (size_t first = 0; first < cells.keys.size(); first += kRun)
    {
        const size_t run = std::min(kRun, cells.keys.size() - first);
        hits += cells.cache.FindMany(cells.starts.data() + first, cells.directions.data() + first, run, kVoxelSize,
                                     entries, found);
        benchmark::DoNotOptimize(entries);
        benchmark::DoNotOptimize(found);
    }
    return hits;
}

[[gnu::noinline]] size_t FindInBareMap(StoredCells& cells)
{
    CollisionPlaneEntry entries[kRun];
    size_t hits = 0;
    for (size_t first = 0; first < cells.keys.size(); first += kRun)
    {
        const size_t run = std::min(kRun, cells.keys.size() - first);
        for (size_t i = 0; i < run; ++i)
        {
            const auto entry = cells.bare.find(cells.keys[first + i]);
            if (entry == cells.bare.end())
                continue;
            entries[i] = entry->second;
            ++hits;
        }
        benchmark::DoNotOptimize(entries);
    }
    return hits;
}

void ReportFound(benchmark::State& state, size_t found)
{
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kCells);
}

void BM_PlaneCacheFind(benchmark::State& state)
{
    StoredCells& cells = Cells();
    size_t found = 0;
    for (auto _ : state)
        found += FindThroughCache(cells);
    ReportFound(state, found);
}
BENCHMARK(BM_PlaneCacheFind)->Unit(benchmark::kMicrosecond);

void BM_BareMapFindOfPrecomputedKeys(benchmark::State& state)
{
    StoredCells& cells = Cells();
    size_t found = 0;
    for (auto _ : state)
        found += FindInBareMap(cells);
    ReportFound(state, found);
}
BENCHMARK(BM_BareMapFindOfPrecomputedKeys)->Unit(benchmark::kMicrosecond);

void BM_PlaneCacheFindOverBareMap(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    StoredCells& cells = Cells();
    size_t found = 0;
    Clock::duration cache{};
    Clock::duration bare{};
    for (auto _ : state)
    {
        // Each timed pass follows an untimed one over the same table, so it finds its table as
        // warm as when run alone, not evicted by the other's.
        FindThroughCache(cells);
        const Clock::time_point cacheStart = Clock::now();
        found += FindThroughCache(cells);
        const Clock::duration cacheTime = Clock::now() - cacheStart;
        FindInBareMap(cells);
        const Clock::time_point bareStart = Clock::now();
        found += FindInBareMap(cells);
        const Clock::duration bareTime = Clock::now() - bareStart;
        cache += cacheTime;
        bare += bareTime;
        state.SetIterationTime(std::chrono::duration<double>(cacheTime + bareTime).count());
    }
    state.counters["cache_us"] = benchmark::Counter(std::chrono::duration<double>(cache).count() * 1e6 / state.iterations());
    state.counters["bare_us"] = benchmark::Counter(std::chrono::duration<double>(bare).count() * 1e6 / state.iterations());
    state.counters["ratio"] = std::chrono::duration<double>(cache).count() / std::chrono::duration<double>(bare).count();
    ReportFound(state, found / 2);
}
BENCHMARK(BM_PlaneCacheFindOverBareMap)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One ray at a time, as a caller with a single particle asks: every lookup waits behind its own
// key's arithmetic.
void BM_PlaneCacheFindOneRay(benchmark::State& state)
{
    StoredCells& cells = Cells();
    size_t found = 0;
    for (auto _ : state)
    {
        for (size_t i = 0; i < cells.keys.size(); ++i)
        {
            CollisionPlaneEntry entry;
            found += cells.cache.Find(cells.starts[i], cells.directions[i], kVoxelSize, entry) ? 1 : 0;
            benchmark::DoNotOptimize(entry);
        }
    }
    ReportFound(state, found);
}
BENCHMARK(BM_PlaneCacheFindOneRay)->Unit(benchmark::kMicrosecond);
} // namespace
