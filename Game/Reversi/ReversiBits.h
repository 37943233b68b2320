#pragma once

// The board rules on 64-bit square sets, for the computer player's search: the same moves,
// flips, safe marks and counts as the ReversiPosition rules, at a fraction of the cost, so a
// node is a 32-byte copy instead of a full board with its recount. Bit (row x 8 + column) is
// square (row, column), so ascending bits are the scan order.
#include "Game/Reversi/ReversiPosition.h"

#include <bit>
#include <cstdint>

struct ReversiBits
{
    uint64_t green;
    uint64_t grey;
    uint64_t safe;
    uint64_t locked;
};

// False when a square holds a colour other than green, grey or empty; such a board keeps to the
// square-by-square rules.
bool ReversiBitsFromPosition(const ReversiPosition& position, ReversiBits& bits);

// The empty squares where `colour` has a valid move.
uint64_t ReversiBitsValidMoves(const ReversiBits& bits, int32_t colour);
// Places the disc, turns the flanked lines and brings the safe marks up to date. No validity test.
void ReversiBitsMakeMove(ReversiBits& bits, int32_t colour, int32_t index);

// A move as the search plays it: the board after it, with its marks up to date, the replies open
// to the other side, and green minus grey discs, grey minus green frontier discs and green minus
// grey safe discs.
struct ReversiBitsAfterMove
{
    ReversiBits board;
    uint64_t replies;
    int32_t discDifference;
    int32_t frontierDifference;
    int32_t safeDifference;
};
void ReversiBitsPlay(const ReversiBits& from, int32_t colour, int32_t index, ReversiBitsAfterMove& after);

// ValidMoves, MakeMove and Play with four directions per AVX2 instruction, identical in their
// results; call them only when ReversiBitsAvx2Available() says the processor runs them.
bool ReversiBitsAvx2Available();
uint64_t ReversiBitsValidMovesAvx2(const ReversiBits& bits, int32_t colour);
void ReversiBitsMakeMoveAvx2(ReversiBits& bits, int32_t colour, int32_t index);
void ReversiBitsPlayAvx2(const ReversiBits& from, int32_t colour, int32_t index, ReversiBitsAfterMove& after);
// The same with all eight directions per AVX-512 instruction, when ReversiBitsAvx512Available().
bool ReversiBitsAvx512Available();
uint64_t ReversiBitsValidMovesAvx512(const ReversiBits& bits, int32_t colour);
void ReversiBitsMakeMoveAvx512(ReversiBits& bits, int32_t colour, int32_t index);
void ReversiBitsPlayAvx512(const ReversiBits& from, int32_t colour, int32_t index, ReversiBitsAfterMove& after);
// Whether a full update would add no mark.
bool ReversiBitsIsSettled(const ReversiBits& bits);
// Marks every disc that cannot be flanked, until nothing changes (marks are never removed).
void ReversiBitsUpdateSafe(ReversiBits& bits);
uint64_t ReversiBitsFrontier(const ReversiBits& bits);

inline int32_t ReversiBitsCount(uint64_t set)
{
    return std::popcount(set);
}
