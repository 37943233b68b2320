#include "Runtime/Foundation/Utilities/UnicodeConversion.h"

namespace
{
// The reference converter's tables: trailing bytes per lead byte, the offsets to subtract
// per sequence length, and the lead-byte marks per length.
constexpr uint8_t kTrailingBytesForUTF8[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
constexpr uint32_t kOffsetsFromUTF8[6] = {0x00000000u, 0x00003080u, 0x000E2080u,
                                          0x03C82080u, 0xFA082080u, 0x82082080u};
constexpr uint8_t kFirstByteMark[7] = {0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

constexpr uint32_t kReplacementCharacter = 0xFFFD;
constexpr uint32_t kMaxBMP = 0xFFFF;
constexpr uint32_t kMaxUTF16 = 0x10FFFF;
constexpr uint32_t kHighSurrogateStart = 0xD800;
constexpr uint32_t kHighSurrogateEnd = 0xDBFF;
constexpr uint32_t kLowSurrogateStart = 0xDC00;
constexpr uint32_t kLowSurrogateEnd = 0xDFFF;

// The sequence of `length` bytes at source is well-formed UTF-8.
bool IsLegalUTF8(const uint8_t* source, int length)
{
    if (length > 4)
        return false;
    for (int i = length - 1; i >= 2; --i)
    {
        if (source[i] < 0x80 || source[i] > 0xBF)
            return false;
    }
    if (length >= 2)
    {
        const uint8_t second = source[1];
        if (second > 0xBF)
            return false;
        switch (source[0])
        {
        case 0xE0:
            if (second < 0xA0)
                return false;
            break;
        case 0xED:
            if (second > 0x9F)
                return false;
            break;
        case 0xF0:
            if (second < 0x90)
                return false;
            break;
        case 0xF4:
            if (second > 0x8F)
                return false;
            break;
        default:
            if (second < 0x80)
                return false;
        }
    }
    if (source[0] >= 0x80 && source[0] < 0xC2)
        return false;
    return source[0] <= 0xF4;
}
} // namespace

ConversionResult ConvertUTF8toUTF16(const uint8_t** sourceStart, const uint8_t* sourceEnd, char16_t** targetStart,
                                    char16_t* targetEnd, bool lenient)
{
    ConversionResult result = ConversionResult::Ok;
    const uint8_t* source = *sourceStart;
    char16_t* target = *targetStart;
    while (source < sourceEnd)
    {
        const int trailing = kTrailingBytesForUTF8[*source];
        if (trailing >= sourceEnd - source)
        {
            result = ConversionResult::SourceExhausted;
            break;
        }
        if (!IsLegalUTF8(source, trailing + 1))
        {
            result = ConversionResult::SourceIllegal;
            break;
        }
        const uint8_t* sequenceStart = source;
        uint32_t value = 0;
        for (int i = 0; i <= trailing; ++i)
        {
            value += *source++;
            if (i != trailing)
                value <<= 6;
        }
        value -= kOffsetsFromUTF8[trailing];

        if (target >= targetEnd)
        {
            source = sequenceStart;
            result = ConversionResult::TargetExhausted;
            break;
        }
        if (value <= kMaxBMP || value > kMaxUTF16)
        {
            const bool surrogate = value >= kHighSurrogateStart && value <= kLowSurrogateEnd;
            if (surrogate || value > kMaxUTF16)
            {
                if (!lenient)
                {
                    source = sequenceStart;
                    result = ConversionResult::SourceIllegal;
                    break;
                }
                *target++ = static_cast<char16_t>(kReplacementCharacter);
            }
            else
                *target++ = static_cast<char16_t>(value);
        }
        else
        {
            if (target + 1 >= targetEnd)
            {
                source = sequenceStart;
                result = ConversionResult::TargetExhausted;
                break;
            }
            value -= 0x10000;
            *target++ = static_cast<char16_t>((value >> 10) + kHighSurrogateStart);
            *target++ = static_cast<char16_t>((value & 0x3FF) + kLowSurrogateStart);
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

ConversionResult ConvertUTF16toUTF8(const char16_t** sourceStart, const char16_t* sourceEnd, uint8_t** targetStart,
                                    uint8_t* targetEnd, bool lenient)
{
    ConversionResult result = ConversionResult::Ok;
    const char16_t* source = *sourceStart;
    uint8_t* target = *targetStart;
    while (source < sourceEnd)
    {
        const char16_t* unitStart = source;
        uint32_t value = *source++;
        if (value >= kHighSurrogateStart && value <= kHighSurrogateEnd)
        {
            // A high surrogate that ends the source is encoded as it is.
            if (source < sourceEnd)
            {
                const uint32_t low = *source;
                if (low >= kLowSurrogateStart && low <= kLowSurrogateEnd)
                {
                    value = ((value - kHighSurrogateStart) << 10) + (low - kLowSurrogateStart) + 0x10000;
                    ++source;
                }
                else if (!lenient)
                {
                    source = unitStart;
                    result = ConversionResult::SourceIllegal;
                    break;
                }
            }
        }
        else if (!lenient && value >= kLowSurrogateStart && value <= kLowSurrogateEnd)
        {
            source = unitStart;
            result = ConversionResult::SourceIllegal;
            break;
        }

        const int length = value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
        if (targetEnd - target < length)
        {
            source = unitStart;
            result = ConversionResult::TargetExhausted;
            break;
        }
        target += length;
        uint8_t* write = target;
        for (int i = length; i > 1; --i)
        {
            *--write = static_cast<uint8_t>((value | 0x80) & 0xBF);
            value >>= 6;
        }
        *--write = static_cast<uint8_t>(value | kFirstByteMark[length]);
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

bool UTF8ToUTF16Buffer(const char* bytes, int byteCount, char16_t* buffer, int& unitCount)
{
    unitCount = 0;
    if (byteCount <= 0)
        return true;
    const uint8_t* source = reinterpret_cast<const uint8_t*>(bytes);
    char16_t* target = buffer;
    const ConversionResult result = ConvertUTF8toUTF16(&source, source + byteCount, &target, buffer + byteCount, true);
    if (result == ConversionResult::SourceIllegal)
        return false;
    unitCount = static_cast<int>(target - buffer);
    return true;
}

bool UTF8StringToUTF16Vector(const std::string& text, std::vector<char16_t>& units)
{
    units.resize(text.size());
    int count = 0;
    const bool converted = UTF8ToUTF16Buffer(text.data(), static_cast<int>(text.size()), units.data(), count);
    units.resize(static_cast<size_t>(count));
    return converted;
}

bool UTF16ToUTF8Buffer(const char16_t* units, int unitCount, char* buffer, int& byteCount)
{
    byteCount = 0;
    if (unitCount <= 0)
        return true;
    const char16_t* source = units;
    uint8_t* start = reinterpret_cast<uint8_t*>(buffer);
    uint8_t* target = start;
    const ConversionResult result =
        ConvertUTF16toUTF8(&source, units + unitCount, &target, start + static_cast<size_t>(unitCount) * 4, true);
    if (result == ConversionResult::SourceIllegal)
        return false;
    byteCount = static_cast<int>(target - start);
    return true;
}

int ConvertUTF16ToUTF8(const char16_t* units, int count, char* output, int* byteCount)
{
    int written = 0;
    UTF16ToUTF8Buffer(units, count, output, written);
    if (byteCount != nullptr)
        *byteCount = written;
    return written;
}

int ConvertUTF8ToUTF16(const char* bytes, int count, char16_t* output)
{
    if (count <= 0)
        return 0;
    const uint8_t* source = reinterpret_cast<const uint8_t*>(bytes);
    const uint8_t* sourceEnd = source + count;
    char16_t* target = output;
    char16_t* targetEnd = output + count;
    while (source < sourceEnd)
    {
        const ConversionResult result = ConvertUTF8toUTF16(&source, sourceEnd, &target, targetEnd, true);
        if (result == ConversionResult::Ok || result == ConversionResult::TargetExhausted)
            break;
        // A refused or cut-off sequence costs one byte and one replacement unit.
        *target++ = static_cast<char16_t>(kReplacementCharacter);
        ++source;
    }
    return static_cast<int>(target - output);
}
