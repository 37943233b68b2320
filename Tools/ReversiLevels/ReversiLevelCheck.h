#pragma once

// What the level tool checks beyond the text format: that the objective can be met at all, and
// how the level ends when the computer player takes both sides with the level's own values.
#include "Game/Reversi/ReversiAI.h"
#include "Game/Reversi/ReversiLevelFile.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A file without tuning lines keeps the values the scene object was given; these stand in for them.
constexpr int32_t kReversiStandInTuning[kReversiTuningValues] = {5, 2, 3, 4, 2, 80};

enum class ReversiLevelOutcome
{
    Won,
    Lost,
    Unfinished, // the move cap was reached first
};

struct ReversiPlayout
{
    ReversiLevelOutcome outcome = ReversiLevelOutcome::Unfinished;
    int32_t moves = 0;  // moves made by both sides
    int32_t passes = 0; // turns passed for want of a move
    int32_t score = 0;  // the objective score when the level ended
    int32_t greenCount = 0;
    int32_t greyCount = 0;
    // The squares green played, in order, as (row, column).
    std::vector<std::pair<int32_t, int32_t>> greenMoves;
};

// Problems of a well-formed level that make it unplayable or unwinnable: targets out of reach,
// tuning values the computer player cannot use, a board on which nobody can move.
std::vector<ReversiLevelProblem> CheckReversiLevelPlayable(const ReversiLevelData& level);

// Plays the level as the gameplay controller runs it (green first, passes, the end check of its
// objective after every move) with `ai` choosing the moves of both sides; green's first moves are
// `greenOpening` where they are valid (a tutorial's guided squares, as (row, column)), as the
// gameplay controller skips a guided square that is not a move.
ReversiPlayout PlayReversiLevel(const ReversiLevelData& level, ReversiAI* ai, int32_t moveCap,
                                const std::vector<std::pair<int32_t, int32_t>>& greenOpening = {});

const char* ReversiLevelOutcomeName(ReversiLevelOutcome outcome);

// A small valid level: the four centre discs after a few random opening moves, the objective
// of `mode` ('1' to '5'; 0 picks one from the seed) with a reachable target, and tuning lines.
std::string GenerateReversiLevel(uint64_t seed, char mode);
