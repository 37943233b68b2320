#include "Kits/Lintra/LintraNumberFormat.h"

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraMetadata.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace lintra
{
namespace
{
struct StandardFormat
{
    char kind;     // upper case: 'G', 'F', 'N', 'E', 'P', 'D', 'X'
    bool lower;    // 'x' and 'e' write lower-case letters
    int precision; // -1 when the format gives none
};

StandardFormat ParseFormat(std::string_view format)
{
    StandardFormat parsed{'G', false, -1};
    if (format.empty())
        return parsed;
    const char letter = format[0];
    const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
    if (std::strchr("GFNEPDXC", upper) == nullptr || format.size() > 3)
        return parsed;
    int precision = -1;
    for (size_t i = 1; i < format.size(); ++i)
    {
        if (format[i] < '0' || format[i] > '9')
            return parsed;
        precision = (precision < 0 ? 0 : precision * 10) + (format[i] - '0');
    }
    parsed.kind = upper == 'C' ? 'N' : upper;
    parsed.lower = letter != upper;
    parsed.precision = precision;
    return parsed;
}

// A decimal number: digits "d1d2..." meaning 0.d1d2... x 10^exponent; no leading zeros.
struct Decimal
{
    std::string digits;
    int exponent = 0;
    bool negative = false;
};

void TrimTrailingZeros(Decimal& number)
{
    while (!number.digits.empty() && number.digits.back() == '0')
        number.digits.pop_back();
    if (number.digits.empty())
        number.exponent = 0;
}

Decimal ToDecimal(double value, int significant)
{
    Decimal number;
    number.negative = std::signbit(value);
    char text[64];
    std::snprintf(text, sizeof(text), "%.*e", significant - 1, std::fabs(value));
    const char* p = text;
    for (; *p != 'e' && *p != '\0'; ++p)
        if (*p >= '0' && *p <= '9')
            number.digits.push_back(*p);
    number.exponent = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    TrimTrailingZeros(number);
    return number;
}

Decimal ToDecimal(uint64_t magnitude, bool negative)
{
    Decimal number;
    number.negative = negative;
    number.digits = std::to_string(magnitude);
    number.exponent = static_cast<int>(number.digits.size());
    TrimTrailingZeros(number);
    return number;
}

// Keeps `count` digits (count <= 0 keeps none), rounding half away from zero.
void RoundDigits(Decimal& number, int count)
{
    if (count < 0)
    {
        number.digits.clear(); // below half of the last kept place
        number.exponent = 0;
        return;
    }
    if (static_cast<size_t>(count) >= number.digits.size())
        return;
    const bool up = number.digits[count] >= '5';
    number.digits.resize(count);
    if (up)
    {
        int i = count - 1;
        for (; i >= 0 && number.digits[i] == '9'; --i)
            number.digits[i] = '0';
        if (i >= 0)
            ++number.digits[i];
        else
        {
            number.digits.insert(number.digits.begin(), '1');
            ++number.exponent;
        }
    }
    TrimTrailingZeros(number);
}

char DigitAt(const Decimal& number, int index)
{
    return index >= 0 && static_cast<size_t>(index) < number.digits.size() ? number.digits[index] : '0';
}

std::string SignOf(const Decimal& number)
{
    return number.negative && !number.digits.empty() ? "-" : "";
}

// Fixed notation with `decimals` digits after the point, grouping the integer part by three.
std::string Fixed(Decimal number, int decimals, bool grouped)
{
    RoundDigits(number, number.exponent + decimals);
    std::string integer;
    for (int i = 0; i < number.exponent; ++i)
        integer.push_back(DigitAt(number, i));
    if (integer.empty())
        integer = "0";
    if (grouped)
        for (int at = static_cast<int>(integer.size()) - 3; at > 0; at -= 3)
            integer.insert(static_cast<size_t>(at), ",");
    std::string text = SignOf(number) + integer;
    if (decimals > 0)
    {
        text.push_back('.');
        for (int i = 0; i < decimals; ++i)
            text.push_back(DigitAt(number, number.exponent + i));
    }
    return text;
}

std::string ExponentText(int exponent, int minimumDigits, bool plusSign, char letter)
{
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    while (static_cast<int>(digits.size()) < minimumDigits)
        digits.insert(digits.begin(), '0');
    std::string text(1, letter);
    if (exponent < 0)
        text.push_back('-');
    else if (plusSign)
        text.push_back('+');
    return text + digits;
}

std::string Scientific(Decimal number, int decimals, bool lower)
{
    RoundDigits(number, decimals + 1);
    std::string text = SignOf(number);
    text.push_back(DigitAt(number, 0));
    if (decimals > 0)
    {
        text.push_back('.');
        for (int i = 1; i <= decimals; ++i)
            text.push_back(DigitAt(number, i));
    }
    return text + ExponentText(number.digits.empty() ? 0 : number.exponent - 1, 3, true, lower ? 'e' : 'E');
}

std::string General(Decimal number, int precision, bool lower)
{
    RoundDigits(number, precision);
    if (number.digits.empty())
        return "0";
    const int exponent = number.exponent - 1;
    if (exponent > -5 && exponent < precision)
    {
        const int decimals = std::max(0, static_cast<int>(number.digits.size()) - number.exponent);
        return Fixed(number, decimals, false);
    }
    std::string text = SignOf(number);
    text.push_back(number.digits[0]);
    if (number.digits.size() > 1)
        text += "." + number.digits.substr(1);
    return text + ExponentText(exponent, 2, true, lower ? 'e' : 'E');
}

std::string FormatDecimal(const Decimal& number, const StandardFormat& format, int defaultPrecision)
{
    switch (format.kind)
    {
    case 'F': return Fixed(number, format.precision < 0 ? 2 : format.precision, false);
    case 'N': return Fixed(number, format.precision < 0 ? 2 : format.precision, true);
    case 'E': return Scientific(number, format.precision < 0 ? 6 : format.precision, format.lower);
    case 'P':
    {
        Decimal percent = number;
        if (!percent.digits.empty())
            percent.exponent += 2;
        return Fixed(percent, format.precision < 0 ? 2 : format.precision, true) + " %";
    }
    default:
        return General(number, format.precision <= 0 ? defaultPrecision : format.precision, format.lower);
    }
}

// A standard format is one letter and an optional precision; any other non-empty text is a
// custom format.
bool IsCustomFormat(std::string_view format)
{
    if (format.empty())
        return false;
    const char letter = format[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')))
        return true;
    for (size_t i = 1; i < format.size(); ++i)
        if (format[i] < '0' || format[i] > '9')
            return true;
    return false;
}

constexpr std::string_view kPerMille = "\xE2\x80\xB0"; // U+2030 in UTF-8

// Steps `i` over a quoted text ('...' or "...") or a backslash escape starting at text[i];
// false when text[i] starts neither.
bool SkipLiteral(std::string_view text, size_t& i)
{
    const char c = text[i];
    if (c == '\\')
    {
        i = std::min(text.size(), i + 2);
        return true;
    }
    if (c != '\'' && c != '"')
        return false;
    const size_t close = text.find(c, i + 1);
    i = close == std::string_view::npos ? text.size() : close + 1;
    return true;
}

// One section of a custom format, with its placeholders counted.
struct CustomSection
{
    std::string_view text;
    int digitCount = 0;       // '0' and '#' placeholders
    int decimalPos = -1;      // placeholders before the decimal point
    int firstZero = INT_MAX;  // index of the first '0' placeholder
    int lastZero = 0;         // index just after the last '0' placeholder
    int scale = 0;            // powers of ten: '%' +2, per mille +3, each ',' ending the integer part -3
    bool grouped = false;     // a ',' between integer placeholders
};

CustomSection AnalyzeSection(std::string_view text)
{
    CustomSection section;
    section.text = text;
    int groupAt = -1;
    int groupCount = 0;
    for (size_t i = 0; i < text.size();)
    {
        if (SkipLiteral(text, i))
            continue;
        if (text.substr(i, kPerMille.size()) == kPerMille)
        {
            section.scale += 3;
            i += kPerMille.size();
            continue;
        }
        switch (text[i++])
        {
        case '#': ++section.digitCount; break;
        case '0':
            if (section.firstZero == INT_MAX)
                section.firstZero = section.digitCount;
            section.lastZero = ++section.digitCount;
            break;
        case '.':
            if (section.decimalPos < 0)
                section.decimalPos = section.digitCount;
            break;
        case ',':
            if (section.digitCount > 0 && section.decimalPos < 0)
            {
                if (groupAt == section.digitCount)
                {
                    ++groupCount;
                    break;
                }
                if (groupAt >= 0)
                    section.grouped = true;
                groupAt = section.digitCount;
                groupCount = 1;
            }
            break;
        case '%': section.scale += 2; break;
        default: break;
        }
    }
    if (section.decimalPos < 0)
        section.decimalPos = section.digitCount;
    // Commas right before the decimal point divide by a thousand each instead of grouping.
    if (groupAt >= 0)
    {
        if (groupAt == section.decimalPos)
            section.scale -= 3 * groupCount;
        else
            section.grouped = true;
    }
    return section;
}

// Writes `number` (already scaled and rounded to the section's decimals) through the section.
// Positions count down from the number's first integer digit: 1 is the units, 0 the first
// decimal, -1 the second. Integer digits beyond the placeholders all go at the first one.
std::string WriteSection(const CustomSection& section, const Decimal& number, bool minus)
{
    const int zerosBefore = section.firstZero < section.decimalPos ? section.decimalPos - section.firstZero : 0;
    const int zerosAfter = section.lastZero > section.decimalPos ? section.decimalPos - section.lastZero : 0;
    int position = std::max(number.exponent, section.decimalPos);
    int extra = number.exponent - section.decimalPos; // > 0: digits without a placeholder
    size_t next = 0;
    auto nextDigit = [&]() -> char { return next < number.digits.size() ? number.digits[next++] : '\0'; };
    std::string text = minus ? "-" : "";
    auto writeDigit = [&](char digit) {
        text.push_back(digit);
        if (section.grouped && position > 1 && (position - 1) % 3 == 0)
            text.push_back(',');
    };
    bool pointWritten = false;
    const std::string_view format = section.text;
    for (size_t i = 0; i < format.size();)
    {
        const char c = format[i];
        if (extra > 0 && (c == '#' || c == '0' || c == '.'))
            for (; extra > 0; --extra, --position)
            {
                const char digit = nextDigit();
                writeDigit(digit != '\0' ? digit : '0');
            }
        if (c == '#' || c == '0')
        {
            char digit = '\0';
            if (extra < 0)
            {
                ++extra;
                digit = position <= zerosBefore ? '0' : '\0';
            }
            else
            {
                digit = nextDigit();
                if (digit == '\0' && position > zerosAfter)
                    digit = '0';
            }
            if (digit != '\0')
                writeDigit(digit);
            --position;
            ++i;
        }
        else if (c == '.')
        {
            const bool decimalsFollow = section.decimalPos < section.digitCount && next < number.digits.size();
            if (position == 0 && !pointWritten && (zerosAfter < 0 || decimalsFollow))
            {
                text.push_back('.');
                pointWritten = true;
            }
            ++i;
        }
        else if (c == ',')
            ++i;
        else if (c == '\\')
        {
            if (i + 1 < format.size())
                text.push_back(format[i + 1]);
            i += 2;
        }
        else if (c == '\'' || c == '"')
        {
            const size_t close = format.find(c, i + 1);
            const size_t end = close == std::string_view::npos ? format.size() : close;
            text.append(format.substr(i + 1, end - i - 1));
            i = end + 1;
        }
        else
        {
            text.push_back(c); // '%', the per-mille sign's bytes and any other literal
            ++i;
        }
    }
    return text;
}

// Up to three sections: positive (and zero), negative, zero. A negative number formatted by
// its own section gets no minus sign; a number that rounds to zero takes the zero section. An
// empty or missing section falls back to the first.
std::string Custom(const Decimal& number, std::string_view format)
{
    std::array<std::string_view, 3> sections{};
    int count = 0;
    size_t start = 0;
    for (size_t i = 0; i < format.size() && count < 2;)
    {
        if (SkipLiteral(format, i))
            continue;
        if (format[i] == ';')
        {
            sections[count++] = format.substr(start, i - start);
            start = i + 1;
        }
        ++i;
    }
    std::string_view rest = format.substr(std::min(start, format.size()));
    if (count == 2)
    {
        // Text after a third ';' is ignored.
        for (size_t i = 0; i < rest.size();)
        {
            if (SkipLiteral(rest, i))
                continue;
            if (rest[i] == ';')
            {
                rest = rest.substr(0, i);
                break;
            }
            ++i;
        }
    }
    sections[count++] = rest;
    auto pick = [&](int wanted) { return wanted < count && !sections[wanted].empty() ? wanted : 0; };

    int chosen = pick(number.digits.empty() ? 2 : number.negative ? 1 : 0);
    for (;;)
    {
        const CustomSection section = AnalyzeSection(sections[chosen]);
        Decimal rounded = number;
        if (!rounded.digits.empty())
        {
            rounded.exponent += section.scale;
            RoundDigits(rounded, rounded.exponent + section.digitCount - section.decimalPos);
        }
        if (rounded.digits.empty() && pick(2) != chosen)
        {
            chosen = pick(2);
            continue;
        }
        return WriteSection(section, rounded, chosen == 0 && rounded.negative && !rounded.digits.empty());
    }
}

std::string Hexadecimal(uint64_t bits, int byteSize, const StandardFormat& format)
{
    if (byteSize < 8)
        bits &= (uint64_t{1} << (byteSize * 8)) - 1;
    char text[32];
    std::snprintf(text, sizeof(text), format.lower ? "%llx" : "%llX", static_cast<unsigned long long>(bits));
    std::string hex = text;
    while (static_cast<int>(hex.size()) < format.precision)
        hex.insert(hex.begin(), '0');
    return hex;
}

std::string Integer(uint64_t magnitude, bool negative, uint64_t bits, int byteSize, std::string_view formatText)
{
    if (IsCustomFormat(formatText))
        return Custom(ToDecimal(magnitude, negative), formatText);
    const StandardFormat format = ParseFormat(formatText);
    if (format.kind == 'X')
        return Hexadecimal(bits, byteSize, format);
    if (format.kind == 'G' || format.kind == 'D')
    {
        std::string digits = std::to_string(magnitude);
        while (format.kind == 'D' && static_cast<int>(digits.size()) < format.precision)
            digits.insert(digits.begin(), '0');
        return (negative ? "-" : "") + digits;
    }
    return FormatDecimal(ToDecimal(magnitude, negative), format, 19);
}
} // namespace

std::string FormatSigned(int64_t value, std::string_view format, int byteSize)
{
    const uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return Integer(magnitude, value < 0, static_cast<uint64_t>(value), byteSize, format);
}

std::string FormatUnsigned(uint64_t value, std::string_view format, int byteSize)
{
    return Integer(value, false, value, byteSize, format);
}

std::string FormatReal(double value, std::string_view formatText, bool single)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    const int significant = single ? 7 : 15;
    if (IsCustomFormat(formatText))
        return Custom(ToDecimal(value, significant), formatText);
    StandardFormat format = ParseFormat(formatText);
    if (format.kind == 'D' || format.kind == 'X')
        format = StandardFormat{'G', false, -1}; // integer-only formats do not apply
    return FormatDecimal(ToDecimal(value, significant), format, significant);
}

namespace
{
EnumNameFormatter s_EnumNameFormatter = nullptr;

// The formats under which an enum writes its names ("G", "F" or none) rather than its number.
bool IsEnumNameFormat(std::string_view format)
{
    return format.empty() || format == "G" || format == "g" || format == "F" || format == "f";
}
} // namespace

void SetEnumNameFormatter(EnumNameFormatter formatter)
{
    s_EnumNameFormatter = formatter;
}

bool FormatBoxedPrimitive(const Object* object, std::string_view format, std::string& text)
{
    if (object == nullptr || object->klass == nullptr || !object->klass->valueType)
        return false;
    const ClassInfo* klass = object->klass;
    if (klass->isEnum && s_EnumNameFormatter != nullptr && IsEnumNameFormat(format) &&
        s_EnumNameFormatter(object, format == "F" || format == "f", text))
        return true;
    // An enum's hexadecimal text always has the digits of its whole underlying type.
    std::string enumHex;
    if (klass->isEnum && (format == "X" || format == "x") && klass->element != nullptr)
    {
        enumHex = std::string(format) + std::to_string(2 * (klass->instanceSize - static_cast<int32_t>(sizeof(Object))));
        format = enumHex;
    }
    const TypeRecord* type = klass->isEnum ? klass->element : klass->type;
    const char* value = reinterpret_cast<const char*>(object) + sizeof(Object);
    auto read = [value](auto sample) {
        decltype(sample) result;
        std::memcpy(&result, value, sizeof(result));
        return result;
    };
    switch (type != nullptr ? type->code : TypeCode::End)
    {
    case TypeCode::Boolean: text = read(uint8_t{}) != 0 ? "True" : "False"; return true;
    case TypeCode::Char:
    {
        const char16_t unit = read(char16_t{});
        if (unit < 0x80)
            text.assign(1, static_cast<char>(unit));
        else if (unit < 0x800)
            text = {static_cast<char>(0xC0 | (unit >> 6)), static_cast<char>(0x80 | (unit & 0x3F))};
        else
            text = {static_cast<char>(0xE0 | (unit >> 12)), static_cast<char>(0x80 | ((unit >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (unit & 0x3F))};
        return true;
    }
    case TypeCode::I1: text = FormatSigned(read(int8_t{}), format, 1); return true;
    case TypeCode::U1: text = FormatUnsigned(read(uint8_t{}), format, 1); return true;
    case TypeCode::I2: text = FormatSigned(read(int16_t{}), format, 2); return true;
    case TypeCode::U2: text = FormatUnsigned(read(uint16_t{}), format, 2); return true;
    case TypeCode::I4: text = FormatSigned(read(int32_t{}), format, 4); return true;
    case TypeCode::U4: text = FormatUnsigned(read(uint32_t{}), format, 4); return true;
    case TypeCode::I8: text = FormatSigned(read(int64_t{}), format, 8); return true;
    case TypeCode::U8: text = FormatUnsigned(read(uint64_t{}), format, 8); return true;
    case TypeCode::R4: text = FormatReal(read(float{}), format, true); return true;
    case TypeCode::R8: text = FormatReal(read(double{}), format, false); return true;
    default: return false;
    }
}
} // namespace lintra
