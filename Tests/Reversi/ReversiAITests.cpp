#include "Game/Reversi/ReversiAI.h"
#include "Game/Reversi/ReversiRandom.h"
#include "Kits/ClassLibrary/System/Random.h"
#include "ReversiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace
{
constexpr const char* kOpening[8] = {"........", "........", "........", "...ab...",
                                     "...ba...", "........", "........", "........"};

int32_t FixedSeed()
{
    return 12345;
}

ReversiAI* MakeAI(int32_t forfeit, int32_t frontier, int32_t mobility, int32_t stability, int32_t depth, int32_t chance)
{
    ReversiAI* ai = ReversiAI::New();
    ai->Start();
    ai->SetAIParameters(forfeit, frontier, mobility, stability, depth, chance);
    return ai;
}

int32_t Wrap(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// Plain minimax with the same leaf formula, no window: the value of the position for `a` to move.
struct Reference
{
    const ReversiAI* ai;
    ComputerMove Search(const ReversiPosition& p0, int32_t a, int32_t d) const
    {
        ComputerMove best{-1, -1, Wrap(int64_t{ai->i_maxRank} * -a)};
        const int32_t movesBefore = ReversiValidMoveCount(p0, a);
        for (int32_t r = 0; r < 8; ++r)
            for (int32_t k = 0; k < 8; ++k)
            {
                if (!ReversiIsValidMove(p0, a, r, k))
                    continue;
                ReversiPosition p = p0;
                ReversiMakeNormalMove(p, a, r, k);
                int64_t g = p.greenCount - p.greyCount;
                const int32_t opp = ReversiValidMoveCount(p, -a);
                int32_t next = -a, forfeit = 0;
                bool over = false;
                if (opp == 0)
                {
                    if (!ReversiHasValidMove(p, a))
                    {
                        g = g < 0 ? g - ai->i_maxRank : g > 0 ? g + ai->i_maxRank : 0;
                        over = true;
                    }
                    else
                        next = forfeit = a;
                }
                if (!over && d == ai->lookAheadDepth)
                    g = g + int64_t{forfeit} * ai->forfeitWeight +
                        int64_t{ai->frontierWeight} * (p.greyFrontierCount - p.greenFrontierCount) +
                        int64_t{a} * (movesBefore - opp) * ai->mobilityWeight +
                        int64_t{ai->stabilityWeight} * (p.greenSafeCount - p.greySafeCount);
                else if (!over)
                {
                    g = Search(p, next, d + 1).rank;
                    if (forfeit != 0 && std::llabs(g) < ai->i_maxRank)
                        g += int64_t{forfeit} * ai->forfeitWeight;
                }
                const int32_t rank = Wrap(g);
                if (best.row < 0 || int64_t{a} * rank > int64_t{a} * best.rank)
                    best = ComputerMove{r, k, rank};
            }
        return best;
    }
};

// Mid-game positions: seeded random play from the opening.
ReversiPosition RandomPosition(uint64_t seed, int plies)
{
    ReversiPosition p = MakeEmptyReversiPosition();
    p.tiles[27] = p.tiles[36] = 1;
    p.tiles[28] = p.tiles[35] = -1;
    ReversiUpdateCounts(p);
    ReversiRandom random(seed);
    int32_t colour = 1;
    for (int i = 0; i < plies; ++i)
    {
        const int32_t count = ReversiValidMoveCount(p, colour);
        if (count == 0)
        {
            colour = -colour;
            if (ReversiValidMoveCount(p, colour) == 0)
                break;
            continue;
        }
        int32_t pick = random.Range(0, count);
        for (int32_t s = 0; s < 64; ++s)
            if (ReversiIsValidMove(p, colour, s / 8, s % 8) && pick-- == 0)
            {
                ReversiMakeNormalMove(p, colour, s / 8, s % 8);
                break;
            }
        colour = -colour;
    }
    return p;
}

TEST(ReversiAI, DepthOneWithoutWeightsRanksEveryMoveInScanOrder)
{
    ReversiAI* ai = MakeAI(0, 0, 0, 0, 1, 100);
    ReversiBoard* board = BoardFromRows(kOpening);
    const ComputerMove best = ai->BestMove(board, -1);
    EXPECT_EQ(best.row, 2);
    EXPECT_EQ(best.column, 3);
    EXPECT_EQ(best.rank, -3);
    ASSERT_EQ(ai->cmL_rankedMoves->get_Count(), 4);
    const int expected[4][2] = {{2, 3}, {3, 2}, {4, 5}, {5, 4}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(ai->cmL_rankedMoves->get_Item(i).row, expected[i][0]);
        EXPECT_EQ(ai->cmL_rankedMoves->get_Item(i).column, expected[i][1]);
        EXPECT_EQ(ai->cmL_rankedMoves->get_Item(i).rank, -3);
    }
}

TEST(ReversiAI, GameOverRanksIgnoreWeights)
{
    constexpr const char* rows[8] = {"abbbbbb.", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb",
                                     "bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb"};
    ReversiAI* ai = MakeAI(7, 5, 3, 11, 3, 100);
    const ComputerMove move = ai->BestMove(BoardFromRows(rows), 1);
    EXPECT_EQ(move.rank, -(ReversiAI::kMaxRank + 48));
    EXPECT_EQ(move.column, 7);
}

TEST(ReversiAI, ForfeitTermWhenGreenMustPass)
{
    // Grey at (0,2) takes (0,1); green then has no move but grey still has (2,0).
    constexpr const char* rows[8] = {"ba......", "a.......", "........", "........",
                                     "........", "........", "........", "........"};
    ReversiBoard* board = BoardFromRows(rows);
    ReversiAI* plain = MakeAI(0, 0, 0, 0, 1, 100);
    ReversiAI* weighted = MakeAI(100, 0, 0, 0, 1, 100);
    const ComputerMove a = plain->BestMove(board, -1);
    const ComputerMove b = weighted->BestMove(board, -1);
    EXPECT_EQ(a.row, 0);
    EXPECT_EQ(a.column, 2);
    EXPECT_EQ(b.rank, a.rank - 100);
}

TEST(ReversiAI, AlphaBetaChoosesAsPlainMinimax)
{
    struct Weights
    {
        int32_t forfeit, frontier, mobility, stability;
    };
    const Weights weights[] = {{0, 0, 0, 0}, {0, 2, 3, 4}, {0, -5, 1, 9}, {0, 1000000, 1000000, 1000000}};
    int compared = 0;
    for (uint64_t seed = 1; seed <= 6; ++seed)
        for (int plies : {6, 20, 40})
        {
            const ReversiPosition position = RandomPosition(seed, plies);
            for (const Weights& w : weights)
                for (int32_t depth = 1; depth <= 3; ++depth)
                    for (int32_t colour : {-1, 1})
                    {
                        if (!ReversiHasValidMove(position, colour))
                            continue;
                        ReversiAI* ai = MakeAI(w.forfeit, w.frontier, w.mobility, w.stability, depth, 100);
                        ReversiBoard* board = ReversiBoard::New();
                        board->AssignPosition(position);
                        const ComputerMove pruned = ai->BestMove(board, colour);
                        const ComputerMove plain = Reference{ai}.Search(position, colour, 1);
                        EXPECT_EQ(pruned.row, plain.row) << seed << " " << plies << " d" << depth;
                        EXPECT_EQ(pruned.column, plain.column) << seed << " " << plies << " d" << depth;
                        EXPECT_EQ(pruned.rank, plain.rank) << seed << " " << plies << " d" << depth;
                        EXPECT_EQ(ai->cmL_rankedMoves->get_Count(), ReversiValidMoveCount(position, colour));
                        ++compared;
                    }
        }
    EXPECT_GT(compared, 100);
}

// A square of a colour other than green or grey keeps the search on the square-by-square rules,
// which must answer as the plain minimax does.
TEST(ReversiAI, ABoardWithAnotherColourSearchesSquareBySquareAsPlainMinimax)
{
    for (uint64_t seed = 1; seed <= 3; ++seed)
    {
        ReversiPosition position = RandomPosition(seed, 20);
        for (int32_t s = 0; s < kReversiSquares; ++s)
            if (position.tiles[s] == 0)
            {
                position.tiles[s] = 2;
                break;
            }
        ReversiUpdateCounts(position);
        for (int32_t colour : {-1, 1})
        {
            if (!ReversiHasValidMove(position, colour))
                continue;
            ReversiAI* ai = MakeAI(3, 2, 3, 4, 2, 100);
            ReversiBoard* board = ReversiBoard::New();
            board->AssignPosition(position);
            const ComputerMove pruned = ai->BestMove(board, colour);
            const ComputerMove plain = Reference{ai}.Search(position, colour, 1);
            EXPECT_EQ(pruned.row, plain.row) << "seed " << seed;
            EXPECT_EQ(pruned.column, plain.column) << "seed " << seed;
            EXPECT_EQ(pruned.rank, plain.rank) << "seed " << seed;
        }
    }
}

TEST(ReversiAI, ChanceZeroPicksAmongRankedMovesAndChooseMoveAnswersTheIndex)
{
    System::SetRandomSeedSource(&FixedSeed);
    ReversiBoard* board = BoardFromRows(kOpening);
    ReversiAI* ai = MakeAI(0, 0, 0, 0, 1, 0);
    std::set<int> seen;
    for (int i = 0; i < 40; ++i)
    {
        const ComputerMove move = ai->BestMove(board, -1);
        EXPECT_TRUE(board->IsValidMove(-1, move.row, move.column));
        seen.insert(move.row * 8 + move.column);
    }
    EXPECT_EQ(seen.size(), 1u) << "a fixed seed makes the same choice";
    System::SetRandomSeedSource(nullptr);

    ai->SetAIParameters(0, 0, 0, 0, 2, 100);
    auto* moves = lintra::NewArrayOf<KestoEngine::Vector2>(lintra::ClassOf<KestoEngine::Vector2>(), 4);
    const float candidates[4][2] = {{2, 3}, {3, 2}, {4, 5}, {5, 4}};
    for (int i = 0; i < 4; ++i)
        moves->Elements()[i] = KestoEngine::Vector2{candidates[i][0], candidates[i][1]};
    EXPECT_EQ(ai->ChooseMove(-1, moves, board), 19);
    EXPECT_EQ(ai->ChooseMove(-1, lintra::NewArrayOf<KestoEngine::Vector2>(lintra::ClassOf<KestoEngine::Vector2>(), 0), board), 0);
    EXPECT_EQ(ai->cm_chosenMove.row, 2) << "an empty candidate array keeps the last choice";
}
} // namespace
