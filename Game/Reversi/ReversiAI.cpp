#include "Game/Reversi/ReversiAI.h"

#include "Game/Reversi/ReversiBits.h"
#include "Kits/ClassLibrary/System/Random.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

using namespace lintra;

// clang-format off
LINTRA_STRUCT(ComputerMove, "Assembly-CSharp.dll", "", "ComputerMove", kClassPublic)
    LINTRA_FIELD(row, kFieldPublic)
    LINTRA_FIELD(column, kFieldPublic)
    LINTRA_FIELD(rank, kFieldPublic)
LINTRA_STRUCT_END()

LINTRA_CLASS(ReversiAI, "Assembly-CSharp.dll", "", "ReversiAI", KestoEngine::MonoBehaviour, kClassPublic)
LINTRA_END()
// clang-format on

void ReversiAI::WeightedMove()
{
}

namespace
{
// Scores wrap as the game's 32-bit arithmetic does; C++ signed overflow would be undefined.
constexpr int32_t Add(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t Sub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t Mul(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
} // namespace

ReversiAI* ReversiAI::New()
{
    return lintra::New<ReversiAI>(&ClassStorage<ReversiAI>());
}

void ReversiAI::Start()
{
    i_maxRank = kMaxRank;
}

void ReversiAI::SetAIParameters(int32_t forfeit, int32_t frontier, int32_t mobility, int32_t stability, int32_t depth,
                                int32_t bestMoveChance)
{
    forfeitWeight = forfeit;
    frontierWeight = frontier;
    mobilityWeight = mobility;
    stabilityWeight = stability;
    lookAheadDepth = depth;
    i_bestMoveChance = bestMoveChance;
    ClampDepth();
}

int32_t ReversiAI::ChooseMove(int32_t colour, ArrayOf<KestoEngine::Vector2>* moves, ReversiBoard* liveBoard)
{
    LINTRA_FRAME(&ReversiAI::ChooseMove);
    v_availableMoves = moves;
    if (moves == nullptr || moves->Length() == 0)
        return 0;
    cm_chosenMove = BestMove(liveBoard, colour);
    for (int32_t i = 0; i < moves->Length(); ++i)
    {
        const KestoEngine::Vector2 move = moves->Elements()[i];
        if (static_cast<int32_t>(move.x) == cm_chosenMove.row && static_cast<int32_t>(move.y) == cm_chosenMove.column)
            return ReversiIndex(cm_chosenMove.row, cm_chosenMove.column);
    }
    return 0;
}

ComputerMove ReversiAI::BestMove(ReversiBoard* liveBoard, int32_t colour)
{
    LINTRA_FRAME(&ReversiAI::BestMove);
    ClampDepth();
    const ReversiPosition copy = NotNull(liveBoard)->ToPosition();
    cmL_rankedMoves = List<ComputerMove>::New();
    const ComputerMove best = Search(copy, colour, 1, Add(i_maxRank, 64), Sub(-i_maxRank, 64));

    System::Random* random = System::Random::New();
    const int32_t r = random->Next(0, 100);
    if (r >= 100 - i_bestMoveChance)
        return best;
    const int32_t k = random->Next(0, cmL_rankedMoves->get_Count());
    return cmL_rankedMoves->get_Item(k);
}

ComputerMove ReversiAI::CalculateBestMove(ReversiBoard* board, int32_t colour, int32_t depth, int32_t upperBound,
                                          int32_t lowerBound)
{
    LINTRA_FRAME(&ReversiAI::CalculateBestMove);
    ClampDepth();
    return Search(NotNull(board)->ToPosition(), colour, depth, upperBound, lowerBound);
}

void ReversiAI::ClampDepth()
{
    // Below 1 the depth test never holds and the search would run to the end of the game.
    if (lookAheadDepth < 1)
    {
        KestoEngine::Debug::LogWarning(System::StringMembers::Format(
            NewStringUTF8("[ReversiAI] lookAheadDepth {0} is below 1; searching at depth 1"), BoxValue(lookAheadDepth)));
        lookAheadDepth = 1;
    }
}

ComputerMove ReversiAI::RandomMove()
{
    const KestoEngine::Vector2 move =
        NotNull(v_availableMoves)->At(System::Random::New()->Next(0, v_availableMoves->Length()));
    return ComputerMove{static_cast<int32_t>(move.x), static_cast<int32_t>(move.y), 0};
}

int32_t ReversiAI::LeafRank(int32_t colour, int32_t g, int32_t forfeit, int32_t movesBefore, int32_t opponentMoves,
                            int32_t frontierDifference, int32_t safeDifference) const
{
    g = Add(g, Mul(forfeit, forfeitWeight));
    g = Add(g, Mul(frontierWeight, frontierDifference));
    g = Add(g, Mul(Mul(colour, movesBefore - opponentMoves), mobilityWeight));
    return Add(g, Mul(stabilityWeight, safeDifference));
}

// A set of board rules names its board form, answers the valid moves as a square set in scan
// order, and plays a move into an AfterMove holding the board after it, the replies open to the
// other side, and green minus grey discs, grey minus green frontier discs and green minus grey
// safe discs.
struct ReversiAI::SquareSetRules
{
    static constexpr bool kCanReorder = true;
    using Board = ReversiBits;
    using AfterMove = ReversiBitsAfterMove;
    static uint64_t ValidMoves(const ReversiBits& bits, int32_t colour)
    {
        return ReversiBitsValidMoves(bits, colour);
    }
    static void Play(const ReversiBits& from, int32_t colour, int32_t index, AfterMove& after)
    {
        ReversiBitsPlay(from, colour, index, after);
    }
};

// The same rules with moves and flips four directions at a time.
struct ReversiAI::SquareSetRulesAvx2
{
    static constexpr bool kCanReorder = true;
    using Board = ReversiBits;
    using AfterMove = ReversiBitsAfterMove;
    static uint64_t ValidMoves(const ReversiBits& bits, int32_t colour)
    {
        return ReversiBitsValidMovesAvx2(bits, colour);
    }
    static void Play(const ReversiBits& from, int32_t colour, int32_t index, AfterMove& after)
    {
        ReversiBitsPlayAvx2(from, colour, index, after);
    }
};

// The same rules with moves and flips eight directions at a time.
struct ReversiAI::SquareSetRulesAvx512
{
    static constexpr bool kCanReorder = true;
    using Board = ReversiBits;
    using AfterMove = ReversiBitsAfterMove;
    static uint64_t ValidMoves(const ReversiBits& bits, int32_t colour)
    {
        return ReversiBitsValidMovesAvx512(bits, colour);
    }
    static void Play(const ReversiBits& from, int32_t colour, int32_t index, AfterMove& after)
    {
        ReversiBitsPlayAvx512(from, colour, index, after);
    }
};

// The square-by-square rules, for boards holding colours the square sets cannot express.
struct ReversiAI::SquareRules
{
    static constexpr bool kCanReorder = false;
    using Board = ReversiPosition;
    struct AfterMove
    {
        ReversiPosition board;
        uint64_t replies;
        int32_t discDifference;
        int32_t frontierDifference;
        int32_t safeDifference;
    };
    static uint64_t ValidMoves(const ReversiPosition& position, int32_t colour)
    {
        uint64_t moves = 0;
        for (int32_t index = 0; index < kReversiSquares; ++index)
            if (ReversiIsValidMove(position, colour, index / kReversiSize, index % kReversiSize))
                moves |= uint64_t{1} << index;
        return moves;
    }
    static void Play(const ReversiPosition& from, int32_t colour, int32_t index, AfterMove& after)
    {
        ReversiPosition& position = after.board;
        position = from;
        ReversiMakeNormalMove(position, colour, index / kReversiSize, index % kReversiSize);
        after.replies = ValidMoves(position, -colour);
        after.discDifference = position.greenCount - position.greyCount;
        after.frontierDifference = position.greyFrontierCount - position.greenFrontierCount;
        after.safeDifference = position.greenSafeCount - position.greySafeCount;
    }
};

// The search over one set of rules, with what it learns on the way.
//
// Every rank it answers is the rank the plain scan-order search answers: at the top, moves go in
// scan order with the same windows, and below the top two things differ.
// - A node stops as soon as a move reaches its bound (the plain search stops only past it): the
//   plain search then either passes the bound later and answers the bound, or keeps the bound as
//   its best, so the answer is the same.
// - Some nodes search their best-looking moves first. A node's answer for a window is then the
//   same whatever the order, as long as no pass below it adds the forfeit term to a rank that
//   was cut to the window's other side: such a rank depends on the moves searched before it. A
//   pass one move above the depth limit ranks its leaves, and a forfeit weight from 1 to 64
//   keeps its term on the right side of the bound and inside the 32-bit range, so those are
//   harmless; deeper passes are not. So with no forfeit weight every node below the top may
//   reorder; with a weight from 1 to 64 the nodes of the last two depths may, and those at the
//   third depth from the end when none of their moves makes the other side pass; with any other
//   weight, none.
template <class Rules>
struct ReversiAI::Searcher
{
    using Board = typename Rules::Board;
    using AfterMove = typename Rules::AfterMove;
    static constexpr int32_t kNever = 1 << 30;

    ReversiAI& ai;
    // Nodes this deep or deeper may reorder their moves; nodes at passCheckDepth may when none
    // of their moves makes the other side pass.
    int32_t freeOrderDepth = kNever;
    int32_t passCheckDepth = kNever;
    // Per side and square, how often a move there ended a node's search, weighted by the depth
    // below it: the moves searched first where the order is free.
    uint32_t history[2][kReversiSquares] = {};

    ComputerMove Top(const Board& p0, uint64_t moves, int32_t a, int32_t d, int32_t upper, int32_t lower);
    int32_t Below(const Board& p0, uint64_t moves, int32_t a, int32_t d, int32_t upper, int32_t lower);
    int32_t BelowBestFirst(const Board& p0, uint64_t moves, int32_t a, int32_t d, int32_t upper, int32_t lower);
    int32_t BelowBestFirstUnlessPass(const Board& p0, uint64_t moves, int32_t a, int32_t d, int32_t upper,
                                     int32_t lower);
    int32_t RankMove(const AfterMove& after, int32_t a, int32_t d, int32_t movesBefore, int32_t& upper,
                     int32_t& lower);
    // Adds `square` to the squares[0..n) kept in falling history order, equal ones in scan order.
    static void InsertByHistory(const uint32_t* sideHistory, int32_t square, int32_t n, int8_t* squares);
    void CreditStop(int32_t a, int32_t d, int32_t square)
    {
        history[a > 0][square] += uint32_t{1} << std::min(2 * (ai.lookAheadDepth - d), 20);
    }
};

ComputerMove ReversiAI::Search(const ReversiPosition& position, int32_t a, int32_t d, int32_t upper, int32_t lower)
{
    ReversiBits bits;
    if (!ReversiBitsFromPosition(position, bits))
        return Searcher<SquareRules>{*this}.Top(position, SquareRules::ValidMoves(position, a), a, d, upper, lower);
    if (ReversiBitsAvx512Available())
        return Searcher<SquareSetRulesAvx512>{*this}.Top(bits, SquareSetRulesAvx512::ValidMoves(bits, a), a, d, upper,
                                                         lower);
    if (ReversiBitsAvx2Available())
        return Searcher<SquareSetRulesAvx2>{*this}.Top(bits, SquareSetRulesAvx2::ValidMoves(bits, a), a, d, upper,
                                                       lower);
    return Searcher<SquareSetRules>{*this}.Top(bits, SquareSetRules::ValidMoves(bits, a), a, d, upper, lower);
}

// The rank of the move that led to `after` for `a`, searching deeper where the depth allows;
// a searched move narrows the window for the moves after it.
template <class Rules>
[[gnu::always_inline]] inline int32_t ReversiAI::Searcher<Rules>::RankMove(const AfterMove& after, int32_t a,
                                                                           int32_t d, int32_t movesBefore,
                                                                           int32_t& upper, int32_t& lower)
{
    int32_t g = after.discDifference;
    // The side to move next, and its moves: what the deeper search starts from.
    uint64_t nextMoves = after.replies;
    const int32_t opp = ReversiBitsCount(nextMoves);
    int32_t next = -a;
    int32_t forfeit = 0;
    if (opp == 0)
    {
        nextMoves = Rules::ValidMoves(after.board, a);
        if (nextMoves == 0)
            return g < 0 ? Sub(g, ai.i_maxRank) : g > 0 ? Add(g, ai.i_maxRank) : 0;
        next = a;
        forfeit = a;
    }
    if (d == ai.lookAheadDepth)
        return ai.LeafRank(a, g, forfeit, movesBefore, opp, after.frontierDifference, after.safeDifference);
    g = Below(after.board, nextMoves, next, d + 1, upper, lower);
    if (forfeit != 0 && std::llabs(static_cast<int64_t>(g)) < ai.i_maxRank)
        g = Add(g, Mul(forfeit, ai.forfeitWeight));
    if (a == -1 && g < upper)
        upper = g;
    if (a == 1 && g > lower)
        lower = g;
    return g;
}

template <class Rules>
ComputerMove ReversiAI::Searcher<Rules>::Top(const Board& p0, uint64_t moves, int32_t a, int32_t d, int32_t upper,
                                             int32_t lower)
{
    // The reasoning above holds for windows whose lower bound is at most the upper one, and for
    // searches that reach the depth limit.
    if (Rules::kCanReorder && lower <= upper && d <= ai.lookAheadDepth)
    {
        if (ai.forfeitWeight == 0)
            freeOrderDepth = d + 1;
        else if (ai.forfeitWeight > 0 && ai.forfeitWeight <= 64)
        {
            freeOrderDepth = std::max(d + 1, ai.lookAheadDepth - 1);
            if (ai.lookAheadDepth - 2 > d)
                passCheckDepth = ai.lookAheadDepth - 2;
        }
    }
    ComputerMove best{-1, -1, Mul(ai.i_maxRank, -a)};
    const int32_t movesBefore = ReversiBitsCount(moves);
    for (; moves != 0; moves &= moves - 1)
    {
        const int32_t index = std::countr_zero(moves);
        const int32_t row = index / kReversiSize;
        const int32_t column = index % kReversiSize;
        ++ai.nodesSearched;
        AfterMove after;
        Rules::Play(p0, a, index, after);
        const int32_t g = RankMove(after, a, d, movesBefore, upper, lower);
        if (a == -1 && g < lower)
            return ComputerMove{row, column, lower};
        if (a == 1 && g > upper)
            return ComputerMove{row, column, upper};
        if (best.row < 0 || Mul(a, g) > Mul(a, best.rank))
            best = ComputerMove{row, column, g};
        if (d == 1 && ai.cmL_rankedMoves != nullptr)
            ai.cmL_rankedMoves->Add(ComputerMove{row, column, g});
    }
    return best;
}

template <class Rules>
int32_t ReversiAI::Searcher<Rules>::Below(const Board& p0, uint64_t moves, int32_t a, int32_t d, int32_t upper,
                                          int32_t lower)
{
    // Moves whose replies are all leaves go in scan order: ordering them would cost about as
    // much as ranking them.
    if constexpr (Rules::kCanReorder)
        if (d < ai.lookAheadDepth && (moves & (moves - 1)) != 0)
        {
            if (d >= freeOrderDepth)
                return BelowBestFirst(p0, moves, a, d, upper, lower);
            if (d == passCheckDepth)
                return BelowBestFirstUnlessPass(p0, moves, a, d, upper, lower);
        }
    int32_t best = Mul(ai.i_maxRank, -a);
    const int32_t movesBefore = ReversiBitsCount(moves);
    for (bool first = true; moves != 0; moves &= moves - 1, first = false)
    {
        ++ai.nodesSearched;
        AfterMove after;
        Rules::Play(p0, a, std::countr_zero(moves), after);
        const int32_t g = RankMove(after, a, d, movesBefore, upper, lower);
        if (a == -1 && g <= lower)
            return lower;
        if (a == 1 && g >= upper)
            return upper;
        if (first || Mul(a, g) > Mul(a, best))
            best = g;
    }
    return best;
}

template <class Rules>
void ReversiAI::Searcher<Rules>::InsertByHistory(const uint32_t* sideHistory, int32_t square, int32_t n,
                                                 int8_t* squares)
{
    const uint32_t key = sideHistory[square];
    int32_t j = n;
    for (; j > 0 && key > sideHistory[squares[j - 1]]; --j)
        squares[j] = squares[j - 1];
    squares[j] = static_cast<int8_t>(square);
}

template <class Rules>
int32_t ReversiAI::Searcher<Rules>::BelowBestFirst(const Board& p0, uint64_t moves, int32_t a, int32_t d,
                                                   int32_t upper, int32_t lower)
{
    int8_t squares[kReversiSquares];
    const int32_t movesBefore = ReversiBitsCount(moves);
    for (int32_t n = 0; moves != 0; moves &= moves - 1, ++n)
        InsertByHistory(history[a > 0], std::countr_zero(moves), n, squares);
    int32_t best = Mul(ai.i_maxRank, -a);
    for (int32_t i = 0; i < movesBefore; ++i)
    {
        ++ai.nodesSearched;
        AfterMove after;
        Rules::Play(p0, a, squares[i], after);
        const int32_t g = RankMove(after, a, d, movesBefore, upper, lower);
        if ((a == -1 && g <= lower) || (a == 1 && g >= upper))
        {
            CreditStop(a, d, squares[i]);
            return a == -1 ? lower : upper;
        }
        if (i == 0 || Mul(a, g) > Mul(a, best))
            best = g;
    }
    return best;
}

template <class Rules>
int32_t ReversiAI::Searcher<Rules>::BelowBestFirstUnlessPass(const Board& p0, uint64_t moves, int32_t a, int32_t d,
                                                             int32_t upper, int32_t lower)
{
    // Every move is played first, to see whether one makes the other side pass.
    AfterMove played[kReversiSquares];
    int8_t squares[kReversiSquares];
    int8_t ordered[kReversiSquares];
    const int32_t movesBefore = ReversiBitsCount(moves);
    bool pass = false;
    for (int32_t n = 0; moves != 0; moves &= moves - 1, ++n)
    {
        squares[n] = static_cast<int8_t>(std::countr_zero(moves));
        Rules::Play(p0, a, squares[n], played[n]);
        pass = pass || (played[n].replies == 0 && Rules::ValidMoves(played[n].board, a) != 0);
    }
    if (pass)
        for (int32_t n = 0; n < movesBefore; ++n)
            ordered[n] = static_cast<int8_t>(n);
    else
        for (int32_t n = 0; n < movesBefore; ++n)
        {
            const uint32_t key = history[a > 0][squares[n]];
            int32_t j = n;
            for (; j > 0 && key > history[a > 0][squares[ordered[j - 1]]]; --j)
                ordered[j] = ordered[j - 1];
            ordered[j] = static_cast<int8_t>(n);
        }
    int32_t best = Mul(ai.i_maxRank, -a);
    for (int32_t i = 0; i < movesBefore; ++i)
    {
        const int32_t k = ordered[i];
        ++ai.nodesSearched;
        const int32_t g = RankMove(played[k], a, d, movesBefore, upper, lower);
        if ((a == -1 && g <= lower) || (a == 1 && g >= upper))
        {
            CreditStop(a, d, squares[k]);
            return a == -1 ? lower : upper;
        }
        if (i == 0 || Mul(a, g) > Mul(a, best))
            best = g;
    }
    return best;
}
