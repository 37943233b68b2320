#include "Game/Reversi/ReversiPosition.h"

namespace
{
// Row, column, diagonal, anti-diagonal; each as its two half-lines.
constexpr ReversiStep kLines[4][2] = {
    {{0, -1}, {0, 1}}, {{-1, 0}, {1, 0}}, {{-1, -1}, {1, 1}}, {{-1, 1}, {1, -1}}};

constexpr bool OnBoard(int32_t row, int32_t column)
{
    return row >= 0 && row < kReversiSize && column >= 0 && column < kReversiSize;
}

struct HalfLine
{
    bool gap = false;
    bool exposed = false;
};

HalfLine InspectHalfLine(const ReversiPosition& position, int32_t colour, int32_t row, int32_t column, ReversiStep step)
{
    HalfLine result;
    for (int32_t r = row + step.row, k = column + step.column; OnBoard(r, k); r += step.row, k += step.column)
    {
        const int32_t index = ReversiIndex(r, k);
        const int32_t square = position.tiles[index];
        if (square == 0)
            result.gap = true;
        else if (square != colour || !position.safe[index])
            result.exposed = true;
    }
    return result;
}

// Walks a line the flank test accepted, turning the opponent's discs; calls `flipped(index, depth)`.
template <class OnFlip>
void FlipLine(ReversiPosition& position, int32_t colour, int32_t row, int32_t column, ReversiStep step, OnFlip&& flipped)
{
    int32_t depth = 1;
    for (int32_t r = row + step.row, k = column + step.column; OnBoard(r, k); r += step.row, k += step.column, ++depth)
    {
        const int32_t index = ReversiIndex(r, k);
        if (position.tiles[index] != -colour)
            break;
        position.tiles[index] = colour;
        flipped(index, depth);
    }
}

bool HasEmptyNeighbour(const ReversiPosition& position, int32_t row, int32_t column)
{
    for (const ReversiStep& step : kReversiDirections)
    {
        const int32_t r = row + step.row;
        const int32_t k = column + step.column;
        if (OnBoard(r, k) && position.tiles[ReversiIndex(r, k)] == 0)
            return true;
    }
    return false;
}
} // namespace

ReversiPosition MakeEmptyReversiPosition()
{
    ReversiPosition position{};
    ReversiUpdateCounts(position);
    return position;
}

bool ReversiOpponentLockFound(const ReversiPosition& position, int32_t colour, int32_t row, int32_t column)
{
    return colour == -1 && position.locked[ReversiIndex(row, column)];
}

bool ReversiIsFlanking(const ReversiPosition& position, int32_t colour, int32_t row, int32_t column, int32_t rowStep,
                       int32_t columnStep)
{
    int32_t n = 1;
    int32_t r = row + rowStep;
    int32_t k = column + columnStep;
    while (OnBoard(r, k) && position.tiles[ReversiIndex(r, k)] == -colour &&
           !ReversiOpponentLockFound(position, colour, r, k))
    {
        ++n;
        r += rowStep;
        k += columnStep;
    }
    if (!OnBoard(r, k))
        return false;
    return n > 1 && position.tiles[ReversiIndex(r, k)] == colour && !ReversiOpponentLockFound(position, colour, r, k);
}

bool ReversiIsFlankable(const ReversiPosition& position, int32_t row, int32_t column)
{
    const int32_t index = ReversiIndex(row, column);
    if (position.locked[index])
        return false;
    const int32_t colour = position.tiles[index];
    for (const auto& line : kLines)
    {
        const HalfLine a = InspectHalfLine(position, colour, row, column, line[0]);
        const HalfLine b = InspectHalfLine(position, colour, row, column, line[1]);
        if ((a.gap && (b.gap || b.exposed)) || (a.exposed && b.gap))
            return true;
    }
    return false;
}

