#pragma once

#include "Game/Reversi/ReversiBoard.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector2.h"

// One scored candidate move; ranks are from green's point of view.
struct ComputerMove
{
    int32_t row;
    int32_t column;
    int32_t rank;
};

// The computer player, the component on "AIController": depth-limited minimax with alpha-beta
// pruning over copies of the board, then the best move or, by chance, a random legal one. The
// gameplay controller hands it the live board with each choice.
struct ReversiAI : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiAI, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::ArrayOf<KestoEngine::Vector2>*, v_availableMoves)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_maxRank)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ComputerMove, cm_chosenMove)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<ComputerMove>*, cmL_rankedMoves)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, forfeitWeight)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, frontierWeight)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, mobilityWeight)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, stabilityWeight)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, lookAheadDepth)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_bestMoveChance)

    static constexpr int32_t kMaxRank = 2147483583;

    // A computer player outside any scene (tools and tests).
    static ReversiAI* New();
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetAIParameters, int32_t forfeit, int32_t frontier, int32_t mobility,
                          int32_t stability, int32_t depth, int32_t bestMoveChance)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, ChooseMove, int32_t colour,
                          lintra::ArrayOf<KestoEngine::Vector2>* moves, ReversiBoard* liveBoard)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, ComputerMove, BestMove, ReversiBoard* liveBoard, int32_t colour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, ComputerMove, CalculateBestMove, ReversiBoard* board,
                          int32_t colour, int32_t depth, int32_t upperBound, int32_t lowerBound)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, ComputerMove, RandomMove)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, WeightedMove)

    // The search on plain positions (what CalculateBestMove runs).
    ComputerMove Search(const ReversiPosition& position, int32_t colour, int32_t depth, int32_t upperBound,
                        int32_t lowerBound);
    // Nodes (explored moves) of the searches since the counter was last cleared.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int64_t, nodesSearched)

private:
    void ClampDepth();
    // The search itself, over any set of board rules (see ReversiAI.cpp for what a set provides),
    // from a position and the moves `colour` has there.
    struct SquareSetRules;
    struct SquareSetRulesAvx2;
    struct SquareSetRulesAvx512;
    struct SquareRules;
    template <class Rules>
    struct Searcher;
    int32_t LeafRank(int32_t colour, int32_t discDifference, int32_t forfeit, int32_t movesBefore,
                     int32_t opponentMoves, int32_t frontierDifference, int32_t safeDifference) const;
};
