#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Byte-string helpers. Only ASCII letters are folded when case is ignored; other bytes,
// UTF-8 included, compare as they are.

// Difference of the first differing bytes after folding 'A'-'Z' to lower case, taken as
// signed chars; 0 when equal.
int StrICmp(const char* a, const char* b);
// The same without folding.
int StrCmp(const char* a, const char* b);
// True when the first strlen(prefix) bytes of text equal the prefix.
bool BeginsWith(const char* text, const char* prefix);

std::string ConcatCStrings(const char* a, const char* b);
std::string AppendCString(const std::string& string, const char* text);

// Decimal conversion as atol does it.
int StringToInt(const char* text);
std::string IntToString(int value);

// Optional sign, digits, optionally '.' and more digits; no exponent. consumed, when given,
// receives the number of characters read.
float SimpleStringToFloat(const char* text, int* consumed = nullptr);

// count bytes from 2 * count characters, high digit first. Not validated: '0'-'9' and 'A'-'Z'
// read as digits 0 and 10 upward, any other character as a lower-case letter.
void HexStringToBytes(const char* text, size_t count, uint8_t* out);
// 2 * count lower-case hexadecimal digits, high digit first.
std::string BytesToHex(const uint8_t* bytes, size_t count);

// The non-empty pieces between separator characters.
std::vector<std::string> SplitString(const char* text, size_t length, char separator);
