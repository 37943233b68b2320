#include "ReversiTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
constexpr const char* kOpening[8] = {"........", "........", "........", "...ab...",
                                     "...ba...", "........", "........", "........"};

std::vector<std::pair<int, int>> ValidMoves(ReversiBoard* board, int32_t colour)
{
    std::vector<std::pair<int, int>> moves;
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 8; ++k)
            if (board->IsValidMove(colour, r, k))
                moves.emplace_back(r, k);
    return moves;
}

TEST(ReversiBoard, NewBoardIsEmptyWithoutMoves)
{
    ReversiBoard* board = ReversiBoard::New();
    EXPECT_EQ(board->GetColourCount(ReversiBoard::Blue), 64);
    EXPECT_EQ(board->GetColourCount(ReversiBoard::Green), 0);
    EXPECT_EQ(board->GetColourCount(ReversiBoard::Grey), 0);
    EXPECT_EQ(board->GetGreenSafeCount() + board->GetGreySafeCount(), 0);
    EXPECT_EQ(board->GetGreenFrontierCount() + board->GetGreyFrontierCount(), 0);
    EXPECT_FALSE(board->HasValidMove(ReversiBoard::Green));
    EXPECT_FALSE(board->HasValidMove(ReversiBoard::Grey));
    for (int32_t other : {2, -2, 7})
        EXPECT_EQ(board->GetColourCount(other), 0);
}

TEST(ReversiBoard, OpeningHasFourMovesEachInScanOrderAndFlipsOne)
{
    ReversiBoard* board = BoardFromRows(kOpening);
    const std::vector<std::pair<int, int>> green = {{2, 4}, {3, 5}, {4, 2}, {5, 3}};
    const std::vector<std::pair<int, int>> grey = {{2, 3}, {3, 2}, {4, 5}, {5, 4}};
    EXPECT_EQ(ValidMoves(board, ReversiBoard::Green), green);
    EXPECT_EQ(ValidMoves(board, ReversiBoard::Grey), grey);
    EXPECT_EQ(board->GetValidMoveCount(ReversiBoard::Green), 4);
    EXPECT_EQ(board->MakeNormalMove(ReversiBoard::Green, 2, 4), 1);
    EXPECT_EQ(board->GetTileColour(3, 4), ReversiBoard::Green);
    EXPECT_EQ(board->GetColourCount(ReversiBoard::Green), 4);
    EXPECT_EQ(board->GetColourCount(ReversiBoard::Grey), 1);
    EXPECT_EQ(board->GetColourCount(ReversiBoard::Blue), 59);
    EXPECT_EQ(board->GetGreenFrontierCount(), 4);
    EXPECT_EQ(board->GetGreyFrontierCount(), 1);
}

// Green placed at the centre closes a line in every direction; the animated move reports the
// placed disc first, then each direction in order, nearest square outward.
TEST(ReversiBoard, AnimatedMoveFlipsAllEightDirectionsInOrder)
{
    constexpr const char* rows[8] = {"a..a..a.", ".b.b.b..", "..bbb...", "abb.bba.",
                                     "..bbb...", ".b.b.b..", "a..a..a.", "........"};
    ReversiBoard* normal = BoardFromRows(rows);
    EXPECT_EQ(normal->MakeNormalMove(ReversiBoard::Green, 3, 3), 16);

    ReversiBoard* board = BoardFromRows(rows);
    lintra::List<FlippedTile>* flips = board->MakeAnimatedMove(ReversiBoard::Green, 3, 3);
    const std::vector<std::pair<int, int>> expected = {
        {27, 0}, {18, 1}, {9, 2}, {19, 1}, {11, 2}, {20, 1}, {13, 2}, {26, 1}, {25, 2},
        {28, 1}, {29, 2}, {34, 1}, {41, 2}, {35, 1}, {43, 2}, {36, 1}, {45, 2}};
    std::vector<std::pair<int, int>> actual;
    for (int32_t i = 0; i < flips->get_Count(); ++i)
        actual.emplace_back(flips->get_Item(i).index, flips->get_Item(i).depth);
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(RowsOf(board), RowsOf(normal));
    EXPECT_EQ(board->GetColourCount(ReversiBoard::Grey), 0);
}

TEST(ReversiBoard, LineMustBeClosedByOwnDiscOnTheBoard)
{
    constexpr const char* rows[8] = {"bbba....", "........", "........", "........",
                                     "........", "........", "........", "......bb"};
    ReversiBoard* board = BoardFromRows(rows);
    EXPECT_FALSE(board->IsFlanking(ReversiBoard::Green, 7, 5, 0, 1)) << "runs off the board";
    EXPECT_TRUE(board->IsFlanking(ReversiBoard::Grey, 0, 4, 0, -1));
    EXPECT_FALSE(board->IsFlanking(ReversiBoard::Grey, 0, 4, 0, 1)) << "nothing passed";
    EXPECT_FALSE(board->IsValidMove(ReversiBoard::Grey, 0, 3)) << "occupied square";
}

