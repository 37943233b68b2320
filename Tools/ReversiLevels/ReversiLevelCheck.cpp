#include "Tools/ReversiLevels/ReversiLevelCheck.h"

#include "Game/Reversi/ReversiRandom.h"

#include <algorithm>

namespace
{
// The objective score and the end check of the gameplay controller, over plain positions.
struct ObjectiveTracker
{
    const ReversiLevelData& level;
    std::vector<bool> gemTaken;
    int32_t captured = 0;
    int32_t mostFlipped = 0;

    explicit ObjectiveTracker(const ReversiLevelData& data) : level(data), gemTaken(data.keyPositions.size(), false) {}

    void Recount(const ReversiPosition& position)
    {
        if (level.objectiveMode == '3')
        {
            captured = 0;
            for (const auto& [row, column] : level.keyPositions)
                captured += position.tiles[ReversiIndex(row, column)] == 1 ? 1 : 0;
        }
        else if (level.objectiveMode == '4')
        {
            for (size_t i = 0; i < level.keyPositions.size(); ++i)
            {
                const int32_t colour = position.tiles[ReversiIndex(level.keyPositions[i].first, level.keyPositions[i].second)];
                if (gemTaken[i] || colour == 0)
                    continue;
                gemTaken[i] = true;
                captured += colour == 1 ? 1 : 0;
            }
        }
    }

    int32_t Remaining() const { return static_cast<int32_t>(std::count(gemTaken.begin(), gemTaken.end(), false)); }

    int32_t Score(const ReversiPosition& position) const
    {
        switch (level.objectiveMode)
        {
        case '1':
        case '2': return position.greenCount;
        case '3':
        case '4': return captured;
        case '5': return mostFlipped;
        default: return 0;
        }
    }

    // 0 while the level runs, 1 lost, 2 won.
    int32_t CheckForEnd(const ReversiPosition& position, bool anyValidMoves) const
    {
        const int32_t s = Score(position);
        const int32_t t = level.objectiveTarget;
        switch (level.objectiveMode)
        {
        case '1': return anyValidMoves ? 0 : (s >= t ? 2 : 1);
        case '2':
        case '3':
        case '5': return s >= t ? 2 : (!anyValidMoves ? 1 : 0);
        case '4': return s >= t ? 2 : ((!anyValidMoves || s + Remaining() < t) ? 1 : 0);
        default: return 0;
        }
    }
};

ReversiPosition StartingPosition(const ReversiLevelData& level)
{
    ReversiPosition position = MakeEmptyReversiPosition();
    std::copy(std::begin(level.tiles), std::end(level.tiles), position.tiles);
    ReversiUpdateCounts(position);
    return position;
}
} // namespace

std::vector<ReversiLevelProblem> CheckReversiLevelPlayable(const ReversiLevelData& level)
{
    std::vector<ReversiLevelProblem> problems;
    const int32_t target = level.objectiveTarget;
    const int32_t keys = static_cast<int32_t>(level.keyPositions.size());
    if (target < 1)
        problems.push_back({1, "the target " + std::to_string(target) + " is won before the first move"});
    if ((level.objectiveMode == '1' || level.objectiveMode == '2') && target > kReversiSquares)
        problems.push_back({1, "the target " + std::to_string(target) + " is more discs than the board holds"});
    if ((level.objectiveMode == '3' || level.objectiveMode == '4') && target > keys)
        problems.push_back({1, "the target " + std::to_string(target) + " is more than the " + std::to_string(keys) +
                                   " key positions ('x') of the board"});
    // One move flips at most six discs along each of its seven open lines.
    if (level.objectiveMode == '5' && target > 6 * 7)
        problems.push_back({1, "no single move can reverse " + std::to_string(target) + " discs"});

    if (level.hasTuning)
    {
        const int32_t depth = level.tuning[4];
        if (depth < 1 || depth > kReversiDeepestLookAhead)
            problems.push_back({14, "lookAheadDepth " + std::to_string(depth) + " is outside 1 to " +
                                        std::to_string(kReversiDeepestLookAhead)});
        const int32_t chance = level.tuning[5];
        if (chance < 0 || chance > 100)
            problems.push_back({15, "i_bestMoveChance " + std::to_string(chance) + " is not a percentage"});
    }

    const ReversiPosition start = StartingPosition(level);
    if (!ReversiHasValidMove(start, 1) && !ReversiHasValidMove(start, -1))
        problems.push_back({2, "neither side has a move on the starting board"});
    return problems;
}

