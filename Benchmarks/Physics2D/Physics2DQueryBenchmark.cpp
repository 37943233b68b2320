// The two queries a tap on the board asks, over a board of 64 box tiles on the ground body,
// against a brute-force TestPoint loop over the same fixtures in the same run: the point overlap
// and the ray intersection of an orthographic camera looking along z (the start-in-collider pass
// alone) must be no slower than the loop. The taps walk the board's cells, misses between tiles
// included. "allocations" counts engine allocations per query (the queries' temporaries start on
// the stack: 0); "bytes left" is what the temporary allocator holds after the run beyond what it
// held before: 0.
#include "Benchmarks/Physics2D/Physics2DBenchmarkStart.h"
#include "Modules/Physics2D/Box2DAdapter.h"
#include "Modules/Physics2D/BoxCollider2D.h"
#include "Modules/Physics2D/Physics2DManager.h"
#include "Modules/Physics2D/Physics2DWorld.h"

#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <vector>

namespace
{
constexpr int kSide = 8;
constexpr int kTaps = 256;

int64_t s_Allocations = 0;
void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

struct BoardFixture
{
    BoardFixture()
    {
        StartPhysics2DForBenchmarks();
        for (int row = 0; row < kSide; ++row)
        {
            for (int column = 0; column < kSide; ++column)
            {
                GameObject* gameObject = CreateGameObjectWithComponents("Tile", "Transform", nullptr);
                gameObject->GetTransform()->SetPosition(Vector3f(200.0f + column, row, 0.0f));
                auto* tile = static_cast<BoxCollider2D*>(AddComponentByName(*gameObject, "BoxCollider2D", nullptr));
                tile->SetSize(Vector2f(0.9f, 0.9f));
                tile->Recreate(true, nullptr);
                tiles.push_back(tile);
                fixtures.push_back(tile->GetFixtures()[0]);
            }
        }
        // Quarter-cell steps over the board and a cell around it.
        for (int i = 0; i < kTaps; ++i)
            taps.emplace_back(199.0f + 0.37f * static_cast<float>(i % 27), -1.0f + 0.41f * static_cast<float>(i / 27));
    }

    std::vector<BoxCollider2D*> tiles;
    std::vector<b2Fixture*> fixtures;
    std::vector<Vector2f> taps;
};

BoardFixture& Board()
{
    static BoardFixture board;
    return board;
}

size_t TemporaryBytes()
{
    return GetMemoryHub().AllocatorForLabel(kMemTempAlloc)->GetAllocatedMemorySize();
}

template <class Query, class Finish = void (*)()>
void RunCounted(benchmark::State& state, Query query, Finish finish = [] {})
{
    BoardFixture& board = Board();
    const size_t before = TemporaryBytes();
    s_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    size_t tap = 0;
    int64_t found = 0;
    for (auto _ : state)
    {
        found += query(board.taps[tap]);
        tap = (tap + 1) % board.taps.size();
    }
    SetAllocationObserver(nullptr);
    finish();
    benchmark::DoNotOptimize(found);
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(s_Allocations),
                                                       benchmark::Counter::kAvgIterations);
    state.counters["bytes left"] = static_cast<double>(TemporaryBytes() - before);
}

void BM_TestPointLoopOverTheBoard(benchmark::State& state)
{
    BoardFixture& board = Board();
    RunCounted(state, [&board](const Vector2f& point) {
        for (b2Fixture* fixture : board.fixtures)
        {
            if (FixtureTestPoint2D(*fixture, point))
                return 1;
        }
        return 0;
    });
}
BENCHMARK(BM_TestPointLoopOverTheBoard);

void BM_OverlapPointOnTheBoard(benchmark::State& state)
{
    Board();
    Physics2DManager& manager = *GetPhysics2DManager();
    DynamicArray<Collider2D*> colliders(kMemTempAlloc);
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // The caller's result array keeps its storage between taps and lets it go at the end.
    RunCounted(
        state, [&](const Vector2f& point) { return manager.OverlapPoint(point, -1, colliders, -kInfinity, kInfinity); },
        [&] { colliders.Clear(); });
}
BENCHMARK(BM_OverlapPointOnTheBoard);

void BM_GetRayIntersectionOfATapOnTheBoard(benchmark::State& state)
{
    Board();
    Physics2DManager& manager = *GetPhysics2DManager();
    RunCounted(state, [&](const Vector2f& point) {
        RaycastHit2D hit;
        return manager.GetRayIntersection(Vector3f(point.x, point.y, -10.0f), Vector3f(0.0f, 0.0f, 1.0f), -1, &hit, 1,
                                          1000.0f);
    });
}
BENCHMARK(BM_GetRayIntersectionOfATapOnTheBoard);
} // namespace
