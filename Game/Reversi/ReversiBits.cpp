#include "Game/Reversi/ReversiBits.h"

namespace
{
constexpr uint64_t kNotFirstColumn = ~0x0101010101010101ull;
constexpr uint64_t kNotLastColumn = ~0x8080808080808080ull;

struct Direction
{
    int32_t row;
    int32_t column;
};

// The flip order of the square rules; the opposite of entry i is entry 7 - i.
constexpr Direction kDirections[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

// Every square moved one step along `d`; squares leaving the board are dropped.
constexpr uint64_t Shift(uint64_t set, Direction d)
{
    const int32_t delta = d.row * kReversiSize + d.column;
    set = delta > 0 ? set << delta : set >> -delta;
    if (d.column > 0)
        set &= kNotFirstColumn;
    else if (d.column < 0)
        set &= kNotLastColumn;
    return set;
}

constexpr Direction Opposite(Direction d)
{
    return Direction{-d.row, -d.column};
}

// The squares whose half-line along `d` holds a member of `set`.
uint64_t RayHits(uint64_t set, Direction d)
{
    const Direction back = Opposite(d);
    uint64_t hits = Shift(set, back);
    for (int32_t i = 1; i < kReversiSize - 1; ++i)
        hits |= Shift(hits, back);
    return hits;
}

// Discs of one colour that some line leaves open to flanking: a gap on both sides, or a gap on
// one side and an opponent or unsafe own disc on the other.
uint64_t Flankable(const uint64_t (&gap)[8], uint64_t exposed)
{
    uint64_t exposedRay[8];
    for (int32_t i = 0; i < 8; ++i)
        exposedRay[i] = RayHits(exposed, kDirections[i]);
    uint64_t flankable = 0;
    for (int32_t i = 0; i < 4; ++i)
    {
        const int32_t j = 7 - i;
        flankable |= (gap[i] & (gap[j] | exposedRay[j])) | (exposedRay[i] & gap[j]);
    }
    return flankable;
}
} // namespace

bool ReversiBitsFromPosition(const ReversiPosition& position, ReversiBits& bits)
{
    bits = ReversiBits{};
    for (int32_t i = 0; i < kReversiSquares; ++i)
    {
        const uint64_t bit = uint64_t{1} << i;
        const int32_t tile = position.tiles[i];
        if (tile == 1)
            bits.green |= bit;
        else if (tile == -1)
            bits.grey |= bit;
        else if (tile != 0)
            return false;
        if (position.safe[i])
            bits.safe |= bit;
        if (position.locked[i])
            bits.locked |= bit;
    }
    return true;
}

uint64_t ReversiBitsValidMoves(const ReversiBits& bits, int32_t colour)
{
    // Grey may neither pass over nor end on a locked disc; green ignores locks.
    const uint64_t open = colour == -1 ? ~bits.locked : ~uint64_t{0};
    const uint64_t own = (colour == 1 ? bits.green : bits.grey) & open;
    const uint64_t opponent = (colour == 1 ? bits.grey : bits.green) & open;
    const uint64_t empty = ~(bits.green | bits.grey);
    uint64_t moves = 0;
    for (const Direction& d : kDirections)
    {
        uint64_t run = Shift(own, d) & opponent;
        for (int32_t i = 1; i < kReversiSize - 2; ++i)
            run |= Shift(run, d) & opponent;
        moves |= Shift(run, d) & empty;
    }
    return moves;
}

void ReversiBitsMakeMove(ReversiBits& bits, int32_t colour, int32_t index)
{
    const uint64_t open = colour == -1 ? ~bits.locked : ~uint64_t{0};
    uint64_t& own = colour == 1 ? bits.green : bits.grey;
    uint64_t& opponent = colour == 1 ? bits.grey : bits.green;
    const uint64_t placed = uint64_t{1} << index;
    uint64_t flips = 0;
    for (const Direction& d : kDirections)
    {
        uint64_t line = 0;
        uint64_t square = Shift(placed, d);
        while (square & opponent & open)
        {
            line |= square;
            square = Shift(square, d);
        }
        if (line != 0 && (square & own & open) != 0)
            flips |= line;
    }
    own |= placed | flips;
    opponent &= ~flips;
    ReversiBitsUpdateSafe(bits);
}

void ReversiBitsUpdateSafe(ReversiBits& bits)
{
    const uint64_t occupied = bits.green | bits.grey;
    uint64_t gap[8];
    for (int32_t i = 0; i < 8; ++i)
        gap[i] = RayHits(~occupied, kDirections[i]);
    // Marks only ever add, and a mark only makes other discs harder to flank, so the result is the
    // same whatever order the discs are looked at in: all of them at once per pass here.
    for (;;)
    {
        const uint64_t unmarked = occupied & ~bits.safe;
        if (unmarked == 0)
            return;
        const uint64_t greenOpen = Flankable(gap, occupied & ~(bits.green & bits.safe));
        const uint64_t greyOpen = Flankable(gap, occupied & ~(bits.grey & bits.safe));
        const uint64_t fresh =
            unmarked & (bits.locked | (bits.green & ~greenOpen) | (bits.grey & ~greyOpen));
        if (fresh == 0)
            return;
        bits.safe |= fresh;
    }
}

uint64_t ReversiBitsFrontier(const ReversiBits& bits)
{
    const uint64_t empty = ~(bits.green | bits.grey);
    uint64_t nextToEmpty = 0;
    for (const Direction& d : kDirections)
        nextToEmpty |= Shift(empty, d);
    return (bits.green | bits.grey) & nextToEmpty;
}
