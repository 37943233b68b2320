// The computer player's search from mid-game positions at depths 1 to 6, with nodes per second.
// The game waits 1.5 s on the computer's turn; the aim is depth 4 under 10 ms, depth 6 under 50 ms.
#include "Game/Reversi/ReversiAI.h"
#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Benchmarks/Reversi/ReversiScriptRuntime.h"
#include "Tests/Reversi/ReversiPlayedPositions.h"
#include "Tests/Reversi/ReversiScanOrderSearch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <time.h>

namespace
{
void BM_BestMove(benchmark::State& state)
{
    StartReversiScriptRuntime();
    ReversiAI* ai = ReversiAI::New();
    ai->Start();
    ai->SetAIParameters(5, 2, 3, 4, static_cast<int32_t>(state.range(0)), 100);
    ReversiBoard* board = ReversiBoard::New();
    board->AssignPosition(ReversiPlayedPosition(7, 20));
    ai->nodesSearched = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ai->BestMove(board, -1));
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(ai->nodesSearched), benchmark::Counter::kIsRate);
    state.counters["nodes"] = benchmark::Counter(static_cast<double>(ai->nodesSearched), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BestMove)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// The thread's own CPU time: one core's work, whatever else the machine runs.
double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// The same 32 mid-game positions as the search's pinned depth-6 table: each search timed alone;
// the worst must stay under 50 ms on one core. On a shared machine other programs slow single
// searches down at random, so each position's best time over the repetitions is kept as well:
// worst_best_ms is the slowest position at its best, worst_ms the slowest search of all.
template <class SearchOnce>
void TimeDepthSixTable(benchmark::State& state, SearchOnce&& searchOnce)
{
    StartReversiScriptRuntime();
    constexpr uint64_t kPositions = kReversiMidGameLastSeed - kReversiMidGameFirstSeed + 1;
    double bestMs[kPositions];
    std::fill(std::begin(bestMs), std::end(bestMs), 1e30);
    double worstMs = 0;
    double totalMs = 0;
    int searches = 0;
    for (auto _ : state)
    {
        for (uint64_t seed = kReversiMidGameFirstSeed; seed <= kReversiMidGameLastSeed; ++seed)
        {
            ReversiAI* ai = ReversiAI::New();
            ai->Start();
            ai->SetAIParameters(5, 2, 3, 4, 6, 100);
            const ReversiPosition position = ReversiPlayedPosition(seed, ReversiMidGamePlies(seed));
            ReversiBoard* board = ReversiBoard::New();
            board->AssignPosition(position);
            const double start = ThreadMilliseconds();
            benchmark::DoNotOptimize(searchOnce(ai, board, position, ReversiMidGameColour(seed)));
            const double ms = ThreadMilliseconds() - start;
            double& best = bestMs[seed - kReversiMidGameFirstSeed];
            best = std::min(best, ms);
            worstMs = std::max(worstMs, ms);
            totalMs += ms;
            ++searches;
        }
    }
    const double worstBestMs = *std::max_element(std::begin(bestMs), std::end(bestMs));
    state.counters["worst_ms"] = worstMs;
    state.counters["worst_best_ms"] = worstBestMs;
    state.counters["mean_ms"] = totalMs / searches;
    state.counters["budget_over_worst_best"] = worstBestMs > 0 ? 50.0 / worstBestMs : 0;
}

void BM_BestMoveDepthSixTable(benchmark::State& state)
{
    TimeDepthSixTable(state, [](ReversiAI* ai, ReversiBoard* board, const ReversiPosition&, int32_t colour) {
        return ai->BestMove(board, colour);
    });
}
BENCHMARK(BM_BestMoveDepthSixTable)->Unit(benchmark::kMillisecond)->Iterations(5);

// The scan-order search the game shipped with, on the same table: the reference the ranks are
// held to, and what the search costs without its early stops and move order (on the portable
// board rules, where the game's search uses the widest instructions the processor has).
void BM_ScanOrderDepthSixTable(benchmark::State& state)
{
    TimeDepthSixTable(state, [](ReversiAI* ai, ReversiBoard*, const ReversiPosition& position, int32_t colour) {
        return ReversiScanOrderSearch{*ai}.BestMove(position, colour);
    });
}
BENCHMARK(BM_ScanOrderDepthSixTable)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
