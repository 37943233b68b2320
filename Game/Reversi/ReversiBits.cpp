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

// The squares whose half-line along direction D holds a member of `set`.
template <int32_t D>
uint64_t RayHits(uint64_t set)
{
    constexpr int32_t back = 7 - D;
    // Distances 1, then 1-2, 1-4 and 1-8 by doubling.
    uint64_t hits = Shift<back>(set);
    hits |= Shift<back, 1>(hits);
    hits |= Shift<back, 2>(hits);
    hits |= Shift<back, 4>(hits);
    return hits;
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

// Per square, every square sharing its row, column or a diagonal with it.
constexpr std::array<uint64_t, kReversiSquares> MakeLines()
{
    std::array<uint64_t, kReversiSquares> lines{};
    for (int32_t square = 0; square < kReversiSquares; ++square)
        for (uint64_t ray : kRays[square])
            lines[square] |= ray;
    return lines;
}

constexpr std::array<uint64_t, kReversiSquares> kLines = MakeLines();

// Whether a disc is open to flanking along some line: a gap on both sides, or a gap on one side
// and an exposed disc (an opponent or unsafe own disc) on the other.
bool IsFlankable(int32_t square, const uint64_t (&gap)[8], uint64_t exposed)
{
    const std::array<uint64_t, 8>& rays = kRays[square];
    for (int32_t i = 0; i < 4; ++i)
    {
        const int32_t j = 7 - i;
        const bool gapI = ((gap[i] >> square) & 1) != 0;
        const bool gapJ = ((gap[j] >> square) & 1) != 0;
        const bool exposedI = (rays[i] & exposed) != 0;
        const bool exposedJ = (rays[j] & exposed) != 0;
        if ((gapI && (gapJ || exposedJ)) || (exposedI && gapJ))
            return true;
    }
    return false;
}

// Every square on a line through a member of `set`, the members included.
uint64_t LinesThrough(uint64_t set)
{
    uint64_t lines = set;
    for (; set != 0; set &= set - 1)
        lines |= kLines[std::countr_zero(set)];
    return lines;
}

// Marks the unmarked discs within `region` that cannot be flanked, then those on the lines of
// each fresh mark, until nothing changes. Outside the region every disc must already be settled:
// a disc is only ever marked after something on its lines changed (a gap filled, a colour
// turned, a neighbour marked), so nothing else needs a look.
void MarkSafe(ReversiBits& bits, uint64_t region)
{
    const uint64_t occupied = bits.green | bits.grey;
    if ((occupied & ~bits.safe & region) == 0)
        return;
    uint64_t gap[8];
    ForEachDirection([&]<int32_t D>() { gap[D] = RayHits<D>(~occupied); });
    // A disc with a gap on both sides of a line is open whatever lies around it, so only the
    // others can be marked; they are few, and looked at one by one.
    uint64_t gapBothSides = 0;
    for (int32_t i = 0; i < 4; ++i)
        gapBothSides |= gap[i] & gap[7 - i];
    // Marks only ever add, and a mark only makes other discs harder to flank, so the result is the
    // same whatever order the discs are looked at in: all of them at once per pass here.
    for (;;)
    {
        const uint64_t unmarked = occupied & ~bits.safe;
        const uint64_t candidates = unmarked & (bits.locked | ~gapBothSides) & region;
        if (candidates == 0)
            return;
        const uint64_t greenExposed = occupied & ~(bits.green & bits.safe);
        const uint64_t greyExposed = occupied & ~(bits.grey & bits.safe);
        uint64_t fresh = candidates & bits.locked;
        for (uint64_t rest = candidates & ~bits.locked; rest != 0; rest &= rest - 1)
        {
            const int32_t square = std::countr_zero(rest);
            const uint64_t exposed = ((bits.green >> square) & 1) != 0 ? greenExposed : greyExposed;
            if (!IsFlankable(square, gap, exposed))
                fresh |= uint64_t{1} << square;
        }
        if (fresh == 0)
            return;
        bits.safe |= fresh;
        region = LinesThrough(fresh);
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

uint64_t ReversiBitsValidMoves(const ReversiBits& bits, int32_t colour)
{
    // Grey may neither pass over nor end on a locked disc; green ignores locks.
    const uint64_t open = colour == -1 ? ~bits.locked : ~uint64_t{0};
    const uint64_t own = (colour == 1 ? bits.green : bits.grey) & open;
    const uint64_t opponent = (colour == 1 ? bits.grey : bits.green) & open;
    const uint64_t empty = ~(bits.green | bits.grey);
    uint64_t moves = 0;
    ForEachDirection([&]<int32_t D>() {
        // Own discs spread over runs of opponent discs; one step past a run onto an empty square.
        uint64_t reach = own;
        uint64_t through = opponent;
        reach |= through & Shift<D, 1>(reach);
        through &= Shift<D, 1>(through);
        reach |= through & Shift<D, 2>(reach);
        through &= Shift<D, 2>(through);
        reach |= through & Shift<D, 4>(reach);
        moves |= Shift<D>(reach & opponent) & empty;
    });
    return moves;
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
    ReversiBitsUpdateSafe(bits);
}

void ReversiBitsMakeSettledMove(ReversiBits& bits, int32_t colour, int32_t index)
{
    const uint64_t placed = uint64_t{1} << index;
    const uint64_t flips = PlaceAndFlip(bits, colour, index) & ~placed;
    // A filled gap or a safe disc changing sides alters what the discs on its lines face; an
    // unsafe disc is exposed to both sides before and after its flip, so only the flipped disc
    // itself, now of the other colour, has more to look at.
    MarkSafe(bits, LinesThrough(placed | (flips & bits.safe)) | flips);
}

void ReversiBitsUpdateSafe(ReversiBits& bits)
{
    MarkSafe(bits, ~uint64_t{0});
}

bool ReversiBitsIsSettled(const ReversiBits& bits)
{
    ReversiBits settled = bits;
    ReversiBitsUpdateSafe(settled);
    return settled.safe == bits.safe;
}

uint64_t ReversiBitsFrontier(const ReversiBits& bits)
{
    const uint64_t empty = ~(bits.green | bits.grey);
    uint64_t nextToEmpty = 0;
    ForEachDirection([&]<int32_t D>() { nextToEmpty |= Shift<D>(empty); });
    return (bits.green | bits.grey) & nextToEmpty;
}
