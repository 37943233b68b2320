#include "Game/Reversi/ReversiBoard.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraStackTrace.h"

#include <cassert>

using namespace lintra;

// clang-format off
LINTRA_STRUCT(FlippedTile, "Assembly-CSharp.dll", "", "FlippedTile", kClassPublic)
    LINTRA_FIELD(index, kFieldPublic)
    LINTRA_FIELD(depth, kFieldPublic)
LINTRA_STRUCT_END()

LINTRA_CLASS(ReversiBoard, "Assembly-CSharp.dll", "", "ReversiBoard", Object, kClassPublic)
    LINTRA_LITERAL(Green, int32_t, kFieldPublic)
    LINTRA_LITERAL(Grey, int32_t, kFieldPublic)
    LINTRA_LITERAL(Blue, int32_t, kFieldPublic)
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)())
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(ReversiBoard*))
LINTRA_END()
// clang-format on

int32_t ReversiBoard::GetGreenSafeCount()
{
    return i_greenSafeCount;
}

int32_t ReversiBoard::GetGreenFrontierCount()
{
    return i_greenFrontierCount;
}

int32_t ReversiBoard::GetGreySafeCount()
{
    return i_greySafeCount;
}

int32_t ReversiBoard::GetGreyFrontierCount()
{
    return i_greyFrontierCount;
}

ReversiBoard* ReversiBoard::New()
{
    ReversiBoard* board = lintra::New<ReversiBoard>(&ClassStorage<ReversiBoard>());
    board->ctor();
    return board;
}

ReversiBoard* ReversiBoard::New(ReversiBoard* other)
{
    ReversiBoard* board = lintra::New<ReversiBoard>(&ClassStorage<ReversiBoard>());
    board->ctor(other);
    return board;
}

void ReversiBoard::AllocateGrids()
{
    iA_tiles = NewArrayOf<int32_t>(ClassOf<int32_t>(), kReversiSquares);
    bA_safeDiscs = NewArrayOf<bool>(ClassOf<bool>(), kReversiSquares);
    bA_lockedDiscs = NewArrayOf<bool>(ClassOf<bool>(), kReversiSquares);
}

void ReversiBoard::ctor()
{
    LINTRA_FRAME(static_cast<void (ReversiBoard::*)()>(&ReversiBoard::ctor));
    AllocateGrids();
    UpdateCounts();
}

void ReversiBoard::ctor(ReversiBoard* other)
{
    LINTRA_FRAME(static_cast<void (ReversiBoard::*)(ReversiBoard*)>(&ReversiBoard::ctor));
    AllocateGrids();
    ReversiPosition position = NotNull(other)->ToPosition();
    ReversiUpdateCounts(position);
    AssignPosition(position);
}

ReversiPosition ReversiBoard::ToPosition()
{
    ReversiPosition position;
    for (int32_t i = 0; i < kReversiSquares; ++i)
    {
        position.tiles[i] = iA_tiles->Elements()[i];
        position.safe[i] = bA_safeDiscs->Elements()[i];
        position.locked[i] = bA_lockedDiscs->Elements()[i];
    }
    position.greenCount = i_greenCount;
    position.greyCount = i_greyCount;
    position.blueCount = i_blueCount;
    position.greenSafeCount = i_greenSafeCount;
    position.greenFrontierCount = i_greenFrontierCount;
    position.greySafeCount = i_greySafeCount;
    position.greyFrontierCount = i_greyFrontierCount;
    return position;
}

void ReversiBoard::AssignPosition(const ReversiPosition& position)
{
    for (int32_t i = 0; i < kReversiSquares; ++i)
    {
        iA_tiles->Elements()[i] = position.tiles[i];
        bA_safeDiscs->Elements()[i] = position.safe[i];
        bA_lockedDiscs->Elements()[i] = position.locked[i];
    }
    i_greenCount = position.greenCount;
    i_greyCount = position.greyCount;
    i_blueCount = position.blueCount;
    i_greenSafeCount = position.greenSafeCount;
    i_greenFrontierCount = position.greenFrontierCount;
    i_greySafeCount = position.greySafeCount;
    i_greyFrontierCount = position.greyFrontierCount;
}

// The square accessors go through the arrays' own bounds checks, as the arrays of the game do.
int32_t ReversiBoard::GetTileColour(int32_t row, int32_t column)
{
    return iA_tiles->At(ReversiIndex(row, column));
}

void ReversiBoard::SetTileColour(int32_t colour, int32_t row, int32_t column)
{
    iA_tiles->At(ReversiIndex(row, column)) = colour;
}

bool ReversiBoard::GetTileLocked(int32_t row, int32_t column)
{
    return bA_lockedDiscs->At(ReversiIndex(row, column));
}

void ReversiBoard::SetTileLocked(bool locked, int32_t row, int32_t column)
{
    bA_lockedDiscs->At(ReversiIndex(row, column)) = locked;
}

void ReversiBoard::UpdateCounts()
{
    ReversiPosition position = ToPosition();
    ReversiUpdateCounts(position);
    AssignPosition(position);
}

bool ReversiBoard::IsFlankable(int32_t row, int32_t column)
{
    return ReversiIsFlankable(ToPosition(), row, column);
}

bool ReversiBoard::IsFlanking(int32_t colour, int32_t row, int32_t column, int32_t rowStep, int32_t columnStep)
{
    return ReversiIsFlanking(ToPosition(), colour, row, column, rowStep, columnStep);
}

bool ReversiBoard::OpponentLockFound(int32_t colour, int32_t row, int32_t column)
{
    return colour == Grey && GetTileLocked(row, column);
}

int32_t ReversiBoard::MakeNormalMove(int32_t colour, int32_t row, int32_t column)
{
    ReversiPosition position = ToPosition();
    const int32_t flipped = ReversiMakeNormalMove(position, colour, row, column);
    AssignPosition(position);
    return flipped;
}

List<FlippedTile>* ReversiBoard::MakeAnimatedMove(int32_t colour, int32_t row, int32_t column)
{
    ReversiPosition position = ToPosition();
    ReversiFlip flips[kReversiSquares];
    const int32_t count = ReversiMakeAnimatedMove(position, colour, row, column, flips);
    assert(count >= 1 && count <= kReversiSquares);
    AssignPosition(position);
    List<FlippedTile>* list = List<FlippedTile>::New();
    for (int32_t i = 0; i < count; ++i)
        list->Add(FlippedTile{flips[i].index, flips[i].depth});
    return list;
}

bool ReversiBoard::IsValidMove(int32_t colour, int32_t row, int32_t column)
{
    return ReversiIsValidMove(ToPosition(), colour, row, column);
}

bool ReversiBoard::HasValidMove(int32_t colour)
{
    return ReversiHasValidMove(ToPosition(), colour);
}

int32_t ReversiBoard::GetValidMoveCount(int32_t colour)
{
    return ReversiValidMoveCount(ToPosition(), colour);
}

int32_t ReversiBoard::GetColourCount(int32_t colour)
{
    return ReversiColourCount(ToPosition(), colour);
}
