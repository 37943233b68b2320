#pragma once
// The computer player's search as the game first shipped it, kept as the reference the faster
// search is held to: every move in scan order, a window that ends a node only on a strictly
// better rank, and the rank of each move at the top recorded in order.
#include "Game/Reversi/ReversiAI.h"
#include "Game/Reversi/ReversiBits.h"

#include <bit>
#include <cstdlib>
#include <vector>

struct ReversiScanOrderSearch
{
    explicit ReversiScanOrderSearch(const ReversiAI& searchingAI) : ai(searchingAI)
    {
    }

    const ReversiAI& ai;
    int64_t nodes = 0;
    std::vector<ComputerMove> ranked;

    // What BestMove answers with a best-move chance of 100, for boards of green and grey only.
    ComputerMove BestMove(const ReversiPosition& position, int32_t colour)
    {
        ReversiBits bits;
        if (!ReversiBitsFromPosition(position, bits))
            std::abort();
        return Search(bits, ReversiBitsValidMoves(bits, colour), colour, 1, Add(ai.i_maxRank, 64),
                      Sub(-ai.i_maxRank, 64));
    }

    static int32_t Add(int32_t a, int32_t b)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    }
    static int32_t Sub(int32_t a, int32_t b)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    }
    static int32_t Mul(int32_t a, int32_t b)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
    }

    ComputerMove Search(const ReversiBits& p0, uint64_t moves, int32_t a, int32_t d, int32_t upper, int32_t lower)
    {
        ComputerMove best{-1, -1, Mul(ai.i_maxRank, -a)};
        const int32_t movesBefore = ReversiBitsCount(moves);
        for (; moves != 0; moves &= moves - 1)
        {
            const int32_t index = std::countr_zero(moves);
            const int32_t row = index / kReversiSize;
            const int32_t column = index % kReversiSize;
            ++nodes;
            ReversiBitsAfterMove after;
            ReversiBitsPlay(p0, a, index, after);
            int32_t g = after.discDifference;
            uint64_t nextMoves = after.replies;
            const int32_t opp = ReversiBitsCount(nextMoves);
            int32_t next = -a;
            int32_t forfeit = 0;
            bool leaf = false;
            if (opp == 0)
            {
                nextMoves = ReversiBitsValidMoves(after.board, a);
                if (nextMoves == 0)
                {
                    g = g < 0 ? Sub(g, ai.i_maxRank) : g > 0 ? Add(g, ai.i_maxRank) : 0;
                    leaf = true;
                }
                else
                {
                    next = a;
                    forfeit = a;
                }
            }
            if (!leaf && d == ai.lookAheadDepth)
            {
                g = Add(g, Mul(forfeit, ai.forfeitWeight));
                g = Add(g, Mul(ai.frontierWeight, after.frontierDifference));
                g = Add(g, Mul(Mul(a, movesBefore - opp), ai.mobilityWeight));
                g = Add(g, Mul(ai.stabilityWeight, after.safeDifference));
                leaf = true;
            }
            if (!leaf)
            {
                g = Search(after.board, nextMoves, next, d + 1, upper, lower).rank;
                if (forfeit != 0 && std::llabs(static_cast<int64_t>(g)) < ai.i_maxRank)
                    g = Add(g, Mul(forfeit, ai.forfeitWeight));
                if (a == -1 && g < upper)
                    upper = g;
                if (a == 1 && g > lower)
                    lower = g;
            }
            if (a == -1 && g < lower)
                return ComputerMove{row, column, lower};
            if (a == 1 && g > upper)
                return ComputerMove{row, column, upper};
            if (best.row < 0 || Mul(a, g) > Mul(a, best.rank))
                best = ComputerMove{row, column, g};
            if (d == 1)
                ranked.push_back(ComputerMove{row, column, g});
        }
        return best;
    }
};
