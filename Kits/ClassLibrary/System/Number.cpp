#include "Kits/ClassLibrary/System/Number.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraNumberFormat.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace System
{
namespace
{
// The white space the number parsers skip (NumberStyles' leading and trailing white).
bool IsNumberWhite(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

std::u16string_view TrimNumberWhite(std::u16string_view text)
{
    while (!text.empty() && IsNumberWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsNumberWhite(text.back()))
        text.remove_suffix(1);
    return text;
}

// Decimal conversion in the "C" locale whatever the process locale says.
locale_t NumberLocale()
{
    static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

[[noreturn]] void RaiseMalformed()
{
    lintra::RaiseNew<FormatException>("Input string was not in a correct format.");
}

template <class N>
N Checked(NumberParse result, N value, const char* overflowMessage)
{
    if (result == NumberParse::Malformed)
        RaiseMalformed();
    if (result == NumberParse::OutOfRange)
        lintra::RaiseNew<OverflowException>(overflowMessage);
    return value;
}

String* FromText(const std::string& text)
{
    return lintra::NewStringUTF8(text.c_str(), text.size());
}
} // namespace

NumberParse ParseInt64Text(std::u16string_view text, int64_t minimum, int64_t maximum, int64_t& value)
{
    value = 0;
    text = TrimNumberWhite(text);
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+'))
    {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return NumberParse::Malformed;
    for (char16_t c : text)
        if (!IsDigit(c))
            return NumberParse::Malformed;
    // Accumulate towards the sign so that the most negative value fits.
    int64_t accumulated = 0;
    for (char16_t c : text)
    {
        const int digit = c - u'0';
        if (negative)
        {
            if (accumulated < (minimum + digit) / 10)
                return NumberParse::OutOfRange;
            accumulated = accumulated * 10 - digit;
            if (accumulated < minimum)
                return NumberParse::OutOfRange;
        }
        else
        {
            if (accumulated > (maximum - digit) / 10)
                return NumberParse::OutOfRange;
            accumulated = accumulated * 10 + digit;
        }
    }
    value = accumulated;
    return NumberParse::Parsed;
}

NumberParse ParseDoubleText(std::u16string_view text, bool single, double& value)
{
    value = 0;
    text = TrimNumberWhite(text);
    if (text == u"NaN")
    {
        value = std::nan("");
        return NumberParse::Parsed;
    }
    if (text == u"Infinity" || text == u"-Infinity")
    {
        value = text.front() == u'-' ? -HUGE_VAL : HUGE_VAL;
        return NumberParse::Parsed;
    }
    // Copy the number as the C library reads it: sign, digits without group separators, point,
    // exponent.
    std::string plain;
    size_t i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        plain += static_cast<char>(text[i++]);
    bool digits = false;
    for (; i < text.size(); ++i)
    {
        if (IsDigit(text[i]))
        {
            plain += static_cast<char>(text[i]);
            digits = true;
        }
        else if (text[i] != u',' || !digits)
            break;
    }
    if (i < text.size() && text[i] == u'.')
    {
        plain += '.';
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
        {
            plain += static_cast<char>(text[i]);
            digits = true;
        }
    }
    if (!digits)
        return NumberParse::Malformed;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E'))
    {
        size_t exponent = i + 1;
        std::string exponentText = "e";
        if (exponent < text.size() && (text[exponent] == u'-' || text[exponent] == u'+'))
            exponentText += static_cast<char>(text[exponent++]);
        if (exponent < text.size() && IsDigit(text[exponent]))
        {
            for (; exponent < text.size() && IsDigit(text[exponent]); ++exponent)
                exponentText += static_cast<char>(text[exponent]);
            plain += exponentText;
            i = exponent;
        }
    }
    if (i != text.size())
        return NumberParse::Malformed;
    errno = 0;
    const double parsed = strtod_l(plain.c_str(), nullptr, NumberLocale());
    if (std::isinf(parsed))
        return NumberParse::OutOfRange;
    if (single && std::isinf(static_cast<float>(parsed)))
        return NumberParse::OutOfRange;
    value = parsed;
    return NumberParse::Parsed;
}

namespace Int32Members
{
int32_t Parse(String* s)
{
    if (s == nullptr)
        RaiseArgumentNull("s");
    int64_t value;
    const NumberParse result = ParseInt64Text(StringMembers::View(s), INT32_MIN, INT32_MAX, value);
    return static_cast<int32_t>(Checked(result, value, "Value was either too large or too small for an Int32."));
}

bool TryParse(std::u16string_view s, int32_t& result)
{
    int64_t value;
    const bool parsed = ParseInt64Text(s, INT32_MIN, INT32_MAX, value) == NumberParse::Parsed;
    result = static_cast<int32_t>(value);
    return parsed;
}

bool TryParse(String* s, int32_t& result)
{
    result = 0;
    return s != nullptr && TryParse(StringMembers::View(s), result);
}

String* ToString(int32_t value)
{
    return FromText(lintra::FormatSigned(value, {}, 4));
}

String* ToString(int32_t value, String* format)
{
    return FromText(lintra::FormatSigned(value, StringMembers::ToUTF8(format), 4));
}
} // namespace Int32Members

namespace Int64Members
{
int64_t Parse(String* s)
{
    if (s == nullptr)
        RaiseArgumentNull("s");
    int64_t value;
    const NumberParse result = ParseInt64Text(StringMembers::View(s), INT64_MIN, INT64_MAX, value);
    return Checked(result, value, "Value was either too large or too small for an Int64.");
}

bool TryParse(String* s, int64_t& result)
{
    result = 0;
    return s != nullptr && ParseInt64Text(StringMembers::View(s), INT64_MIN, INT64_MAX, result) == NumberParse::Parsed;
}

String* ToString(int64_t value)
{
    return FromText(lintra::FormatSigned(value, {}, 8));
}

String* ToString(int64_t value, String* format)
{
    return FromText(lintra::FormatSigned(value, StringMembers::ToUTF8(format), 8));
}
} // namespace Int64Members

namespace SingleMembers
{
float Parse(String* s)
{
    if (s == nullptr)
        RaiseArgumentNull("s");
    double value;
    const NumberParse result = ParseDoubleText(StringMembers::View(s), true, value);
    return static_cast<float>(Checked(result, value, "Value was either too large or too small for a Single."));
}

bool TryParse(String* s, float& result)
{
    double value = 0;
    const bool parsed = s != nullptr && ParseDoubleText(StringMembers::View(s), true, value) == NumberParse::Parsed;
    result = parsed ? static_cast<float>(value) : 0.0f;
    return parsed;
}

String* ToString(float value)
{
    return FromText(lintra::FormatReal(value, {}, true));
}

String* ToString(float value, String* format)
{
    return FromText(lintra::FormatReal(value, StringMembers::ToUTF8(format), true));
}
} // namespace SingleMembers

namespace DoubleMembers
{
double Parse(String* s)
{
    if (s == nullptr)
        RaiseArgumentNull("s");
    double value;
    const NumberParse result = ParseDoubleText(StringMembers::View(s), false, value);
    return Checked(result, value, "Value was either too large or too small for a Double.");
}

bool TryParse(String* s, double& result)
{
    result = 0;
    return s != nullptr && ParseDoubleText(StringMembers::View(s), false, result) == NumberParse::Parsed;
}

String* ToString(double value)
{
    return FromText(lintra::FormatReal(value, {}, false));
}

String* ToString(double value, String* format)
{
    return FromText(lintra::FormatReal(value, StringMembers::ToUTF8(format), false));
}
} // namespace DoubleMembers

namespace BooleanMembers
{
bool TryParse(String* s, bool& result)
{
    result = false;
    if (s == nullptr)
        return false;
    std::u16string_view text = StringMembers::View(s);
    auto blank = [](char16_t c) { return c == 0 || c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0xA0 || c == 0x85; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    auto sameLetters = [&](std::u16string_view word) {
        if (text.size() != word.size())
            return false;
        for (size_t i = 0; i < word.size(); ++i)
        {
            const char16_t c = text[i] >= u'A' && text[i] <= u'Z' ? static_cast<char16_t>(text[i] + 32) : text[i];
            if (c != word[i])
                return false;
        }
        return true;
    };
    if (sameLetters(u"true"))
    {
        result = true;
        return true;
    }
    return sameLetters(u"false");
}

bool Parse(String* s)
{
    if (s == nullptr)
        RaiseArgumentNull("value");
    bool result;
    if (!TryParse(s, result))
        lintra::RaiseNew<FormatException>("String was not recognized as a valid Boolean.");
    return result;
}

String* ToString(bool value)
{
    return StringMembers::FromUTF8(value ? "True" : "False");
}
} // namespace BooleanMembers
} // namespace System
