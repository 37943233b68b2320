#pragma once

#include "Game/Reversi/ReversiPosition.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraRegistration.h"

// One changed square of an animated move.
struct FlippedTile
{
    int32_t index;
    int32_t depth;
};

// The model of one board: colours, safe marks, locks and the counts the computer player reads.
// The grids are kept row-major in arrays of 64 (the runtime has no two-dimensional arrays);
// square (row, column) is element row x 8 + column.
struct ReversiBoard : lintra::Object
{
    LINTRA_OBJECT(ReversiBoard, lintra::Object)

    static constexpr int32_t Green = 1;
    static constexpr int32_t Grey = -1;
    static constexpr int32_t Blue = 0;

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::ArrayOf<int32_t>*, iA_tiles)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::ArrayOf<bool>*, bA_safeDiscs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::ArrayOf<bool>*, bA_lockedDiscs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_greenCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_greyCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_blueCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_greenSafeCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_greenFrontierCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_greySafeCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_greyFrontierCount)

    static ReversiBoard* New();
    static ReversiBoard* New(ReversiBoard* other);
    void ctor();
    void ctor(ReversiBoard* other);

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetTileColour, int32_t row, int32_t column)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetTileColour, int32_t colour, int32_t row, int32_t column)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, GetTileLocked, int32_t row, int32_t column)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetTileLocked, bool locked, int32_t row, int32_t column)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpdateCounts)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, IsFlankable, int32_t row, int32_t column)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, IsFlanking, int32_t colour, int32_t row, int32_t column,
                          int32_t rowStep, int32_t columnStep)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, OpponentLockFound, int32_t colour, int32_t row, int32_t column)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, MakeNormalMove, int32_t colour, int32_t row, int32_t column)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::List<FlippedTile>*, MakeAnimatedMove, int32_t colour,
                          int32_t row, int32_t column)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, IsValidMove, int32_t colour, int32_t row, int32_t column)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, HasValidMove, int32_t colour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetValidMoveCount, int32_t colour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetColourCount, int32_t colour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetGreenSafeCount)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetGreenFrontierCount)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetGreySafeCount)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetGreyFrontierCount)

    // The board as plain data, and back (the rules run on the plain form).
    ReversiPosition ToPosition();
    void AssignPosition(const ReversiPosition& position);

private:
    void AllocateGrids();
};
