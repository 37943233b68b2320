#include "Game/Reversi/ReversiBits.h"

#include <array>
#include <bit>
#include <utility>

#if defined(__x86_64__)
// GCC 12 reports its own AVX-512 intrinsics' undefined pass-through operands as uninitialized.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif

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

// Every square moved n steps along direction D; squares leaving the board are dropped (a square
// that would wrap to the far column lands in the first or last n columns, which are cleared).
template <int32_t D, int32_t n = 1>
constexpr uint64_t Shift(uint64_t set)
{
    constexpr ReversiStep d = kReversiDirections[D];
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

alignas(64) constexpr RayTable kRays = MakeRays();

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
// safe disc of its colour: a superset of the markable discs found with a handful of shifts, which
// in mid-game leaves few or none to look at one by one.
struct MarkableAtMost
{
    uint64_t fullRows;
    uint64_t fullColumns;

    explicit MarkableAtMost(uint64_t occupied)
        : fullRows(FullRows(occupied) | kColumnA | kColumnH), fullColumns(FullColumns(occupied) | kRow1 | kRow8)
    {
    }

    // Of the discs `own`, those that may be marked next to the safe discs `ownSafe`.
    uint64_t operator()(uint64_t own, uint64_t ownSafe) const
    {
        return own & (fullRows | ((ownSafe << 1) & ~kColumnA) | ((ownSafe >> 1) & ~kColumnH)) &
               (fullColumns | (ownSafe << 8) | (ownSafe >> 8));
    }
};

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
[[gnu::always_inline]] inline void MarkSafe(ReversiBits& bits)
{
    const uint64_t occupied = bits.green | bits.grey;
    const uint64_t empty = ~occupied;
    const MarkableAtMost markable(occupied);
    for (;;)
    {
        const uint64_t safeDiscs = bits.safe & occupied;
        const uint64_t unmarked = occupied & ~bits.safe;
        uint64_t fresh = unmarked & bits.locked;
        const uint64_t greenSafe = safeDiscs & bits.green;
        const uint64_t greySafe = safeDiscs & bits.grey;
        const uint64_t candidates = markable(bits.green, greenSafe) | markable(bits.grey, greySafe);
        for (uint64_t rest = unmarked & ~bits.locked & candidates; rest != 0; rest &= rest - 1)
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

// Who may take part in a move of `colour`: grey may neither pass over nor end on a locked disc;
// green ignores locks.
struct Sides
{
    uint64_t own;
    uint64_t opponent;

    Sides(const ReversiBits& bits, int32_t colour)
    {
        const uint64_t open = colour == -1 ? ~bits.locked : ~uint64_t{0};
        own = (colour == 1 ? bits.green : bits.grey) & open;
        opponent = (colour == 1 ? bits.grey : bits.green) & open;
    }
};

uint64_t ValidMovesOneByOne(const ReversiBits& bits, int32_t colour)
{
    const Sides sides(bits, colour);
    // Runs that move sideways pass only over the inner columns, so no step wraps to the far edge.
    const uint64_t inner = sides.opponent & ~(kColumnA | kColumnH);
    const uint64_t moves = MovesAlong<1>(sides.own, inner) | MovesAlong<7>(sides.own, inner) |
                           MovesAlong<8>(sides.own, sides.opponent) | MovesAlong<9>(sides.own, inner);
    return moves & ~(bits.green | bits.grey);
}

// The discs a move on `index` turns.
uint64_t FlipsOneByOne(const ReversiBits& bits, int32_t colour, int32_t index)
{
    const Sides sides(bits, colour);
    uint64_t flips = 0;
    ForEachDirection([&]<int32_t D>() {
        // The nearest square along the ray that cannot be turned ends the run; an own disc there
        // closes it. Rays towards higher squares meet it at their lowest bit, the others at their highest.
        const uint64_t ray = kRays[index][D];
        const uint64_t stops = ray & ~sides.opponent;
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
        if ((stop & sides.own) != 0)
            flips |= run;
    });
    return flips;
}

void Place(ReversiBits& bits, int32_t colour, int32_t index, uint64_t flips)
{
    uint64_t& own = colour == 1 ? bits.green : bits.grey;
    uint64_t& opponent = colour == 1 ? bits.grey : bits.green;
    own |= (uint64_t{1} << index) | flips;
    opponent &= ~flips;
}

uint64_t Frontier(const ReversiBits& bits)
{
    const uint64_t occupied = bits.green | bits.grey;
    const uint64_t empty = ~occupied;
    const uint64_t sideways = ((empty << 1) & ~kColumnA) | ((empty >> 1) & ~kColumnH);
    const uint64_t row = empty | sideways;
    return occupied & (sideways | (row << 8) | (row >> 8));
}

// What the search reads of the board after a move, once its marks are up to date.
// The counts that do not depend on the safe marks. Done before marking, so that the work is
// under way while the marking's branches resolve.
[[gnu::always_inline]] inline void CountDiscs(ReversiBitsAfterMove& after)
{
    const ReversiBits& bits = after.board;
    const uint64_t frontier = Frontier(bits);
    after.discDifference = ReversiBitsCount(bits.green) - ReversiBitsCount(bits.grey);
    after.frontierDifference = ReversiBitsCount(frontier & bits.grey) - ReversiBitsCount(frontier & bits.green);
}

[[gnu::always_inline]] inline void CountSafeDiscs(ReversiBitsAfterMove& after)
{
    const ReversiBits& bits = after.board;
    after.safeDifference = ReversiBitsCount(bits.safe & bits.green) - ReversiBitsCount(bits.safe & bits.grey);
}
} // namespace

uint64_t ReversiBitsValidMoves(const ReversiBits& bits, int32_t colour)
{
    return ValidMovesOneByOne(bits, colour);
}

void ReversiBitsMakeMove(ReversiBits& bits, int32_t colour, int32_t index)
{
    Place(bits, colour, index, FlipsOneByOne(bits, colour, index));
    MarkSafe(bits);
}

void ReversiBitsPlay(const ReversiBits& from, int32_t colour, int32_t index, ReversiBitsAfterMove& after)
{
    after.board = from;
    Place(after.board, colour, index, FlipsOneByOne(from, colour, index));
    after.replies = ValidMovesOneByOne(after.board, -colour);
    CountDiscs(after);
    MarkSafe(after.board);
    CountSafeDiscs(after);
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
    return Frontier(bits);
}

#if defined(__x86_64__)
// The same rules four directions at a time, one direction per 64-bit lane. Only these functions
// are built for AVX2 (what they inline with them), and only called once the processor has said
// it has it.
namespace
{
using Lanes = __m256i;

[[gnu::target("avx2,bmi,bmi2,lzcnt,popcnt")]] inline uint64_t OrOfLanes(Lanes lanes)
{
    __m128i half = _mm_or_si128(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
    half = _mm_or_si128(half, _mm_unpackhi_epi64(half, half));
    return static_cast<uint64_t>(_mm_cvtsi128_si64(half));
}

[[gnu::target("avx2,bmi,bmi2,lzcnt,popcnt")]] inline uint64_t ValidMovesFourAtATime(const ReversiBits& bits,
                                                                                    int32_t colour)
{
    const Sides sides(bits, colour);
    const uint64_t inner = sides.opponent & ~(kColumnA | kColumnH);
    // Lanes step by 1, 7, 8 and 9 squares, as MovesAlong does one at a time.
    const Lanes step = _mm256_set_epi64x(9, 8, 7, 1);
    const Lanes twoSteps = _mm256_add_epi64(step, step);
    const Lanes through = _mm256_set_epi64x(static_cast<int64_t>(inner), static_cast<int64_t>(sides.opponent),
                                            static_cast<int64_t>(inner), static_cast<int64_t>(inner));
    const Lanes start = _mm256_set1_epi64x(static_cast<int64_t>(sides.own));
    Lanes up = _mm256_and_si256(through, _mm256_sllv_epi64(start, step));
    Lanes down = _mm256_and_si256(through, _mm256_srlv_epi64(start, step));
    up = _mm256_or_si256(up, _mm256_and_si256(through, _mm256_sllv_epi64(up, step)));
    down = _mm256_or_si256(down, _mm256_and_si256(through, _mm256_srlv_epi64(down, step)));
    const Lanes pairsUp = _mm256_and_si256(through, _mm256_sllv_epi64(through, step));
    const Lanes pairsDown = _mm256_and_si256(through, _mm256_srlv_epi64(through, step));
    up = _mm256_or_si256(up, _mm256_and_si256(pairsUp, _mm256_sllv_epi64(up, twoSteps)));
    down = _mm256_or_si256(down, _mm256_and_si256(pairsDown, _mm256_srlv_epi64(down, twoSteps)));
    up = _mm256_or_si256(up, _mm256_and_si256(pairsUp, _mm256_sllv_epi64(up, twoSteps)));
    down = _mm256_or_si256(down, _mm256_and_si256(pairsDown, _mm256_srlv_epi64(down, twoSteps)));
    const Lanes moves = _mm256_or_si256(_mm256_sllv_epi64(up, step), _mm256_srlv_epi64(down, step));
    return OrOfLanes(moves) & ~(bits.green | bits.grey);
}

[[gnu::target("avx2,bmi,bmi2,lzcnt,popcnt")]] inline uint64_t FlipsFourAtATime(const ReversiBits& bits,
                                                                               int32_t colour, int32_t index)
{
    const Sides sides(bits, colour);
    const Lanes flippable = _mm256_set1_epi64x(static_cast<int64_t>(sides.opponent));
    const Lanes closing = _mm256_set1_epi64x(static_cast<int64_t>(sides.own));
    const Lanes zero = _mm256_setzero_si256();

    // Rays towards higher squares (directions 4 to 7): the nearest stop is the lowest bit.
    const Lanes raysUp = _mm256_load_si256(reinterpret_cast<const Lanes*>(&kRays[index][4]));
    const Lanes stopsUp = _mm256_andnot_si256(flippable, raysUp);
    const Lanes stopUp = _mm256_and_si256(stopsUp, _mm256_sub_epi64(zero, stopsUp));
    const Lanes runUp = _mm256_and_si256(raysUp, _mm256_sub_epi64(stopUp, _mm256_set1_epi64x(1)));
    const Lanes openUp = _mm256_cmpeq_epi64(_mm256_and_si256(stopUp, closing), zero);
    const Lanes flipsUp = _mm256_andnot_si256(openUp, runUp);

    // Rays towards lower squares (directions 0 to 3, stepping 9, 8, 7 and 1): the nearest stop is
    // the highest bit. Spreading the stops away from the disc leaves the run before them uncovered.
    const Lanes raysDown = _mm256_load_si256(reinterpret_cast<const Lanes*>(&kRays[index][0]));
    const Lanes step = _mm256_set_epi64x(1, 7, 8, 9);
    const Lanes stopsDown = _mm256_andnot_si256(flippable, raysDown);
    Lanes beyond = _mm256_or_si256(stopsDown, _mm256_srlv_epi64(stopsDown, step));
    beyond = _mm256_or_si256(beyond, _mm256_srlv_epi64(beyond, _mm256_add_epi64(step, step)));
    beyond = _mm256_or_si256(beyond, _mm256_srlv_epi64(beyond, _mm256_slli_epi64(step, 2)));
    const Lanes runDown = _mm256_andnot_si256(beyond, raysDown);
    const Lanes stopDown = _mm256_andnot_si256(_mm256_srlv_epi64(beyond, step), stopsDown);
    const Lanes openDown = _mm256_cmpeq_epi64(_mm256_and_si256(stopDown, closing), zero);
    const Lanes flipsDown = _mm256_andnot_si256(openDown, runDown);

    return OrOfLanes(_mm256_or_si256(flipsUp, flipsDown));
}
} // namespace


namespace
{
using Lanes8 = __m512i;

[[gnu::target("avx512f,avx512cd,avx2,bmi,bmi2,lzcnt,popcnt")]] inline uint64_t OrOfLanes(Lanes8 lanes)
{
    return OrOfLanes(_mm256_or_si256(_mm512_castsi512_si256(lanes), _mm512_extracti64x4_epi64(lanes, 1)));
}

[[gnu::target("avx512f,avx512cd,avx2,bmi,bmi2,lzcnt,popcnt")]] inline uint64_t ValidMovesEightAtATime(const ReversiBits& bits, int32_t colour)
{
    const Sides sides(bits, colour);
    // Lanes 0-3 step up by 1, 7, 8 and 9 squares, lanes 4-7 down by as many; a rotation does
    // both, and the squares it brings round from the far end are masked out of every run.
    const Lanes8 rotation = _mm512_set_epi64(55, 56, 57, 63, 9, 8, 7, 1);
    const Lanes8 twoRotations = _mm512_set_epi64(46, 48, 50, 62, 18, 16, 14, 2);
    const int64_t inner = static_cast<int64_t>(~(kColumnA | kColumnH));
    const Lanes8 reachable = _mm512_set_epi64(
        static_cast<int64_t>((~uint64_t{0}) >> 9) & inner, static_cast<int64_t>((~uint64_t{0}) >> 8),
        static_cast<int64_t>((~uint64_t{0}) >> 7) & inner, static_cast<int64_t>((~uint64_t{0}) >> 1) & inner,
        static_cast<int64_t>((~uint64_t{0}) << 9) & inner, static_cast<int64_t>((~uint64_t{0}) << 8),
        static_cast<int64_t>((~uint64_t{0}) << 7) & inner, static_cast<int64_t>((~uint64_t{0}) << 1) & inner);
    const Lanes8 landing = _mm512_set_epi64(
        static_cast<int64_t>((~uint64_t{0}) >> 9), static_cast<int64_t>((~uint64_t{0}) >> 8),
        static_cast<int64_t>((~uint64_t{0}) >> 7), static_cast<int64_t>((~uint64_t{0}) >> 1),
        static_cast<int64_t>((~uint64_t{0}) << 9), static_cast<int64_t>((~uint64_t{0}) << 8),
        static_cast<int64_t>((~uint64_t{0}) << 7), static_cast<int64_t>((~uint64_t{0}) << 1));
    const Lanes8 through = _mm512_and_si512(_mm512_set1_epi64(static_cast<int64_t>(sides.opponent)), reachable);
    const Lanes8 own = _mm512_set1_epi64(static_cast<int64_t>(sides.own));
    // 0xF8: a | (b & c).
    Lanes8 run = _mm512_and_si512(through, _mm512_rolv_epi64(own, rotation));
    run = _mm512_ternarylogic_epi64(run, through, _mm512_rolv_epi64(run, rotation), 0xF8);
    const Lanes8 pairs = _mm512_and_si512(through, _mm512_rolv_epi64(through, rotation));
    run = _mm512_ternarylogic_epi64(run, pairs, _mm512_rolv_epi64(run, twoRotations), 0xF8);
    run = _mm512_ternarylogic_epi64(run, pairs, _mm512_rolv_epi64(run, twoRotations), 0xF8);
    const Lanes8 moves = _mm512_and_si512(_mm512_rolv_epi64(run, rotation), landing);
    return OrOfLanes(moves) & ~(bits.green | bits.grey);
}

[[gnu::target("avx512f,avx512cd,avx2,bmi,bmi2,lzcnt,popcnt")]] inline uint64_t FlipsEightAtATime(const ReversiBits& bits, int32_t colour, int32_t index)
{
    const Sides sides(bits, colour);
    const Lanes8 rays = _mm512_load_si512(&kRays[index][0]);
    const Lanes8 stops = _mm512_andnot_si512(_mm512_set1_epi64(static_cast<int64_t>(sides.opponent)), rays);
    // Rays 0-3 run towards lower squares and meet their nearest stop at the highest bit; rays
    // 4-7 at the lowest.
    const Lanes8 highest = _mm512_srlv_epi64(_mm512_set1_epi64(INT64_MIN), _mm512_lzcnt_epi64(stops));
    const Lanes8 lowest = _mm512_and_si512(stops, _mm512_sub_epi64(_mm512_setzero_si512(), stops));
    const Lanes8 stop = _mm512_mask_blend_epi64(0xF0, highest, lowest);
    const Lanes8 one = _mm512_set1_epi64(1);
    const Lanes8 before = _mm512_mask_blend_epi64(0xF0, _mm512_sub_epi64(_mm512_setzero_si512(), _mm512_add_epi64(stop, stop)),
                                                  _mm512_sub_epi64(stop, one));
    const __mmask8 closed = _mm512_test_epi64_mask(stop, _mm512_set1_epi64(static_cast<int64_t>(sides.own)));
    return OrOfLanes(_mm512_maskz_and_epi64(closed, rays, before));
}
} // namespace

bool ReversiBitsAvx2Available()
{
    static const bool s_Available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                                    __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    return s_Available;
}

[[gnu::target("avx2,bmi,bmi2,lzcnt,popcnt")]] uint64_t ReversiBitsValidMovesAvx2(const ReversiBits& bits,
                                                                                 int32_t colour)
{
    return ValidMovesFourAtATime(bits, colour);
}

[[gnu::target("avx2,bmi,bmi2,lzcnt,popcnt")]] void ReversiBitsMakeMoveAvx2(ReversiBits& bits, int32_t colour,
                                                                           int32_t index)
{
    Place(bits, colour, index, FlipsFourAtATime(bits, colour, index));
    MarkSafe(bits);
}

[[gnu::target("avx2,bmi,bmi2,lzcnt,popcnt")]] void ReversiBitsPlayAvx2(const ReversiBits& from, int32_t colour,
                                                                       int32_t index, ReversiBitsAfterMove& after)
{
    after.board = from;
    Place(after.board, colour, index, FlipsFourAtATime(from, colour, index));
    after.replies = ValidMovesFourAtATime(after.board, -colour);
    CountDiscs(after);
    MarkSafe(after.board);
    CountSafeDiscs(after);
}

bool ReversiBitsAvx512Available()
{
    static const bool s_Available = ReversiBitsAvx2Available() && __builtin_cpu_supports("avx512f") &&
                                    __builtin_cpu_supports("avx512cd");
    return s_Available;
}

[[gnu::target("avx512f,avx512cd,avx2,bmi,bmi2,lzcnt,popcnt")]] uint64_t ReversiBitsValidMovesAvx512(const ReversiBits& bits, int32_t colour)
{
    return ValidMovesEightAtATime(bits, colour);
}

[[gnu::target("avx512f,avx512cd,avx2,bmi,bmi2,lzcnt,popcnt")]] void ReversiBitsMakeMoveAvx512(ReversiBits& bits, int32_t colour, int32_t index)
{
    Place(bits, colour, index, FlipsEightAtATime(bits, colour, index));
    MarkSafe(bits);
}

[[gnu::target("avx512f,avx512cd,avx2,bmi,bmi2,lzcnt,popcnt")]] void ReversiBitsPlayAvx512(const ReversiBits& from, int32_t colour, int32_t index,
                                    ReversiBitsAfterMove& after)
{
    after.board = from;
    Place(after.board, colour, index, FlipsEightAtATime(from, colour, index));
    after.replies = ValidMovesEightAtATime(after.board, -colour);
    CountDiscs(after);
    MarkSafe(after.board);
    CountSafeDiscs(after);
}
#else
bool ReversiBitsAvx2Available()
{
    return false;
}
uint64_t ReversiBitsValidMovesAvx2(const ReversiBits& bits, int32_t colour)
{
    return ReversiBitsValidMoves(bits, colour);
}
void ReversiBitsMakeMoveAvx2(ReversiBits& bits, int32_t colour, int32_t index)
{
    ReversiBitsMakeMove(bits, colour, index);
}
void ReversiBitsPlayAvx2(const ReversiBits& from, int32_t colour, int32_t index, ReversiBitsAfterMove& after)
{
    ReversiBitsPlay(from, colour, index, after);
}
bool ReversiBitsAvx512Available()
{
    return false;
}
uint64_t ReversiBitsValidMovesAvx512(const ReversiBits& bits, int32_t colour)
{
    return ReversiBitsValidMoves(bits, colour);
}
void ReversiBitsMakeMoveAvx512(ReversiBits& bits, int32_t colour, int32_t index)
{
    ReversiBitsMakeMove(bits, colour, index);
}
void ReversiBitsPlayAvx512(const ReversiBits& from, int32_t colour, int32_t index, ReversiBitsAfterMove& after)
{
    ReversiBitsPlay(from, colour, index, after);
}
#endif