TEST(ReversiBoard, LocksStopOnlyTheComputerPlayer)
{
    // Row 0: grey at 0 would close over a locked green; row 2: the closing grey disc is locked;
    // row 4: green may flip a locked grey disc.
    constexpr const char* rows[8] = {"bA......", "........", "Ba......", "........",
                                     "aB......", "........", "........", "........"};
    ReversiBoard* board = BoardFromRows(rows);
    EXPECT_FALSE(board->IsValidMove(ReversiBoard::Grey, 0, 2));
    EXPECT_FALSE(board->IsValidMove(ReversiBoard::Grey, 2, 2));
    board->SetTileLocked(false, 2, 0);
    board->SetTileLocked(false, 0, 1);
    EXPECT_TRUE(board->IsValidMove(ReversiBoard::Grey, 2, 2)) << "the same lines without locks";
    EXPECT_TRUE(board->IsValidMove(ReversiBoard::Grey, 0, 2));
    board->SetTileLocked(true, 2, 0);
    board->SetTileLocked(true, 0, 1);
    EXPECT_TRUE(board->OpponentLockFound(ReversiBoard::Grey, 0, 1));
    EXPECT_FALSE(board->OpponentLockFound(ReversiBoard::Green, 0, 1));
    EXPECT_EQ(board->MakeNormalMove(ReversiBoard::Green, 4, 2), 1);
    EXPECT_EQ(board->GetTileColour(4, 1), ReversiBoard::Green);
    EXPECT_TRUE(board->GetTileLocked(4, 1)) << "the lock stays with the square";
}

TEST(ReversiBoard, SafeMarksCornersFullLinesAndLocks)
{
    constexpr const char* rows[8] = {"a.......", "........", "........", "........",
                                     "....B...", "........", "........", ".......b"};
    ReversiBoard* board = BoardFromRows(rows);
    EXPECT_EQ(board->GetGreenSafeCount(), 1);
    EXPECT_EQ(board->GetGreySafeCount(), 2) << "corner and the locked middle disc";
    EXPECT_FALSE(board->IsFlankable(4, 4));

    // A disc with no empty square on its row, column or diagonals is safe, the others are not yet.
    ReversiBoard* full = ReversiBoard::New();
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 8; ++k)
            full->SetTileColour((r + k) % 2 == 0 ? 1 : -1, r, k);
    full->SetTileColour(0, 0, 1);
    full->UpdateCounts();
    EXPECT_FALSE(full->IsFlankable(5, 4)) << "no line through (5,4) meets the gap at (0,1)";
    EXPECT_TRUE(full->IsFlankable(0, 2)) << "row 0 has the gap on one side and an unsafe disc on the other";
    EXPECT_EQ(full->GetColourCount(ReversiBoard::Blue), 1);
}

TEST(ReversiBoard, MarksSurviveColourChangesAndCopies)
{
    ReversiBoard* board = BoardFromRows(kOpening);
    board->SetTileColour(1, 0, 0);
    board->UpdateCounts();
    EXPECT_EQ(board->GetGreenSafeCount(), 1);
    board->SetTileColour(-1, 0, 0); // a special move turning a safe disc
    board->UpdateCounts();
    EXPECT_EQ(board->GetGreenSafeCount(), 0);
    EXPECT_EQ(board->GetGreySafeCount(), 1);

    board->SetTileLocked(true, 6, 6);
    ReversiBoard* copy = ReversiBoard::New(board);
    EXPECT_EQ(RowsOf(copy), RowsOf(board));
    EXPECT_TRUE(copy->GetTileLocked(6, 6));
    EXPECT_EQ(copy->GetGreySafeCount(), 1);
    copy->MakeNormalMove(ReversiBoard::Green, 2, 4);
    EXPECT_EQ(board->GetTileColour(2, 4), 0) << "the copy owns its squares";
}

TEST(ReversiBoard, PassAndGameEnd)
{
    // Green can only move by passing back to grey; with the board full nobody moves.
    constexpr const char* pass[8] = {"abbbbbb.", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb",
                                     "bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb"};
    ReversiBoard* board = BoardFromRows(pass);
    EXPECT_TRUE(board->HasValidMove(ReversiBoard::Green));
    EXPECT_FALSE(board->HasValidMove(ReversiBoard::Grey));
    EXPECT_EQ(board->MakeNormalMove(ReversiBoard::Green, 0, 7), 6);
    EXPECT_FALSE(board->HasValidMove(ReversiBoard::Green));
    EXPECT_FALSE(board->HasValidMove(ReversiBoard::Grey));
    EXPECT_EQ(board->GetColourCount(ReversiBoard::Green), 8);
    EXPECT_EQ(board->GetColourCount(ReversiBoard::Grey), 56);
    EXPECT_EQ(board->GetGreenSafeCount() + board->GetGreySafeCount(), 64);
}
} // namespace
