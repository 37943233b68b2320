#include "Game/Reversi/ReversiAI.h"

#include "Game/Reversi/ReversiBits.h"
#include "Kits/ClassLibrary/System/Random.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"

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

ComputerMove ReversiAI::Search(const ReversiPosition& position, int32_t a, int32_t d, int32_t upper, int32_t lower)
{
    ReversiBits bits;
    if (!ReversiBitsFromPosition(position, bits))
        return SearchOn<SquareRules>(position, SquareRules::ValidMoves(position, a), a, d, upper, lower);
    if (ReversiBitsAvx512Available())
        return SearchOn<SquareSetRulesAvx512>(bits, SquareSetRulesAvx512::ValidMoves(bits, a), a, d, upper, lower);
    if (ReversiBitsAvx2Available())
        return SearchOn<SquareSetRulesAvx2>(bits, SquareSetRulesAvx2::ValidMoves(bits, a), a, d, upper, lower);
    return SearchOn<SquareSetRules>(bits, SquareSetRules::ValidMoves(bits, a), a, d, upper, lower);
}

template <class Rules>
ComputerMove ReversiAI::SearchOn(const typename Rules::Board& p0, uint64_t moves, int32_t a, int32_t d, int32_t upper,
                                 int32_t lower)
{
    using Board = typename Rules::Board;
    ComputerMove best{-1, -1, Mul(i_maxRank, -a)};
    const int32_t movesBefore = ReversiBitsCount(moves);
    for (; moves != 0; moves &= moves - 1)
    {
        const int32_t index = std::countr_zero(moves);
        const int32_t row = index / kReversiSize;
        const int32_t column = index % kReversiSize;
        ++nodesSearched;
        typename Rules::AfterMove after;
        Rules::Play(p0, a, index, after);
        const Board& p = after.board;
        int32_t g = after.discDifference;
        // The side to move next, and its moves: what the deeper search starts from.
        uint64_t nextMoves = after.replies;
        const int32_t opp = ReversiBitsCount(nextMoves);
        int32_t next = -a;
        int32_t forfeit = 0;
        bool leaf = false;
        if (opp == 0)
        {
            nextMoves = Rules::ValidMoves(p, a);
            if (nextMoves == 0)
            {
                g = g < 0 ? Sub(g, i_maxRank) : g > 0 ? Add(g, i_maxRank) : 0;
                leaf = true;
            }
            else
            {
                next = a;
                forfeit = a;
            }
        }
        if (!leaf && d == lookAheadDepth)
        {
            g = LeafRank(a, g, forfeit, movesBefore, opp, after.frontierDifference, after.safeDifference);
            leaf = true;
        }
        if (!leaf)
        {
            g = SearchOn<Rules>(p, nextMoves, next, d + 1, upper, lower).rank;
            if (forfeit != 0 && std::llabs(static_cast<int64_t>(g)) < i_maxRank)
                g = Add(g, Mul(forfeit, forfeitWeight));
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
        if (d == 1 && cmL_rankedMoves != nullptr)
            cmL_rankedMoves->Add(ComputerMove{row, column, g});
    }
    return best;
}
