// Every move of the shared mid-game positions played with each form of the square-set rules the
// processor runs: the work behind every node of the computer player's search (flips, safe marks,
// the replies and the counts the ranks read), in moves per second. The search picks the widest
// form available, so the one-direction form is what a processor without AVX2 searches with.
#include "Game/Reversi/ReversiBits.h"
#include "Tests/Reversi/ReversiPlayedPositions.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <vector>

namespace
{
struct PlayForm
{
    const char* name;
    bool (*available)();
    void (*play)(const ReversiBits&, int32_t, int32_t, ReversiBitsAfterMove&);
};

bool OneByOneAvailable()
{
    return true;
}

const PlayForm kPlayForms[] = {
    {"one direction at a time", OneByOneAvailable, ReversiBitsPlay},
    {"AVX2, four directions at a time", ReversiBitsAvx2Available, ReversiBitsPlayAvx2},
    {"AVX-512, eight directions at a time", ReversiBitsAvx512Available, ReversiBitsPlayAvx512},
};

struct MoveToPlay
{
    ReversiBits from;
    int32_t colour;
    int32_t index;
};

// Both sides' moves from each position of the table.
std::vector<MoveToPlay> MidGameMovesToPlay()
{
    std::vector<MoveToPlay> moves;
    for (uint64_t seed = kReversiMidGameFirstSeed; seed <= kReversiMidGameLastSeed; ++seed)
    {
        ReversiBits bits;
        if (!ReversiBitsFromPosition(ReversiPlayedPosition(seed, ReversiMidGamePlies(seed)), bits))
            continue;
        ReversiBitsUpdateSafe(bits);
        for (int32_t colour : {-1, 1})
            for (uint64_t rest = ReversiBitsValidMoves(bits, colour); rest != 0; rest &= rest - 1)
                moves.push_back(MoveToPlay{bits, colour, std::countr_zero(rest)});
    }
    return moves;
}

void BM_ReversiBitsPlay(benchmark::State& state)
{
    const PlayForm& form = kPlayForms[state.range(0)];
    state.SetLabel(form.name);
    if (!form.available())
    {
        state.SkipWithError("the processor does not run this form");
        return;
    }
    const std::vector<MoveToPlay> moves = MidGameMovesToPlay();
    ReversiBitsAfterMove after{};
    uint64_t replies = 0;
    for (auto _ : state)
    {
        for (const MoveToPlay& move : moves)
        {
            form.play(move.from, move.colour, move.index, after);
            replies += after.replies + static_cast<uint64_t>(after.safeDifference);
        }
    }
    benchmark::DoNotOptimize(replies);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(moves.size()));
}
BENCHMARK(BM_ReversiBitsPlay)->DenseRange(0, 2);
} // namespace
