#pragma once
// The values of scene text's "set" lines as the builder reads them into fields: numbers of every
// width, booleans and the numbers of a vector, colour or key, which may stand in one quoted word
// ("1 0.5 0") or in several.
#include <cstdint>
#include <string>
#include <vector>

namespace Content
{
// The value's first word and the words after it, as one list.
std::vector<std::string> ValueWordsOf(const std::string& first, const std::vector<std::string>& more);

// Every blank-separated part of every word, in order.
std::vector<std::string> NumberTokens(const std::vector<std::string>& words);

bool ParseFloatWord(const std::string& word, float& value);
bool ParseDoubleWord(const std::string& word, double& value);
// A whole number that fits in `bytes` bytes, signed or not.
bool ParseWholeWord(const std::string& word, int32_t bytes, bool isSigned, uint64_t& value);
// "true" or "false".
bool ParseBoolWord(const std::string& word, bool& value);

// "one", "two", ... for the numbers of a message, and the digits above twelve.
std::string CountWord(size_t count);
} // namespace Content
