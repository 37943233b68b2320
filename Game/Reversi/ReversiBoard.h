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

    lintra::ArrayOf<int32_t>* iA_tiles;
    lintra::ArrayOf<bool>* bA_safeDiscs;
    lintra::ArrayOf<bool>* bA_lockedDiscs;
    int32_t i_greenCount;
    int32_t i_greyCount;
    int32_t i_blueCount;
    int32_t i_greenSafeCount;
    int32_t i_greenFrontierCount;
    int32_t i_greySafeCount;
    int32_t i_greyFrontierCount;

    static ReversiBoard* New();
    static ReversiBoard* New(ReversiBoard* other);
    void ctor();
    void ctor(ReversiBoard* other);

    int32_t GetTileColour(int32_t row, int32_t column);
    void SetTileColour(int32_t colour, int32_t row, int32_t column);
    bool GetTileLocked(int32_t row, int32_t column);
    void SetTileLocked(bool locked, int32_t row, int32_t column);
    void UpdateCounts();
    bool IsFlankable(int32_t row, int32_t column);
    bool IsFlanking(int32_t colour, int32_t row, int32_t column, int32_t rowStep, int32_t columnStep);
    bool OpponentLockFound(int32_t colour, int32_t row, int32_t column);
    int32_t MakeNormalMove(int32_t colour, int32_t row, int32_t column);
    lintra::List<FlippedTile>* MakeAnimatedMove(int32_t colour, int32_t row, int32_t column);
    bool IsValidMove(int32_t colour, int32_t row, int32_t column);
    bool HasValidMove(int32_t colour);
    int32_t GetValidMoveCount(int32_t colour);
    int32_t GetColourCount(int32_t colour);
    int32_t GetGreenSafeCount() { return i_greenSafeCount; }
    int32_t GetGreenFrontierCount() { return i_greenFrontierCount; }
    int32_t GetGreySafeCount() { return i_greySafeCount; }
    int32_t GetGreyFrontierCount() { return i_greyFrontierCount; }

    // The board as plain data, and back (the rules run on the plain form).
    ReversiPosition ToPosition();
    void AssignPosition(const ReversiPosition& position);

private:
    void AllocateGrids();
};
