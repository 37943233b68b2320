#include "Tools/ContentBuilder/ValueWords.h"

#include <charconv>
#include <limits>

namespace Content
{
std::vector<std::string> ValueWordsOf(const std::string& first, const std::vector<std::string>& more)
{
    std::vector<std::string> words = {first};
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

std::vector<std::string> NumberTokens(const std::vector<std::string>& words)
{
    std::vector<std::string> tokens;
    for (const std::string& word : words)
    {
        size_t at = 0;
        while (at < word.size())
        {
            const size_t start = word.find_first_not_of(" \t", at);
            if (start == std::string::npos)
                break;
            const size_t end = word.find_first_of(" \t", start);
            tokens.push_back(word.substr(start, end == std::string::npos ? std::string::npos : end - start));
            at = end;
        }
    }
    return tokens;
}

bool ParseFloatWord(const std::string& word, float& value)
{
    const char* end = word.data() + word.size();
    const std::from_chars_result parsed = std::from_chars(word.data(), end, value);
    return !word.empty() && parsed.ec == std::errc() && parsed.ptr == end;
}

bool ParseDoubleWord(const std::string& word, double& value)
{
    const char* end = word.data() + word.size();
    const std::from_chars_result parsed = std::from_chars(word.data(), end, value);
    return !word.empty() && parsed.ec == std::errc() && parsed.ptr == end;
}

bool ParseWholeWord(const std::string& word, int32_t bytes, bool isSigned, uint64_t& value)
{
    const char* end = word.data() + word.size();
    if (word.empty() || bytes < 1 || bytes > 8)
        return false;
    const int bits = bytes * 8;
    if (isSigned)
    {
        int64_t number = 0;
        const std::from_chars_result parsed = std::from_chars(word.data(), end, number);
        if (parsed.ec != std::errc() || parsed.ptr != end)
            return false;
        if (bits < 64)
        {
            const int64_t limit = int64_t(1) << (bits - 1);
            if (number < -limit || number >= limit)
                return false;
        }
        value = static_cast<uint64_t>(number);
        return true;
    }
    uint64_t number = 0;
    const std::from_chars_result parsed = std::from_chars(word.data(), end, number);
    if (parsed.ec != std::errc() || parsed.ptr != end)
        return false;
    if (bits < 64 && number >= (uint64_t(1) << bits))
        return false;
    value = number;
    return true;
}

bool ParseBoolWord(const std::string& word, bool& value)
{
    if (word != "true" && word != "false")
        return false;
    value = word == "true";
    return true;
}

std::string CountWord(size_t count)
{
    static const char* const kWords[] = {"no",    "one",  "two", "three", "four",   "five",  "six",
                                         "seven", "eight", "nine", "ten",  "eleven", "twelve"};
    return count < std::size(kWords) ? kWords[count] : std::to_string(count);
}
} // namespace Content