bool ReversiIsValidMove(const ReversiPosition& position, int32_t colour, int32_t row, int32_t column)
{
    if (position.tiles[ReversiIndex(row, column)] != 0)
        return false;
    for (const ReversiStep& step : kReversiDirections)
        if (ReversiIsFlanking(position, colour, row, column, step.row, step.column))
            return true;
    return false;
}

bool ReversiHasValidMove(const ReversiPosition& position, int32_t colour)
{
    for (int32_t row = 0; row < kReversiSize; ++row)
        for (int32_t column = 0; column < kReversiSize; ++column)
            if (ReversiIsValidMove(position, colour, row, column))
                return true;
    return false;
}

int32_t ReversiValidMoveCount(const ReversiPosition& position, int32_t colour)
{
    int32_t count = 0;
    for (int32_t row = 0; row < kReversiSize; ++row)
        for (int32_t column = 0; column < kReversiSize; ++column)
            if (ReversiIsValidMove(position, colour, row, column))
                ++count;
    return count;
}

int32_t ReversiColourCount(const ReversiPosition& position, int32_t colour)
{
    switch (colour)
    {
    case 0: return position.blueCount;
    case 1: return position.greenCount;
    case -1: return position.greyCount;
    default: return 0;
    }
}

void ReversiUpdateCounts(ReversiPosition& position)
{
    position.greenCount = position.greyCount = position.blueCount = 0;
    position.greenSafeCount = position.greenFrontierCount = position.greySafeCount = position.greyFrontierCount = 0;

    // A mark made early in a pass is seen by the squares after it, so passes run until one adds nothing.
    bool marked = true;
    while (marked)
    {
        marked = false;
        for (int32_t row = 0; row < kReversiSize; ++row)
            for (int32_t column = 0; column < kReversiSize; ++column)
            {
                const int32_t index = ReversiIndex(row, column);
                if (position.tiles[index] != 0 && !position.safe[index] && !ReversiIsFlankable(position, row, column))
                {
                    position.safe[index] = true;
                    marked = true;
                }
            }
    }

    for (int32_t row = 0; row < kReversiSize; ++row)
        for (int32_t column = 0; column < kReversiSize; ++column)
        {
            const int32_t index = ReversiIndex(row, column);
            const int32_t colour = position.tiles[index];
            if (colour == 0)
            {
                ++position.blueCount;
                continue;
            }
            const bool frontier = HasEmptyNeighbour(position, row, column);
            const bool safe = position.safe[index];
            if (colour == 1)
            {
                ++position.greenCount;
                position.greenFrontierCount += frontier;
                position.greenSafeCount += safe;
            }
            else if (colour == -1)
            {
                ++position.greyCount;
                position.greyFrontierCount += frontier;
                position.greySafeCount += safe;
            }
        }
}

int32_t ReversiMakeNormalMove(ReversiPosition& position, int32_t colour, int32_t row, int32_t column)
{
    position.tiles[ReversiIndex(row, column)] = colour;
    int32_t flipped = 0;
    for (const ReversiStep& step : kReversiDirections)
        if (ReversiIsFlanking(position, colour, row, column, step.row, step.column))
            FlipLine(position, colour, row, column, step, [&](int32_t, int32_t) { ++flipped; });
    ReversiUpdateCounts(position);
    return flipped;
}

int32_t ReversiMakeAnimatedMove(ReversiPosition& position, int32_t colour, int32_t row, int32_t column, ReversiFlip* flips)
{
    int32_t count = 0;
    position.tiles[ReversiIndex(row, column)] = colour;
    flips[count++] = ReversiFlip{ReversiIndex(row, column), 0};
    for (const ReversiStep& step : kReversiDirections)
        if (ReversiIsFlanking(position, colour, row, column, step.row, step.column))
            FlipLine(position, colour, row, column, step,
                     [&](int32_t index, int32_t depth) { flips[count++] = ReversiFlip{index, depth}; });
    ReversiUpdateCounts(position);
    return count;
}
