#include "Runtime/Foundation/Utilities/StringUtility.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr char FoldASCII(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

int StrICmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        const signed char ca = static_cast<signed char>(FoldASCII(*a));
        const signed char cb = static_cast<signed char>(FoldASCII(*b));
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

int StrCmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        const signed char ca = static_cast<signed char>(*a);
        const signed char cb = static_cast<signed char>(*b);
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

bool BeginsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

std::string ConcatCStrings(const char* a, const char* b)
{
    const size_t lengthA = std::strlen(a);
    const size_t lengthB = std::strlen(b);
    std::string result;
    result.reserve(lengthA + lengthB);
    result.append(a, lengthA);
    result.append(b, lengthB);
    return result;
}

std::string AppendCString(const std::string& string, const char* text)
{
    const size_t length = std::strlen(text);
    std::string result;
    result.reserve(string.size() + length);
    result.append(string);
    result.append(text, length);
    return result;
}

int StringToInt(const char* text)
{
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

std::string IntToString(int value)
{
    char buffer[255];
    std::snprintf(buffer, sizeof(buffer), "%i", value);
    return buffer;
}

float SimpleStringToFloat(const char* text, int* consumed)
{
    const char* p = text;
    double sign = 1.0;
    if (*p == '+' || *p == '-')
    {
        if (*p == '-')
            sign = -1.0;
        ++p;
    }
    double value = 0.0;
    while (*p >= '0' && *p <= '9')
        value = value * 10.0 + (*p++ - '0');
    if (*p == '.')
    {
        ++p;
        double scale = 0.1;
        while (*p >= '0' && *p <= '9')
        {
            value += (*p++ - '0') * scale;
            scale *= 0.1;
        }
    }
    if (consumed != nullptr)
        *consumed = static_cast<int>(p - text);
    return static_cast<float>(sign * value);
}

namespace
{
constexpr uint8_t HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'Z')
        return static_cast<uint8_t>(c - 'A' + 10);
    return static_cast<uint8_t>(c - 'a' + 10);
}
} // namespace

void HexStringToBytes(const char* text, size_t count, uint8_t* out)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<uint8_t>((HexDigitValue(text[2 * i]) << 4) | HexDigitValue(text[2 * i + 1]));
}

std::string BytesToHex(const uint8_t* bytes, size_t count)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string result(count * 2, '0');
    for (size_t i = 0; i < count; ++i)
    {
        result[2 * i] = kDigits[bytes[i] >> 4];
        result[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    }
    return result;
}

std::vector<std::string> SplitString(const char* text, size_t length, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 0; i <= length; ++i)
    {
        if (i == length || text[i] == separator)
        {
            if (i > start)
                pieces.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    return pieces;
}
