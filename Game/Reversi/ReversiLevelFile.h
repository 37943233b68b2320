#pragma once

// The text format of a Reversi level, parsed without the runtime so the loader, the validator
// and the fuzz driver share one reading of it.
#include "Game/Reversi/ReversiPosition.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr int32_t kReversiTuningValues = 6;
constexpr int32_t kReversiLookAheadTuning = 4;
// Deeper searches would overrun the computer's 1.5 s turn; the loader clamps a file's depth to it.
constexpr int32_t kReversiDeepestLookAhead = 6;

struct ReversiLevelData
{
    char16_t objectiveMode = 0;
    int32_t objectiveTarget = 0;
    std::u16string rows[kReversiSize];
    int32_t tiles[kReversiSquares] = {};
    std::vector<std::pair<int32_t, int32_t>> keyPositions; // (row, column) in file order
    bool hasTuning = false;
    // forfeitWeight, frontierWeight, mobilityWeight, stabilityWeight, lookAheadDepth, i_bestMoveChance
    int32_t tuning[kReversiTuningValues] = {};
};

struct ReversiLevelProblem
{
    int32_t line; // 1-based; 0 for the file as a whole
    std::string message;
};

// Every problem of the text is reported, not only the first; true when there are none.
bool ParseReversiLevel(std::u16string_view text, ReversiLevelData& level, std::vector<ReversiLevelProblem>& problems);

// 'b' grey, 'a' green, anything else empty.
int32_t ReversiSquareColour(char16_t c);

// The resource path of level `number` ("Levels Linear 1/reversilevel-1" for the first tutorial).
std::string ReversiLevelAssetPath(int32_t number);

// The game's int.Parse (the class library's Int32.TryParse): surrounding white space and one
// leading sign allowed, decimal digits, no overflow; `value` is left alone on failure.
bool ParseLevelInteger(std::u16string_view text, int32_t& value);
