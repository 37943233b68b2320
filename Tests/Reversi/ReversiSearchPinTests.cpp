#include "Game/Reversi/ReversiAI.h"
#include "Tests/Reversi/ReversiPlayedPositions.h"
#include "Tests/Reversi/ReversiScanOrderSearch.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

// The search's exact results and effort on fixed positions: any change of board representation
// or search order must keep the best move and its rank. The scan-order search the game shipped
// with visits `scanOrderNodes` (which shows the reference below is that search); the search that
// orders its moves visits `nodes`.
namespace
{
struct Expected
{
    int32_t depth, row, column, rank;
    int64_t scanOrderNodes, nodes;
};

struct PinnedCase
{
    uint64_t seed;
    int plies;
    uint64_t locks;
    int32_t colour;
    int32_t forfeit, frontier, mobility, stability;
    Expected results[5];
};

// The third case's weights are large enough that the leaf sums wrap; the last two carry locks.
const PinnedCase kCases[] = {
    {7, 20, 0, -1, 5, 2, 3, 4,
     {{1, 7, 2, -3, 11, 11}, {2, 6, 3, 8, 124, 114}, {3, 4, 5, 8, 769, 363}, {4, 4, 5, 8, 7795, 3454}, {5, 4, 5, 11, 56567, 11392}}},
    {3, 30, 0, 1, 100, -3, 7, 11,
     {{1, 5, 3, -19, 10, 10}, {2, 5, 1, -99, 105, 96}, {3, 5, 3, -56, 602, 597}, {4, 0, 2, -89, 5771, 2527}, {5, 5, 3, -62, 40986, 12847}}},
    {11, 44, 0, -1, 300000000, 700000000, 900000000, 1100000000,
     {{1, 1, 5, -2100000009, 11, 11}, {2, 4, 0, 1294967290, 65, 65}, {3, 6, 6, -1600000011, 647, 641}, {4, 7, 2, 1084901876, 4430, 2814}, {5, 4, 1, -1405032715, 34246, 17045}}},
    {13, 54, 0, 1, 5, 2, 3, 4,
     {{1, 4, 7, -63, 4, 4}, {2, 4, 7, -78, 14, 14}, {3, 4, 7, -52, 41, 41}, {4, 4, 7, -94, 78, 75}, {5, 4, 7, -81, 163, 128}}},
    {5, 24, 0x8100000000000081ull | 0x0000240000240000ull, -1, 5, 2, 3, 4,
     {{1, 5, 5, 21, 7, 7}, {2, 3, 1, 19, 62, 62}, {3, 5, 5, 26, 362, 279}, {4, 3, 1, 33, 3054, 1250}, {5, 3, 1, 33, 21054, 5095}}},
    {9, 28, 0x0018000000001800ull | 0x0000420000420000ull, 1, 2, 9, 1, 6,
     {{1, 7, 7, 8, 13, 13}, {2, 7, 7, 13, 69, 64}, {3, 7, 4, 5, 544, 416}, {4, 7, 4, 4, 4385, 1252}, {5, 7, 4, 1, 42940, 9479}}},
};

TEST(ReversiSearchPin, BestMoveRankAndNodeCountStayFixed)
{
    for (const PinnedCase& c : kCases)
        for (const Expected& e : c.results)
        {
            ReversiAI* ai = ReversiAI::New();
            ai->Start();
            ai->SetAIParameters(c.forfeit, c.frontier, c.mobility, c.stability, e.depth, 100);
            const ReversiPosition position = ReversiPlayedPosition(c.seed, c.plies, c.locks);
            ReversiBoard* board = ReversiBoard::New();
            board->AssignPosition(position);
            ai->nodesSearched = 0;
            const ComputerMove move = ai->BestMove(board, c.colour);
            const std::string where = "seed " + std::to_string(c.seed) + " depth " + std::to_string(e.depth);
            EXPECT_EQ(move.row, e.row) << where;
            EXPECT_EQ(move.column, e.column) << where;
            EXPECT_EQ(move.rank, e.rank) << where;
            EXPECT_EQ(ai->nodesSearched, e.nodes) << where;

            ReversiScanOrderSearch reference{*ai};
            const ComputerMove expected = reference.BestMove(position, c.colour);
            EXPECT_EQ(expected.row, e.row) << where;
            EXPECT_EQ(expected.column, e.column) << where;
            EXPECT_EQ(expected.rank, e.rank) << where;
            EXPECT_EQ(reference.nodes, e.scanOrderNodes) << where;
        }
}

// Mid-game positions at the game's full depth: the move and rank each search answers.
struct DeepCase
{
    uint64_t seed;
    int32_t row, column, rank;
};

constexpr int kDeepDepth = 6;

// Sanitized and unoptimized builds search every eighth position of the table, enough to run the
// same code under their checks; optimized builds search all of them.
#if defined(KESTO_SANITIZE) || !defined(NDEBUG)
constexpr size_t kDeepCaseStride = 8;
#else
constexpr size_t kDeepCaseStride = 1;
#endif

const DeepCase kDeepCases[] = {
    {101, 0, 0, -18},
    {102, 2, 6, 0},
    {103, 3, 6, 60},
    {104, 2, 7, -2},
    {105, 5, 3, 23},
    {106, 5, 5, 12},
    {107, 0, 7, -25},
    {108, 5, 2, 62},
    {109, 7, 1, 2},
    {110, 5, 2, 21},
    {111, 4, 2, -17},
    {112, 6, 5, -33},
    {113, 2, 5, 10},
    {114, 0, 3, 3},
    {115, 5, 2, 11},
    {116, 2, 5, 13},
    {117, 3, 6, 9},
    {118, 2, 2, 19},
    {119, 2, 1, 5},
    {120, 5, 3, -6},
    {121, 7, 7, -4},
    {122, 3, 5, -41},
    {123, 7, 3, -7},
    {124, 7, 0, 4},
    {125, 5, 5, -9},
    {126, 1, 7, 61},
    {127, 5, 5, 64},
    {128, 7, 5, -25},
    {129, 1, 3, 2},
    {130, 3, 1, 5},
    {131, 3, 7, 27},
    {132, 0, 6, 1}
};

TEST(ReversiSearchPin, DepthSixMovesAndRanksOverMidGamePositionsStayFixed)
{
    for (size_t i = 0; i < std::size(kDeepCases); i += kDeepCaseStride)
    {
        const DeepCase& c = kDeepCases[i];
        ReversiAI* ai = ReversiAI::New();
        ai->Start();
        ai->SetAIParameters(5, 2, 3, 4, kDeepDepth, 100);
        ReversiBoard* board = ReversiBoard::New();
        board->AssignPosition(ReversiPlayedPosition(c.seed, ReversiMidGamePlies(c.seed)));
        const ComputerMove move = ai->BestMove(board, ReversiMidGameColour(c.seed));
        const std::string where = "seed " + std::to_string(c.seed);
        EXPECT_EQ(move.row, c.row) << where;
        EXPECT_EQ(move.column, c.column) << where;
        EXPECT_EQ(move.rank, c.rank) << where;
    }
}
} // namespace

