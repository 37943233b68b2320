// The computer player's search from mid-game positions at depths 1 to 6, with nodes per second.
// The game waits 1.5 s on the computer's turn; the aim is depth 4 under 10 ms, depth 6 under 50 ms.
#include "Game/Reversi/ReversiAI.h"
#include "Game/Reversi/RegisterReversi.h"
#include "Game/Reversi/ReversiRandom.h"
#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/Lintra/LintraRuntime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <time.h>

namespace
{
ReversiPosition MidGame(uint64_t seed)
{
    ReversiPosition p = MakeEmptyReversiPosition();
    p.tiles[27] = p.tiles[36] = 1;
    p.tiles[28] = p.tiles[35] = -1;
    ReversiUpdateCounts(p);
    ReversiRandom random(seed);
    int32_t colour = 1;
    for (int ply = 0; ply < 20; ++ply, colour = -colour)
    {
        int32_t pick = random.Range(0, ReversiValidMoveCount(p, colour));
        for (int32_t s = 0; s < 64; ++s)
            if (ReversiIsValidMove(p, colour, s / 8, s % 8) && pick-- == 0)
            {
                ReversiMakeNormalMove(p, colour, s / 8, s % 8);
                break;
            }
    }
    return p;
}

void StartRuntime()
{
    static const bool s_Started = [] {
        RegisterReversi();
        System::RegisterClassLibrary();
        lintra::Initialize("Lintra Benchmark Domain");
        return true;
    }();
    (void)s_Started;
}

void BM_BestMove(benchmark::State& state)
{
    StartRuntime();
    ReversiAI* ai = ReversiAI::New();
    ai->Start();
    ai->SetAIParameters(5, 2, 3, 4, static_cast<int32_t>(state.range(0)), 100);
    ReversiBoard* board = ReversiBoard::New();
    board->AssignPosition(MidGame(7));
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
// The same 32 mid-game positions as the search's pinned depth-6 table (seeds 101 to 132): each
// search timed alone; the worst must stay under 50 ms on one core.
ReversiPosition PlayedPosition(uint64_t seed, int plies)
{
    ReversiPosition p = MakeEmptyReversiPosition();
    p.tiles[27] = p.tiles[36] = 1;
    p.tiles[28] = p.tiles[35] = -1;
    ReversiUpdateCounts(p);
    ReversiRandom random(seed);
    int32_t colour = 1;
    for (int i = 0; i < plies; ++i, colour = -colour)
    {
        const int32_t count = ReversiValidMoveCount(p, colour);
        if (count == 0)
            continue;
        int32_t pick = random.Range(0, count);
        for (int32_t s = 0; s < kReversiSquares; ++s)
            if (ReversiIsValidMove(p, colour, s / 8, s % 8) && pick-- == 0)
            {
                ReversiMakeNormalMove(p, colour, s / 8, s % 8);
                break;
            }
    }
    return p;
}

// The thread's own CPU time: one core's work, whatever else the machine runs.
double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void BM_BestMoveDepthSixTable(benchmark::State& state)
{
    StartRuntime();
    double worstMs = 0;
    double totalMs = 0;
    int searches = 0;
    for (auto _ : state)
    {
        for (uint64_t seed = 101; seed <= 132; ++seed)
        {
            ReversiAI* ai = ReversiAI::New();
            ai->Start();
            ai->SetAIParameters(5, 2, 3, 4, 6, 100);
            ReversiBoard* board = ReversiBoard::New();
            board->AssignPosition(PlayedPosition(seed, 16 + static_cast<int>(seed % 5) * 4));
            const double start = ThreadMilliseconds();
            benchmark::DoNotOptimize(ai->BestMove(board, seed % 2 == 0 ? 1 : -1));
            const double ms = ThreadMilliseconds() - start;
            worstMs = std::max(worstMs, ms);
            totalMs += ms;
            ++searches;
        }
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["mean_ms"] = totalMs / searches;
    state.counters["budget_over_worst"] = worstMs > 0 ? 50.0 / worstMs : 0;
}
BENCHMARK(BM_BestMoveDepthSixTable)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
