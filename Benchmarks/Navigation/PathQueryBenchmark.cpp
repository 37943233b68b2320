// Path queries per second: sliced searches run to completion between 1,000 random polygon pairs
// of a 32 x 32-tile mesh (4 x 4 cells a tile, about one cell in eight blocked, three area costs),
// against a plain A* over the same polygon graph with the standard containers and the same edge
// costs (portal points chosen as the query chooses them, the same heuristic). The query's own
// searches must allocate nothing after init; the counter "allocations" says how often they did.

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Modules/Navigation/Core/dtNavMeshQuery.h"
#include "Benchmarks/Navigation/NavBenchmarkGrid.h"

#include <benchmark/benchmark.h>

#include <queue>
#include <random>
#include <unordered_map>
#include <vector>

namespace
{
constexpr int kTiles = 32;
constexpr int kPairs = 1000;
constexpr int kMaxPath = 1024;

struct Scene
{
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    struct Pair
    {
        PolyRef start, end;
        float startPos[3], endPos[3];
    };
    std::vector<Pair> pairs;
};

Scene& SharedScene()
{
    static Scene scene = [] {
        Scene s;
        const std::vector<uint8_t> set = navbuilder::WriteGridSet(navbench::ScatteredGrid(kTiles));
        s.mesh = dtNavMesh::create();
        s.mesh->initFromSet(set.data(), static_cast<int32_t>(set.size()));
        s.query = dtNavMeshQuery::create(s.mesh, kTiles * kTiles * navbench::kCellsPerTile * navbench::kCellsPerTile);
        s.filter.areaCosts[1] = 1.5f;
        s.filter.areaCosts[2] = 2.0f;
        std::mt19937 random(180);
        std::uniform_real_distribution<float> coordinate(0.5f, kTiles * 8.0f - 0.5f);
        const float extents[3] = {1.0f, 4.0f, 1.0f};
        while (static_cast<int>(s.pairs.size()) < kPairs)
        {
            Scene::Pair pair{};
            float a[3] = {coordinate(random), 0.0f, coordinate(random)};
            float b[3] = {coordinate(random), 0.0f, coordinate(random)};
            a[1] = navbench::SurfaceHeight(a[0], a[2]);
            b[1] = navbench::SurfaceHeight(b[0], b[2]);
            s.query->findNearestPoly(a, extents, s.filter, &pair.start, pair.startPos);
            s.query->findNearestPoly(b, extents, s.filter, &pair.end, pair.endPos);
            if (pair.start != 0 && pair.end != 0)
                s.pairs.push_back(pair);
        }
        return s;
    }();
    return scene;
}

// The plain form: A* with a binary heap of (total, reference) entries that may go stale and a
// hash map of node records, the same costs, portal points and heuristic as the query's search.
float ReferenceAStar(const Scene& scene, const Scene::Pair& pair)
{
    struct Record
    {
        float pos[3];
        float cost;
        float total;
        PolyRef parent;
        bool closed;
    };
    const dtNavMesh& mesh = *scene.mesh;
    const dtNavMeshQuery& query = *scene.query;
    using Entry = std::pair<float, PolyRef>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    std::unordered_map<PolyRef, Record> records;
    float nearest[3];
    query.nearestPointOnPoly(pair.start, pair.endPos, nearest);
    Record start{{pair.startPos[0], pair.startPos[1], pair.startPos[2]}, 0.0f, NavDist(pair.endPos, nearest) * 0.999f, 0, false};
    records.emplace(pair.start, start);
    open.push({start.total, pair.start});
    PolyRef best = pair.start;
    float bestHeuristic = start.total;
    while (!open.empty())
    {
        const auto [total, ref] = open.top();
        open.pop();
        Record& current = records[ref];
        if (current.closed || total > current.total)
            continue;
        current.closed = true;
        if (ref == pair.end)
        {
            best = ref;
            break;
        }
        const dtMeshTile* tile = nullptr;
        const dtTilePoly* poly = nullptr;
        mesh.resolvePolyRefUnchecked(ref, &tile, &poly);
        const Record from = current;
        for (uint32_t i = poly->firstLink; i != kNavNullLink; i = tile->links[i].next)
        {
            const PolyRef next = tile->links[i].ref;
            if (next == 0 || next == from.parent || !query.passesFilter(next, scene.filter))
                continue;
            auto found = records.find(next);
            float pos[3];
            if (found == records.end())
            {
                float left[3], right[3];
                if (NavFailed(query.portalBetweenRefs(ref, next, left, right, nullptr, nullptr)))
                    continue;
                float t;
                PointSegmentDistanceSqr2D(from.pos, left, right, t);
                t = t < 0.05f ? 0.05f : (t > 0.95f ? 0.95f : t);
                if (NavDistSqr(left, right) > 0.0001f)
                    NavLerp(pos, left, right, t);
                else
                    NavCopy(pos, left);
            }
            else
            {
                NavCopy(pos, found->second.pos);
            }
            float cost = from.cost + NavDist(from.pos, pos) * query.traversalCost(scene.filter, ref);
            float heuristic = 0.0f;
            if (next == pair.end)
            {
                cost += NavDist(pos, pair.endPos) * query.traversalCost(scene.filter, next);
            }
            else
            {
                query.nearestPointOnPoly(next, pair.endPos, nearest);
                heuristic = NavDist(pair.endPos, nearest) * 0.999f;
            }
            if (heuristic < bestHeuristic)
            {
                bestHeuristic = heuristic;
                best = next;
            }
            if (found != records.end() && cost + heuristic >= found->second.total)
                continue;
            Record& record = found != records.end() ? found->second : records[next];
            NavCopy(record.pos, pos);
            record.cost = cost;
            record.total = cost + heuristic;
            record.parent = ref;
            record.closed = false;
            open.push({record.total, next});
        }
    }
    return records[best].cost;
}

void BM_NavMeshQueryPaths(benchmark::State& state)
{
    Scene& scene = SharedScene();
    std::vector<PolyRef> path(kMaxPath);
    double cost = 0.0;
    navbench::AllocationWatch allocations;
    navbench::AllocationWatch::reset();
    for (auto _ : state)
    {
        allocations.start();
        for (const Scene::Pair& pair : scene.pairs)
        {
            NavStatus status = scene.query->beginPathSearch(pair.start, pair.end, pair.startPos, pair.endPos, scene.filter);
            while (NavInProgress(status))
                status = scene.query->stepPathSearch(4096, nullptr);
            int count = 0;
            scene.query->finishPathSearch(path.data(), &count, kMaxPath);
            benchmark::DoNotOptimize(count);
        }
        allocations.stop();
    }
    for (const Scene::Pair& pair : scene.pairs)
    {
        NavStatus status = scene.query->beginPathSearch(pair.start, pair.end, pair.startPos, pair.endPos, scene.filter);
        while (NavInProgress(status))
            status = scene.query->stepPathSearch(4096, nullptr);
        const dtSearchNode* end = scene.query->nodePool().find(pair.end);
        cost += end != nullptr ? end->cost : 0.0f;
        int count = 0;
        scene.query->finishPathSearch(path.data(), &count, kMaxPath);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(scene.pairs.size()));
    state.counters["allocations"] = static_cast<double>(navbench::AllocationWatch::count());
    state.counters["cost_sum"] = cost;
}
BENCHMARK(BM_NavMeshQueryPaths)->Unit(benchmark::kMillisecond);

void BM_PlainAStarPaths(benchmark::State& state)
{
    Scene& scene = SharedScene();
    double cost = 0.0;
    for (auto _ : state)
    {
        cost = 0.0;
        for (const Scene::Pair& pair : scene.pairs)
            cost += ReferenceAStar(scene, pair);
        benchmark::DoNotOptimize(cost);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(scene.pairs.size()));
    state.counters["cost_sum"] = cost;
}
BENCHMARK(BM_PlainAStarPaths)->Unit(benchmark::kMillisecond);
} // namespace
