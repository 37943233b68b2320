#include "Game/Reversi/ReversiBits.h"

#include <array>
#include <bit>
#include <utility>

namespace
{
// The first n columns, for n up to 7.
constexpr uint64_t FirstColumns(int32_t n)
{
    uint64_t column = 0;
    for (int32_t i = 0; i < n; ++i)
        column |= uint64_t{0x0101010101010101} << i;
    return column;
}

struct Direction
{
    int32_t row;
    int32_t column;
};

// The flip order of the square rules; the opposite of entry i is entry 7 - i.
constexpr Direction kDirections[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

// Every square moved n steps along direction D; squares leaving the board are dropped (a square
// that would wrap to the far column lands in the first or last n columns, which are cleared).
template <int32_t D, int32_t n = 1>
constexpr uint64_t Shift(uint64_t set)
{
    constexpr Direction d = kDirections[D];
    constexpr int32_t delta = (d.row * kReversiSize + d.column) * n;
    set = delta > 0 ? set << delta : set >> -delta;
    if constexpr (d.column > 0)
        set &= ~FirstColumns(n);
    else if constexpr (d.column < 0)
        set &= ~(FirstColumns(n) << (kReversiSize - n));
    return set;
}

// Calls f.operator()<D>() for the eight directions in flip order, with D known at compile time.
template <class F>
constexpr void ForEachDirection(F&& f)
{
    [&]<int32_t... D>(std::integer_sequence<int32_t, D...>) { (f.template operator()<D>(), ...); }(
        std::make_integer_sequence<int32_t, 8>{});
}

// Per square and direction, the squares beyond it along that direction up to the edge.
using RayTable = std::array<std::array<uint64_t, 8>, kReversiSquares>;

constexpr RayTable MakeRays()
{
    RayTable rays{};
    for (int32_t square = 0; square < kReversiSquares; ++square)
    {
        ForEachDirection([&]<int32_t D>() {
            uint64_t ray = 0;
            for (uint64_t step = Shift<D>(uint64_t{1} << square); step != 0; step = Shift<D>(step))
                ray |= step;
            rays[square][D] = ray;
        });
    }
    return rays;
}

constexpr RayTable kRays = MakeRays();

constexpr uint64_t kColumnA = 0x0101010101010101;
constexpr uint64_t kColumnH = kColumnA << 7;
constexpr uint64_t kRow1 = 0xff;
constexpr uint64_t kRow8 = kRow1 << 56;

// Squares whose row is full.
constexpr uint64_t FullRows(uint64_t occupied)
{
    uint64_t full = occupied;
    full &= full >> 1;
    full &= full >> 2;
    full &= full >> 4;
    return (full & kColumnA) * kRow1;
}

// Squares whose column is full: rotating by whole rows brings every row of a column onto it.
constexpr uint64_t FullColumns(uint64_t occupied)
{
    uint64_t full = occupied;
    full &= std::rotr(full, 8);
    full &= std::rotr(full, 16);
    full &= std::rotr(full, 32);
    return full;
}

// A disc cannot be flanked along a line when the line is full, or when one of its half-lines
// holds nothing but safe discs of its own colour (an edge side holds nothing). So a disc that can
// be marked sits, along its row and along its column, on a full line, on the edge, or next to a
// safe disc: a superset of the markable discs found with a handful of shifts, which in mid-game
// leaves few or none to look at one by one.
uint64_t MarkableAtMost(uint64_t occupied, uint64_t safeDiscs)
{
    const uint64_t alongRow = FullRows(occupied) | kColumnA | kColumnH | ((safeDiscs << 1) & ~kColumnA) |
                              ((safeDiscs >> 1) & ~kColumnH);
    const uint64_t alongColumn = FullColumns(occupied) | kRow1 | kRow8 | (safeDiscs << 8) | (safeDiscs >> 8);
    return alongRow & alongColumn;
}

// Whether the disc on `square` can be flanked along some line: no line full and neither of its
// half-lines all safe discs of its colour. `ownSafe` holds the safe discs of the disc's colour.
bool IsFlankable(int32_t square, uint64_t empty, uint64_t ownSafe)
{
    const std::array<uint64_t, 8>& rays = kRays[square];
    for (int32_t i = 0; i < 4; ++i)
    {
        const uint64_t a = rays[i];
        const uint64_t b = rays[7 - i];
        if (((a | b) & empty) != 0 && (a & ~ownSafe) != 0 && (b & ~ownSafe) != 0)
            return true;
    }
    return false;
}

// Marks every unmarked disc that cannot be flanked, until nothing changes. Marks only ever add,
// and a mark only makes other discs harder to flank, so the result is the same whatever order
// the discs are looked at in: all of them at once per pass here.
void MarkSafe(ReversiBits& bits)
{
    const uint64_t occupied = bits.green | bits.grey;
    const uint64_t empty = ~occupied;
    for (;;)
    {
        const uint64_t safeDiscs = bits.safe & occupied;
        const uint64_t unmarked = occupied & ~bits.safe;
        uint64_t fresh = unmarked & bits.locked;
        const uint64_t greenSafe = safeDiscs & bits.green;
        const uint64_t greySafe = safeDiscs & bits.grey;
        for (uint64_t rest = unmarked & ~bits.locked & MarkableAtMost(occupied, safeDiscs); rest != 0; rest &= rest - 1)
        {
            const int32_t square = std::countr_zero(rest);
            const uint64_t ownSafe = ((bits.green >> square) & 1) != 0 ? greenSafe : greySafe;
            if (!IsFlankable(square, empty, ownSafe))
                fresh |= uint64_t{1} << square;
        }
        if (fresh == 0)
            return;
        bits.safe |= fresh;
    }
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

namespace
{
// The squares `own` reaches along direction +step and -step over runs of `through`, one step past
// a run. Runs are at most six discs long: two single steps, then two steps over pairs.
template <int32_t step>
uint64_t MovesAlong(uint64_t own, uint64_t through)
{
    uint64_t up = through & (own << step);
    uint64_t down = through & (own >> step);
    up |= through & (up << step);
    down |= through & (down >> step);
    const uint64_t pairsUp = through & (through << step);
    const uint64_t pairsDown = through & (through >> step);
    up |= pairsUp & (up << (2 * step));
    down |= pairsDown & (down >> (2 * step));
    up |= pairsUp & (up << (2 * step));
    down |= pairsDown & (down >> (2 * step));
    return (up << step) | (down >> step);
}
} // namespace

uint64_t ReversiBitsValidMoves(const ReversiBits& bits, int32_t colour)
{
    // Grey may neither pass over nor end on a locked disc; green ignores locks.
    const uint64_t open = colour == -1 ? ~bits.locked : ~uint64_t{0};
    const uint64_t own = (colour == 1 ? bits.green : bits.grey) & open;
    const uint64_t opponent = (colour == 1 ? bits.grey : bits.green) & open;
    // Runs that move sideways pass only over the inner columns, so no step wraps to the far edge.
    const uint64_t inner = opponent & ~(kColumnA | kColumnH);
    const uint64_t moves = MovesAlong<1>(own, inner) | MovesAlong<7>(own, inner) | MovesAlong<8>(own, opponent) |
                           MovesAlong<9>(own, inner);
    return moves & ~(bits.green | bits.grey);
}

namespace
{
// Flips and places; answers the squares that changed.
uint64_t PlaceAndFlip(ReversiBits& bits, int32_t colour, int32_t index)
{
    const uint64_t open = colour == -1 ? ~bits.locked : ~uint64_t{0};
    uint64_t& own = colour == 1 ? bits.green : bits.grey;
    uint64_t& opponent = colour == 1 ? bits.grey : bits.green;
    const uint64_t placed = uint64_t{1} << index;
    uint64_t flips = 0;
    const uint64_t flippable = opponent & open;
    const uint64_t closing = own & open;
    ForEachDirection([&]<int32_t D>() {
        // The nearest square along the ray that cannot be turned ends the run; an own disc there
        // closes it. Rays towards higher squares meet it at their lowest bit, the others at their highest.
        const uint64_t ray = kRays[index][D];
        const uint64_t stops = ray & ~flippable;
        uint64_t stop;
        uint64_t run;
        if constexpr (D >= 4)
        {
            stop = stops & (0 - stops);
            run = ray & (stop - 1);
        }
        else
        {
            stop = std::bit_floor(stops);
            run = ray & ~(stop | (stop - 1));
        }
        if ((stop & closing) != 0)
            flips |= run;
    });
    own |= placed | flips;
    opponent &= ~flips;
    return placed | flips;
}
} // namespace

void ReversiBitsMakeMove(ReversiBits& bits, int32_t colour, int32_t index)
{
    PlaceAndFlip(bits, colour, index);
    MarkSafe(bits);
}

void ReversiBitsUpdateSafe(ReversiBits& bits)
{
    MarkSafe(bits);
}

bool ReversiBitsIsSettled(const ReversiBits& bits)
{
    ReversiBits settled = bits;
    MarkSafe(settled);
    return settled.safe == bits.safe;
}

uint64_t ReversiBitsFrontier(const ReversiBits& bits)
{
    const uint64_t occupied = bits.green | bits.grey;
    const uint64_t empty = ~occupied;
    const uint64_t sideways = ((empty << 1) & ~kColumnA) | ((empty >> 1) & ~kColumnH);
    const uint64_t row = empty | sideways;
    return occupied & (sideways | (row << 8) | (row >> 8));
}
