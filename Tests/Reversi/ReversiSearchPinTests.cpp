#include "Game/Reversi/ReversiAI.h"
#include "Tests/Reversi/ReversiPlayedPositions.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

// The search's exact results and effort on fixed positions: any change of board representation
// must keep the best move, its rank and the number of nodes visited.
namespace
{
struct Expected
{
    int32_t depth, row, column, rank;
    int64_t nodes;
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
     {{1, 7, 2, -3, 11}, {2, 6, 3, 8, 124}, {3, 4, 5, 8, 769}, {4, 4, 5, 8, 7795}, {5, 4, 5, 11, 56567}}},
    {3, 30, 0, 1, 100, -3, 7, 11,
     {{1, 5, 3, -19, 10}, {2, 5, 1, -99, 105}, {3, 5, 3, -56, 602}, {4, 0, 2, -89, 5771}, {5, 5, 3, -62, 40986}}},
    {11, 44, 0, -1, 300000000, 700000000, 900000000, 1100000000,
     {{1, 1, 5, -2100000009, 11}, {2, 4, 0, 1294967290, 65}, {3, 6, 6, -1600000011, 647}, {4, 7, 2, 1084901876, 4430}, {5, 4, 1, -1405032715, 34246}}},
    {13, 54, 0, 1, 5, 2, 3, 4,
     {{1, 4, 7, -63, 4}, {2, 4, 7, -78, 14}, {3, 4, 7, -52, 41}, {4, 4, 7, -94, 78}, {5, 4, 7, -81, 163}}},
    {5, 24, 0x8100000000000081ull | 0x0000240000240000ull, -1, 5, 2, 3, 4,
     {{1, 5, 5, 21, 7}, {2, 3, 1, 19, 62}, {3, 5, 5, 26, 362}, {4, 3, 1, 33, 3054}, {5, 3, 1, 33, 21054}}},
    {9, 28, 0x0018000000001800ull | 0x0000420000420000ull, 1, 2, 9, 1, 6,
     {{1, 7, 7, 8, 13}, {2, 7, 7, 13, 69}, {3, 7, 4, 5, 544}, {4, 7, 4, 4, 4385}, {5, 7, 4, 1, 42940}}},
};

TEST(ReversiSearchPin, BestMoveRankAndNodeCountStayFixed)
{
    for (const PinnedCase& c : kCases)
        for (const Expected& e : c.results)
        {
            ReversiAI* ai = ReversiAI::New();
            ai->Start();
            ai->SetAIParameters(c.forfeit, c.frontier, c.mobility, c.stability, e.depth, 100);
            ReversiBoard* board = ReversiBoard::New();
            board->AssignPosition(ReversiPlayedPosition(c.seed, c.plies, c.locks));
            ai->nodesSearched = 0;
            const ComputerMove move = ai->BestMove(board, c.colour);
            const std::string where = "seed " + std::to_string(c.seed) + " depth " + std::to_string(e.depth);
            EXPECT_EQ(move.row, e.row) << where;
            EXPECT_EQ(move.column, e.column) << where;
            EXPECT_EQ(move.rank, e.rank) << where;
            EXPECT_EQ(ai->nodesSearched, e.nodes) << where;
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
