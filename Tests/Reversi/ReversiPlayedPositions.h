#pragma once
// Positions reached by random play from the opening, shared by the search's pinned tests and its
// benchmark: the same seed gives the same position in both.
#include "Game/Reversi/ReversiPosition.h"
#include "Game/Reversi/ReversiRandom.h"

#include <cstdint>

// The opening with the squares of `lockMask` locked, then `plies` random valid moves from the
// seed, green first; a side without a move passes.
inline ReversiPosition ReversiPlayedPosition(uint64_t seed, int plies, uint64_t lockMask = 0)
{
    ReversiPosition p = MakeEmptyReversiPosition();
    p.tiles[27] = p.tiles[36] = 1;
    p.tiles[28] = p.tiles[35] = -1;
    for (int32_t i = 0; i < kReversiSquares; ++i)
        p.locked[i] = (lockMask >> i) & 1;
    ReversiUpdateCounts(p);
    ReversiRandom random(seed);
    int32_t colour = 1;
    for (int i = 0; i < plies; ++i, colour = -colour)
    {
        const int32_t count = ReversiValidMoveCount(p, colour);
        if (count == 0)
            continue;
        int32_t pick = random.Range(0, count);
        for (int32_t s = 0; s < kReversiSquares; ++s)
            if (ReversiIsValidMove(p, colour, s / kReversiSize, s % kReversiSize) && pick-- == 0)
            {
                ReversiMakeNormalMove(p, colour, s / kReversiSize, s % kReversiSize);
                break;
            }
    }
    return p;
}

// The table of mid-game positions the full-depth search is pinned and timed on: seeds 101 to
// 132, the number of random plies and the side to move following from the seed.
constexpr uint64_t kReversiMidGameFirstSeed = 101;
constexpr uint64_t kReversiMidGameLastSeed = 132;

constexpr int ReversiMidGamePlies(uint64_t seed)
{
    return 16 + static_cast<int>(seed % 5) * 4;
}

constexpr int32_t ReversiMidGameColour(uint64_t seed)
{
    return seed % 2 == 0 ? 1 : -1;
}