ReversiPlayout PlayReversiLevel(const ReversiLevelData& level, ReversiAI* ai, int32_t moveCap,
                                const std::vector<std::pair<int32_t, int32_t>>& greenOpening)
{
    const int32_t* tuning = level.hasTuning ? level.tuning : kReversiStandInTuning;
    ai->Start();
    ai->SetAIParameters(tuning[0], tuning[1], tuning[2], tuning[3], tuning[4], tuning[5]);

    ReversiPosition position = StartingPosition(level);
    ObjectiveTracker objective(level);
    ReversiBoard* board = ReversiBoard::New();
    ReversiPlayout playout;
    size_t guidedTaken = 0;
    int32_t turn = 1;
    auto finish = [&](int32_t result) {
        playout.outcome = result == 2 ? ReversiLevelOutcome::Won : ReversiLevelOutcome::Lost;
        playout.score = objective.Score(position);
        playout.greenCount = position.greenCount;
        playout.greyCount = position.greyCount;
        return playout;
    };

    while (true)
    {
        // The turn cycle's move check: a side without a move passes; nobody moving ends the level.
        const bool anyValidMoves = ReversiHasValidMove(position, 1) || ReversiHasValidMove(position, -1);
        if (anyValidMoves && !ReversiHasValidMove(position, turn))
        {
            turn = -turn;
            ++playout.passes;
        }
        objective.Recount(position);
        if (const int32_t result = objective.CheckForEnd(position, anyValidMoves); result != 0)
            return finish(result);
        if (playout.moves >= moveCap)
            break;

        board->AssignPosition(position);
        ComputerMove move{};
        bool guided = false;
        while (turn == 1 && !guided && guidedTaken < greenOpening.size())
        {
            const auto [row, column] = greenOpening[guidedTaken++];
            guided = ReversiIsValidMove(position, turn, row, column);
            move = ComputerMove{row, column, 0};
        }
        if (!guided)
            move = ai->BestMove(board, turn);
        if (!ReversiIsValidMove(position, turn, move.row, move.column))
            break; // cannot happen while the search is sound; the playout then stays unfinished
        const int32_t flipped = ReversiMakeNormalMove(position, turn, move.row, move.column);
        if (turn == 1)
        {
            objective.mostFlipped = std::max(objective.mostFlipped, flipped);
            playout.greenMoves.emplace_back(move.row, move.column);
        }
        ++playout.moves;
        turn = -turn;
    }
    playout.score = objective.Score(position);
    playout.greenCount = position.greenCount;
    playout.greyCount = position.greyCount;
    return playout;
}

const char* ReversiLevelOutcomeName(ReversiLevelOutcome outcome)
{
    switch (outcome)
    {
    case ReversiLevelOutcome::Won: return "won";
    case ReversiLevelOutcome::Lost: return "lost";
    case ReversiLevelOutcome::Unfinished: return "unfinished";
    }
    return "unfinished";
}

std::string GenerateReversiLevel(uint64_t seed, char mode)
{
    ReversiRandom random(seed);
    if (mode < '1' || mode > '5')
        mode = static_cast<char>('1' + random.Range(0, 5));

    ReversiPosition position = MakeEmptyReversiPosition();
    position.tiles[ReversiIndex(3, 3)] = position.tiles[ReversiIndex(4, 4)] = 1;
    position.tiles[ReversiIndex(3, 4)] = position.tiles[ReversiIndex(4, 3)] = -1;
    ReversiUpdateCounts(position);
    // A few random opening moves, stopping while both sides can still move.
    int32_t colour = 1;
    for (int32_t ply = random.Range(0, 7); ply > 0; --ply, colour = -colour)
    {
        if (ReversiValidMoveCount(position, -colour) == 0)
            break;
        int32_t pick = random.Range(0, ReversiValidMoveCount(position, colour));
        for (int32_t square = 0; square < kReversiSquares; ++square)
            if (ReversiIsValidMove(position, colour, square / kReversiSize, square % kReversiSize) && pick-- == 0)
            {
                ReversiMakeNormalMove(position, colour, square / kReversiSize, square % kReversiSize);
                break;
            }
    }

    char rows[kReversiSize][kReversiSize];
    for (int32_t square = 0; square < kReversiSquares; ++square)
    {
        const int32_t tile = position.tiles[square];
        rows[square / kReversiSize][square % kReversiSize] = tile == 1 ? 'a' : tile == -1 ? 'b' : '.';
    }
    int32_t keys = 0;
    if (mode == '3' || mode == '4')
        for (int32_t wanted = 2 + random.Range(0, 3); keys < wanted;)
        {
            const int32_t square = random.Range(0, kReversiSquares);
            char& c = rows[square / kReversiSize][square % kReversiSize];
            if (c == '.')
            {
                c = 'x';
                ++keys;
            }
        }

    int32_t target = 0;
    switch (mode)
    {
    case '1': target = 30 + random.Range(0, 5); break;
    case '2': target = 12 + random.Range(0, 8); break;
    case '3': target = std::min(keys, 2); break;
    case '4': target = keys - 1; break;
    default: target = 3 + random.Range(0, 3); break;
    }

    std::string text = std::string(1, mode) + " " + std::to_string(target) + "\n";
    for (const auto& row : rows)
        text += std::string(row, kReversiSize) + "\n";
    const int32_t tuning[kReversiTuningValues] = {random.Range(1, 8), random.Range(0, 5), random.Range(1, 6),
                                                  random.Range(1, 6), random.Range(1, 4), random.Range(50, 101)};
    for (int32_t value : tuning)
        text += std::to_string(value) + "\n";
    return text;
}
