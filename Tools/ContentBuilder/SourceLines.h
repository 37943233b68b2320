#pragma once
// What the list readers of the sources share: whole numbers, and the statements of a text read
// line by line with the file and line of the first problem.
#include "Tools/ContentBuilder/SceneText.h"

#include <charconv>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace Content
{
inline bool ParseInt(const std::string& word, int32_t& value)
{
    const char* end = word.data() + word.size();
    const std::from_chars_result parsed = std::from_chars(word.data(), end, value);
    return parsed.ec == std::errc() && parsed.ptr == end && !word.empty();
}

// Calls `statement(words, line, problem)` with the words of every line that has some; stops at
// the first problem, which becomes "<file>:<line>: <problem>".
template <class Statement>
bool ForEachStatement(const std::string& text, const std::string& fileName, std::string& error, Statement statement)
{
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> words;
    std::vector<bool> quoted;
    for (int32_t number = 1; std::getline(lines, line); ++number)
    {
        std::string problem;
        if (!SplitSceneWords(line, words, quoted))
            problem = "a quote is not closed";
        else if (!words.empty())
            statement(words, number, problem);
        if (!problem.empty())
        {
            error = fileName + ":" + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    return true;
}
} // namespace Content
