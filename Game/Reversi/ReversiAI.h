#pragma once

#include "Game/Reversi/ReversiBoard.h"
#include "Game/Reversi/ReversiVector2.h"

// One scored candidate move; ranks are from green's point of view.
struct ComputerMove
{
    int32_t row;
    int32_t column;
    int32_t rank;
};

// The computer player: depth-limited minimax with alpha-beta pruning over copies of the board,
// then the best move or, by chance, a random legal one.
struct ReversiAI : lintra::Object
{
    LINTRA_OBJECT(ReversiAI, lintra::Object)

    // The gameplay controller does not exist yet; the live board is handed to BestMove instead.
    lintra::ArrayOf<ReversiVector2>* v_availableMoves;
    int32_t i_maxRank;
    ComputerMove cm_chosenMove;
    lintra::List<ComputerMove>* cmL_rankedMoves;
    int32_t forfeitWeight;
    int32_t frontierWeight;
    int32_t mobilityWeight;
    int32_t stabilityWeight;
    int32_t lookAheadDepth;
    int32_t i_bestMoveChance;

    static constexpr int32_t kMaxRank = 2147483583;

    static ReversiAI* New();
    void Start();
    void SetAIParameters(int32_t forfeit, int32_t frontier, int32_t mobility, int32_t stability, int32_t depth,
                         int32_t bestMoveChance);
    int32_t ChooseMove(int32_t colour, lintra::ArrayOf<ReversiVector2>* moves, ReversiBoard* liveBoard);
    ComputerMove BestMove(ReversiBoard* liveBoard, int32_t colour);
    ComputerMove CalculateBestMove(ReversiBoard* board, int32_t colour, int32_t depth, int32_t upperBound,
                                   int32_t lowerBound);
    ComputerMove RandomMove();
    void WeightedMove() {}

    // The search on plain positions (what CalculateBestMove runs).
    ComputerMove Search(const ReversiPosition& position, int32_t colour, int32_t depth, int32_t upperBound,
                        int32_t lowerBound);
    // Nodes (explored moves) of the searches since the counter was last cleared.
    int64_t nodesSearched;

private:
    void ClampDepth();
    // The search itself, over either board form (see ReversiAI.cpp for what a form provides).
    template <class Board>
    ComputerMove SearchOn(const Board& position, bool settled, int32_t colour, int32_t depth, int32_t upperBound, int32_t lowerBound);
    int32_t LeafRank(int32_t colour, int32_t discDifference, int32_t forfeit, int32_t movesBefore,
                     int32_t opponentMoves, int32_t frontierDifference, int32_t safeDifference) const;
};
