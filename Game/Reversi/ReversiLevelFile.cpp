#include "Game/Reversi/ReversiLevelFile.h"

#include "Kits/ClassLibrary/System/Number.h"

#include <cstdint>

namespace
{
// A line ends at "\n", "\r" or "\r\n"; the text after the last end is a line when not empty.
std::vector<std::u16string_view> SplitLines(std::u16string_view text)
{
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size())
    {
        const char16_t c = text[i];
        if (c == u'\n' || c == u'\r')
        {
            lines.push_back(text.substr(start, i - start));
            i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
            start = i;
        }
        else
            ++i;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::string Printable(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text.substr(0, 24))
        out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    if (text.size() > 24)
        out += "...";
    return out;
}

constexpr const char* kTuningNames[kReversiTuningValues] = {"forfeitWeight", "frontierWeight", "mobilityWeight",
                                                              "stabilityWeight", "lookAheadDepth", "i_bestMoveChance"};
} // namespace

bool ParseLevelInteger(std::u16string_view text, int32_t& value)
{
    int32_t parsed = 0;
    if (!System::Int32Members::TryParse(text, parsed))
        return false;
    value = parsed;
    return true;
}

int32_t ReversiSquareColour(char16_t c)
{
    return c == u'b' ? -1 : c == u'a' ? 1 : 0;
}

std::string ReversiLevelAssetPath(int32_t number)
{
    return "Levels Linear 1/reversilevel" + std::to_string(number);
}

bool ParseReversiLevel(std::u16string_view text, ReversiLevelData& level, std::vector<ReversiLevelProblem>& problems)
{
    const size_t problemsBefore = problems.size();
    auto problem = [&](int32_t line, std::string message) { problems.push_back({line, std::move(message)}); };
    const std::vector<std::u16string_view> lines = SplitLines(text);
    level = ReversiLevelData{};

    if (lines.empty())
    {
        problem(1, "the objective line is missing");
        return false;
    }
    const std::u16string_view objective = lines[0];
    if (objective.size() < 3)
        problem(1, "the objective line needs a mode, a separator and a target");
    else
    {
        level.objectiveMode = objective[0];
        if (!ParseLevelInteger(objective.substr(2), level.objectiveTarget))
            problem(1, "the objective target \"" + Printable(objective.substr(2)) + "\" is not an integer");
        if (objective[0] < u'1' || objective[0] > u'5')
            problem(1, "the objective mode '" + Printable(objective.substr(0, 1)) + "' is not one of 1 to 5");
    }
    const bool keyPositionsAllowed = level.objectiveMode == u'3' || level.objectiveMode == u'4';

    for (int32_t row = 0; row < kReversiSize; ++row)
    {
        const int32_t lineNumber = row + 2;
        if (static_cast<size_t>(lineNumber) > lines.size())
        {
            problem(lineNumber, "board row " + std::to_string(row) + " is missing");
            continue;
        }
        const std::u16string_view line = lines[row + 1];
        level.rows[row] = std::u16string(line);
        if (line.size() < static_cast<size_t>(kReversiSize))
            problem(lineNumber, "board row " + std::to_string(row) + " holds " + std::to_string(line.size()) +
                                    " characters, 8 needed");
        for (int32_t column = 0; column < kReversiSize && static_cast<size_t>(column) < line.size(); ++column)
        {
            level.tiles[ReversiIndex(row, column)] = ReversiSquareColour(line[column]);
            if (line[column] != u'x')
                continue;
            if (keyPositionsAllowed)
                level.keyPositions.emplace_back(row, column);
            else
                problem(lineNumber, "'x' at column " + std::to_string(column) + " is allowed only in modes 3 and 4");
        }
    }

    if (lines.size() < 10)
        problem(10, "the tenth line (empty, or the first tuning value) is missing");
    else if (!lines[9].empty())
    {
        level.hasTuning = true;
        for (int32_t i = 0; i < kReversiTuningValues; ++i)
        {
            const int32_t lineNumber = 10 + i;
            if (static_cast<size_t>(lineNumber) > lines.size())
                problem(lineNumber, std::string("the tuning value ") + kTuningNames[i] + " is missing");
            else if (!ParseLevelInteger(lines[lineNumber - 1], level.tuning[i]))
                problem(lineNumber, std::string("the tuning value ") + kTuningNames[i] + " \"" +
                                        Printable(lines[lineNumber - 1]) + "\" is not an integer");
        }
    }
    return problems.size() == problemsBefore;
}
