#pragma once

// The board rules over plain data. The managed ReversiBoard keeps its squares in managed arrays
// and runs these rules on a copy; the computer player searches on ReversiPosition values
// directly, so both give the same flips, marks and counts.
#include <cstdint>

constexpr int32_t kReversiSize = 8;
constexpr int32_t kReversiSquares = kReversiSize * kReversiSize;

struct ReversiPosition
{
    int32_t tiles[kReversiSquares];
    bool safe[kReversiSquares];
    bool locked[kReversiSquares];
    int32_t greenCount;
    int32_t greyCount;
    int32_t blueCount;
    int32_t greenSafeCount;
    int32_t greenFrontierCount;
    int32_t greySafeCount;
    int32_t greyFrontierCount;
};

// One square changed by an animated move: the placed disc has depth 0, a flipped disc its
// distance from the placed one along its line.
struct ReversiFlip
{
    int32_t index;
    int32_t depth;
};

// One step from a square to a neighbour.
struct ReversiStep
{
    int32_t row;
    int32_t column;
};

// Row step outer, column step inner, each from -1 to +1: the order flips are reported in. The
// opposite of entry i is entry 7 - i.
constexpr ReversiStep kReversiDirections[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

constexpr int32_t ReversiIndex(int32_t row, int32_t column)
{
    return row * kReversiSize + column;
}

// An empty board with its counts computed.
ReversiPosition MakeEmptyReversiPosition();

bool ReversiOpponentLockFound(const ReversiPosition& position, int32_t colour, int32_t row, int32_t column);
bool ReversiIsFlanking(const ReversiPosition& position, int32_t colour, int32_t row, int32_t column, int32_t rowStep,
                       int32_t columnStep);
bool ReversiIsFlankable(const ReversiPosition& position, int32_t row, int32_t column);
bool ReversiIsValidMove(const ReversiPosition& position, int32_t colour, int32_t row, int32_t column);
bool ReversiHasValidMove(const ReversiPosition& position, int32_t colour);
int32_t ReversiValidMoveCount(const ReversiPosition& position, int32_t colour);
int32_t ReversiColourCount(const ReversiPosition& position, int32_t colour);

// Safe marks first (passes until nothing changes), then the seven counts.
void ReversiUpdateCounts(ReversiPosition& position);
// Both return after the recount. Neither tests validity.
int32_t ReversiMakeNormalMove(ReversiPosition& position, int32_t colour, int32_t row, int32_t column);
// Writes the changed squares in animation order to `flips` (room for kReversiSquares); answers their number.
int32_t ReversiMakeAnimatedMove(ReversiPosition& position, int32_t colour, int32_t row, int32_t column, ReversiFlip* flips);