namespace
{
// The faster search against the scan-order search: the chosen move and the rank of every move
// at the top, in order (what a best-move chance below 100 picks from).
void ExpectSameRanks(ReversiAI* ai, const ReversiPosition& position, int32_t colour, const std::string& where)
{
    ReversiBoard* board = ReversiBoard::New();
    board->AssignPosition(position);
    const ComputerMove move = ai->BestMove(board, colour);
    ReversiScanOrderSearch reference{*ai};
    const ComputerMove expected = reference.BestMove(position, colour);
    EXPECT_EQ(move.row, expected.row) << where;
    EXPECT_EQ(move.column, expected.column) << where;
    EXPECT_EQ(move.rank, expected.rank) << where;
    ASSERT_EQ(ai->cmL_rankedMoves->get_Count(), static_cast<int32_t>(reference.ranked.size())) << where;
    for (size_t i = 0; i < reference.ranked.size(); ++i)
    {
        const ComputerMove ranked = ai->cmL_rankedMoves->get_Item(static_cast<int32_t>(i));
        EXPECT_EQ(ranked.row, reference.ranked[i].row) << where << " move " << i;
        EXPECT_EQ(ranked.column, reference.ranked[i].column) << where << " move " << i;
        EXPECT_EQ(ranked.rank, reference.ranked[i].rank) << where << " move " << i;
    }
}

TEST(ReversiSearchPin, DepthSixTableRanksEveryMoveAsTheScanOrderSearch)
{
    for (size_t i = 0; i < std::size(kDeepCases); i += kDeepCaseStride)
    {
        const uint64_t seed = kDeepCases[i].seed;
        ReversiAI* ai = ReversiAI::New();
        ai->Start();
        ai->SetAIParameters(5, 2, 3, 4, kDeepDepth, 100);
        ExpectSameRanks(ai, ReversiPlayedPosition(seed, ReversiMidGamePlies(seed)), ReversiMidGameColour(seed),
                        "seed " + std::to_string(seed));
    }
}

// Late positions make passes common, the weights cover no forfeit term, the largest one whose
// term cannot wrap, the first one past it, a negative one and sums that wrap; some boards carry
// locks.
TEST(ReversiSearchPin, RandomPositionsRankEveryMoveAsTheScanOrderSearch)
{
    struct Weights
    {
        int32_t forfeit, frontier, mobility, stability;
    };
    const Weights weights[] = {{5, 2, 3, 4},  {0, 2, 3, 4},   {64, -3, 7, 11},
                               {65, 1, 2, 3}, {-7, 2, 3, 4}, {40, 400000000, 500000000, 600000000}};
    const uint64_t locks[] = {0, 0x8100000000000081ull | 0x0000240000240000ull};
    // Unoptimized and sanitized builds take one seed of the six.
    constexpr uint64_t kSeeds = kDeepCaseStride == 1 ? 6 : 1;
    int searches = 0;
    for (uint64_t seed = 1; seed <= kSeeds; ++seed)
        for (int plies : {12, 26, 40, 46, 50, 54})
            for (const uint64_t lockMask : locks)
            {
                const ReversiPosition position = ReversiPlayedPosition(seed * 31 + plies, plies, lockMask);
                for (const Weights& w : weights)
                    for (int32_t colour : {-1, 1})
                    {
                        if (!ReversiHasValidMove(position, colour))
                            continue;
                        // Deep searches only where the game is short enough to stay quick.
                        const int32_t deepest = plies >= 46 ? 6 : plies >= 40 ? 5 : 4;
                        for (int32_t depth = 1; depth <= deepest; ++depth)
                        {
                            ReversiAI* ai = ReversiAI::New();
                            ai->Start();
                            ai->SetAIParameters(w.forfeit, w.frontier, w.mobility, w.stability, depth, 100);
                            ExpectSameRanks(ai, position, colour,
                                            "seed " + std::to_string(seed) + " plies " + std::to_string(plies) +
                                                " forfeit " + std::to_string(w.forfeit) + " depth " +
                                                std::to_string(depth) + " colour " + std::to_string(colour));
                            ++searches;
                        }
                    }
            }
    EXPECT_GT(searches, static_cast<int>(kSeeds) * 500);
}
} // namespace
