#include "Game/Reversi/ReversiBits.h"
#include "Game/Reversi/ReversiRandom.h"

#include <gtest/gtest.h>

namespace
{
// Random play with random locks and stray safe marks, move by move on both forms: the square sets
// must give the same valid moves, discs, safe marks and counts as the square-by-square rules.
TEST(ReversiBits, AgreesWithTheSquareRulesAlongRandomGames)
{
    for (uint64_t seed = 1; seed <= 40; ++seed)
    {
        ReversiRandom random(seed);
        ReversiPosition p = MakeEmptyReversiPosition();
        p.tiles[27] = p.tiles[36] = 1;
        p.tiles[28] = p.tiles[35] = -1;
        for (int32_t i = 0; i < kReversiSquares; ++i)
        {
            p.locked[i] = random.Range(0, 100) < 12;
            p.safe[i] = random.Range(0, 100) < 3;
        }
        ReversiUpdateCounts(p);
        ReversiBits bits;
        ASSERT_TRUE(ReversiBitsFromPosition(p, bits));
        int32_t colour = 1;
        for (int ply = 0; ply < 64; ++ply, colour = -colour)
        {
            for (int32_t who : {-1, 1})
            {
                uint64_t expected = 0;
                for (int32_t s = 0; s < kReversiSquares; ++s)
                    if (ReversiIsValidMove(p, who, s / 8, s % 8))
                        expected |= uint64_t{1} << s;
                ASSERT_EQ(ReversiBitsValidMoves(bits, who), expected) << "seed " << seed << " ply " << ply;
            }
            const uint64_t moves = ReversiBitsValidMoves(bits, colour);
            if (moves == 0)
                continue;
            int32_t pick = random.Range(0, ReversiBitsCount(moves));
            uint64_t rest = moves;
            while (pick-- > 0)
                rest &= rest - 1;
            const int32_t index = std::countr_zero(rest);
            ReversiMakeNormalMove(p, colour, index / 8, index % 8);
            ReversiBitsMakeMove(bits, colour, index);

            ReversiBits fresh;
            ASSERT_TRUE(ReversiBitsFromPosition(p, fresh));
            ASSERT_EQ(bits.green, fresh.green) << "seed " << seed << " ply " << ply;
            ASSERT_EQ(bits.grey, fresh.grey) << "seed " << seed << " ply " << ply;
            ASSERT_EQ(bits.safe, fresh.safe) << "seed " << seed << " ply " << ply;
            const uint64_t frontier = ReversiBitsFrontier(bits);
            EXPECT_EQ(ReversiBitsCount(frontier & bits.green), p.greenFrontierCount);
            EXPECT_EQ(ReversiBitsCount(frontier & bits.grey), p.greyFrontierCount);
            EXPECT_EQ(ReversiBitsCount(bits.safe & bits.green), p.greenSafeCount);
            EXPECT_EQ(ReversiBitsCount(bits.safe & bits.grey), p.greySafeCount);
        }
    }
}

// Every valid move of both sides along random games with locks, on both forms: the square sets
// must turn and mark exactly the discs the square-by-square rules do, from every position reached.
TEST(ReversiBits, EveryMoveMarksTheSameDiscsAsTheSquareRules)
{
    for (uint64_t seed = 1; seed <= 40; ++seed)
    {
        ReversiRandom random(seed + 1000);
        ReversiPosition p = MakeEmptyReversiPosition();
        p.tiles[27] = p.tiles[36] = 1;
        p.tiles[28] = p.tiles[35] = -1;
        for (int32_t i = 0; i < kReversiSquares; ++i)
            p.locked[i] = random.Range(0, 100) < 8;
        ReversiUpdateCounts(p);
        ReversiBits bits;
        ASSERT_TRUE(ReversiBitsFromPosition(p, bits));
        ASSERT_TRUE(ReversiBitsIsSettled(bits));
        int32_t colour = 1;
        for (int ply = 0; ply < 64; ++ply, colour = -colour)
        {
            for (int32_t who : {-1, 1})
                for (uint64_t moves = ReversiBitsValidMoves(bits, who); moves != 0; moves &= moves - 1)
                {
                    const int32_t index = std::countr_zero(moves);
                    ReversiPosition square = p;
                    ReversiMakeNormalMove(square, who, index / 8, index % 8);
                    ReversiBits expected;
                    ASSERT_TRUE(ReversiBitsFromPosition(square, expected));
                    ReversiBits played = bits;
                    ReversiBitsMakeMove(played, who, index);
                    ASSERT_EQ(played.safe, expected.safe) << "seed " << seed << " ply " << ply << " move " << index;
                    ASSERT_EQ(played.green, expected.green);
                    ASSERT_EQ(played.grey, expected.grey);
                }
            const uint64_t moves = ReversiBitsValidMoves(bits, colour);
            if (moves == 0)
                continue;
            int32_t pick = random.Range(0, ReversiBitsCount(moves));
            uint64_t rest = moves;
            while (pick-- > 0)
                rest &= rest - 1;
            const int32_t index = std::countr_zero(rest);
            ReversiMakeNormalMove(p, colour, index / 8, index % 8);
            ReversiBitsMakeMove(bits, colour, index);
        }
    }
}

// The forms that take four (AVX2) or eight (AVX-512) directions at a time must answer the same
// moves and leave the same boards as the one-direction forms, for every move of both sides along
// random games with locks.
struct WideBitsForm
{
    const char* name;
    bool (*available)();
    uint64_t (*validMoves)(const ReversiBits&, int32_t);
    void (*makeMove)(ReversiBits&, int32_t, int32_t);
    void (*play)(const ReversiBits&, int32_t, int32_t, ReversiBitsAfterMove&);
};

const WideBitsForm kWideBitsForms[] = {
    {"AVX2", ReversiBitsAvx2Available, ReversiBitsValidMovesAvx2, ReversiBitsMakeMoveAvx2, ReversiBitsPlayAvx2},
    {"AVX-512", ReversiBitsAvx512Available, ReversiBitsValidMovesAvx512, ReversiBitsMakeMoveAvx512,
     ReversiBitsPlayAvx512},
};

TEST(ReversiBits, WideFormsAgreeWithThePortableOnes)
{
    int tried = 0;
    for (const WideBitsForm& form : kWideBitsForms)
    {
        if (!form.available())
            continue;
        ++tried;
        for (uint64_t seed = 1; seed <= 60; ++seed)
        {
            ReversiRandom random(seed + 2000);
            ReversiPosition p = MakeEmptyReversiPosition();
            p.tiles[27] = p.tiles[36] = 1;
            p.tiles[28] = p.tiles[35] = -1;
            for (int32_t i = 0; i < kReversiSquares; ++i)
                p.locked[i] = random.Range(0, 100) < 10;
            ReversiUpdateCounts(p);
            ReversiBits bits;
            ASSERT_TRUE(ReversiBitsFromPosition(p, bits));
            int32_t colour = 1;
            for (int ply = 0; ply < 64; ++ply, colour = -colour)
            {
                for (int32_t who : {-1, 1})
                {
                    const uint64_t moves = ReversiBitsValidMoves(bits, who);
                    ASSERT_EQ(form.validMoves(bits, who), moves) << form.name << " seed " << seed << " ply " << ply;
                    for (uint64_t rest = moves; rest != 0; rest &= rest - 1)
                    {
                        const int32_t index = std::countr_zero(rest);
                        ReversiBits portable = bits;
                        ReversiBits wide = bits;
                        ReversiBitsMakeMove(portable, who, index);
                        form.makeMove(wide, who, index);
                        ASSERT_EQ(wide.green, portable.green) << form.name << " seed " << seed << " ply " << ply;
                        ASSERT_EQ(wide.grey, portable.grey);
                        ASSERT_EQ(wide.safe, portable.safe);
                        ReversiBitsAfterMove expected;
                        ReversiBitsAfterMove played;
                        ReversiBitsPlay(bits, who, index, expected);
                        form.play(bits, who, index, played);
                        ASSERT_EQ(played.board.safe, expected.board.safe) << form.name;
                        ASSERT_EQ(played.replies, expected.replies) << form.name;
                        ASSERT_EQ(played.discDifference, expected.discDifference);
                        ASSERT_EQ(played.frontierDifference, expected.frontierDifference);
                        ASSERT_EQ(played.safeDifference, expected.safeDifference);
                    }
                }
                const uint64_t moves = ReversiBitsValidMoves(bits, colour);
                if (moves == 0)
                    continue;
                int32_t pick = random.Range(0, ReversiBitsCount(moves));
                uint64_t rest = moves;
                while (pick-- > 0)
                    rest &= rest - 1;
                ReversiBitsMakeMove(bits, colour, std::countr_zero(rest));
            }
        }
    }
    if (tried == 0)
        GTEST_SKIP() << "the processor has neither AVX2 nor AVX-512";
}

TEST(ReversiBits, AnUnsettledMarkIsSeen)
{
    ReversiPosition p = MakeEmptyReversiPosition();
    p.tiles[0] = 1; // a corner disc cannot be flanked, but its mark is left out
    ReversiBits bits;
    ASSERT_TRUE(ReversiBitsFromPosition(p, bits));
    EXPECT_FALSE(ReversiBitsIsSettled(bits));
    ReversiBitsUpdateSafe(bits);
    EXPECT_TRUE(ReversiBitsIsSettled(bits));
}

TEST(ReversiBits, RefusesColoursOtherThanGreenGreyAndEmpty)
{
    ReversiPosition p = MakeEmptyReversiPosition();
    p.tiles[10] = 2;
    ReversiBits bits;
    EXPECT_FALSE(ReversiBitsFromPosition(p, bits));
}
} // namespace
