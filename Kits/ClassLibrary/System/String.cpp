#include "Kits/ClassLibrary/System/String.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraNumberFormat.h"
#include "Runtime/Foundation/Utilities/UnicodeConversion.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace System
{
static const lintra::ClassDefinition& s_StringSplitOptions = lintra::DefineValueType<StringSplitOptions>(
    lintra::kCorlibName, "System", "StringSplitOptions", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
} // namespace System

namespace System::StringMembers
{
namespace
{
String* FromUnits(std::u16string_view units)
{
    return lintra::NewString(units.data(), static_cast<int32_t>(units.size()));
}

bool IsWhiteSpace(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

[[noreturn]] void RaiseBadFormat()
{
    lintra::RaiseNew<FormatException>("Input string was not in a correct format.");
}

std::u16string WidenUTF8(std::string_view text)
{
    String* converted = lintra::NewStringUTF8(text.data(), text.size());
    return std::u16string(View(converted));
}

std::u16string FormatArgument(Object* argument, std::u16string_view format)
{
    if (argument == nullptr)
        return {};
    std::string text;
    if (lintra::FormatBoxedPrimitive(argument, ToUTF8(FromUnits(format)), text))
        return WidenUTF8(text);
    return std::u16string(View(argument->ToString()));
}
} // namespace

String* Empty()
{
    return lintra::NewString(nullptr, 0);
}

String* FromUTF8(std::string_view text)
{
    return lintra::NewStringUTF8(text.data(), text.size());
}

std::string ToUTF8(const String* text)
{
    if (text == nullptr)
        return {};
    std::vector<char> bytes(static_cast<size_t>(text->length) * 3 + 1);
    return std::string(bytes.data(), ConvertUTF16ToUTF8(text->Chars(), text->length, bytes.data()));
}

std::u16string_view View(const String* text)
{
    return text != nullptr ? std::u16string_view(text->Chars(), static_cast<size_t>(text->length))
                           : std::u16string_view();
}

bool IsNullOrEmpty(const String* text)
{
    return text == nullptr || text->length == 0;
}

bool Equals(const String* a, const String* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    return View(a) == View(b);
}

String* Concat(String* a, String* b)
{
    return FromUnits(std::u16string(View(a)) + std::u16string(View(b)));
}

String* Concat(String* a, String* b, String* c)
{
    return FromUnits(std::u16string(View(a)) + std::u16string(View(b)) + std::u16string(View(c)));
}

String* Concat(String* a, String* b, String* c, String* d)
{
    return FromUnits(std::u16string(View(a)) + std::u16string(View(b)) + std::u16string(View(c)) + std::u16string(View(d)));
}

namespace
{
std::u16string TextOf(Object* value)
{
    return value != nullptr ? std::u16string(View(value->ToString())) : std::u16string();
}
} // namespace

String* Concat(Object* a, Object* b)
{
    return FromUnits(TextOf(a) + TextOf(b));
}

String* Concat(Object* a, Object* b, Object* c)
{
    return FromUnits(TextOf(a) + TextOf(b) + TextOf(c));
}

String* Concat(lintra::ArrayOf<String*>* values)
{
    if (values == nullptr)
        RaiseArgumentNull("values");
    std::u16string joined;
    for (int32_t i = 0; i < values->Length(); ++i)
        joined += View(values->Elements()[i]);
    return FromUnits(joined);
}

String* Concat(lintra::ArrayOf<Object*>* values)
{
    if (values == nullptr)
        RaiseArgumentNull("args");
    std::u16string joined;
    for (int32_t i = 0; i < values->Length(); ++i)
        joined += TextOf(values->Elements()[i]);
    return FromUnits(joined);
}

bool StartsWith(String* self, String* value)
{
    if (value == nullptr)
        RaiseArgumentNull("value");
    return View(lintra::NotNull(self)).starts_with(View(value));
}

bool EndsWith(String* self, String* value)
{
    if (value == nullptr)
        RaiseArgumentNull("value");
    return View(lintra::NotNull(self)).ends_with(View(value));
}

bool Contains(String* self, String* value)
{
    return IndexOf(self, value) >= 0;
}

int32_t IndexOf(String* self, String* value)
{
    if (value == nullptr)
        RaiseArgumentNull("value");
    const size_t at = View(lintra::NotNull(self)).find(View(value));
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

int32_t LastIndexOf(String* self, String* value)
{
    if (value == nullptr)
        RaiseArgumentNull("value");
    const size_t at = View(lintra::NotNull(self)).rfind(View(value));
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

String* Substring(String* self, int32_t start)
{
    return Substring(self, start, lintra::NotNull(self)->length - start);
}

String* Substring(String* self, int32_t start, int32_t length)
{
    lintra::NotNull(self);
    if (start < 0 || start > self->length)
        RaiseArgumentOutOfRange("startIndex", "startIndex cannot be larger than length of string.");
    if (length < 0 || start + length > self->length)
        RaiseArgumentOutOfRange("length", "Index and length must refer to a location within the string.");
    return FromUnits(View(self).substr(static_cast<size_t>(start), static_cast<size_t>(length)));
}

namespace
{
enum TrimSides
{
    kTrimStart = 1,
    kTrimEnd = 2,
};

String* TrimWith(String* self, lintra::ArrayOf<char16_t>* trimChars, int sides)
{
    std::u16string_view text = View(lintra::NotNull(self));
    const bool whiteSpace = trimChars == nullptr || trimChars->Length() == 0;
    auto trimmed = [&](char16_t c) {
        if (whiteSpace)
            return IsWhiteSpace(c);
        const char16_t* chars = trimChars->Elements();
        return std::find(chars, chars + trimChars->Length(), c) != chars + trimChars->Length();
    };
    if ((sides & kTrimStart) != 0)
        while (!text.empty() && trimmed(text.front()))
            text.remove_prefix(1);
    if ((sides & kTrimEnd) != 0)
        while (!text.empty() && trimmed(text.back()))
            text.remove_suffix(1);
    return static_cast<int32_t>(text.size()) == self->length ? self : FromUnits(text);
}

lintra::ArrayOf<String*>* ToStringArray(String* whole, const std::vector<std::u16string_view>& parts)
{
    auto* array = lintra::NewArrayOf<String*>(lintra::ClassOf<String*>(), static_cast<intptr_t>(parts.size()));
    for (size_t i = 0; i < parts.size(); ++i)
        array->Elements()[i] = parts[i].size() == static_cast<size_t>(whole->length) ? whole : FromUnits(parts[i]);
    return array;
}

// Splits at the separator `match` finds at a position (its length, or 0 for none).
template <class Match>
lintra::ArrayOf<String*>* SplitWith(String* self, StringSplitOptions options, Match&& match)
{
    const std::u16string_view text = View(lintra::NotNull(self));
    const bool removeEmpty = options == StringSplitOptions::RemoveEmptyEntries;
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i < text.size();)
    {
        const size_t length = match(text, i);
        if (length == 0)
        {
            ++i;
            continue;
        }
        if (!removeEmpty || i > start)
            parts.push_back(text.substr(start, i - start));
        i += length;
        start = i;
    }
    if (!removeEmpty || start < text.size())
        parts.push_back(text.substr(start));
    return ToStringArray(self, parts);
}

template <class Map>
String* MapUnits(String* self, Map&& map)
{
    std::u16string units(View(lintra::NotNull(self)));
    bool changed = false;
    for (char16_t& unit : units)
    {
        // Surrogate halves are not letters of their own; they stay as they are.
        if (unit >= 0xD800 && unit <= 0xDFFF)
            continue;
        const char16_t mapped = static_cast<char16_t>(map(static_cast<UChar32>(unit)));
        changed |= mapped != unit;
        unit = mapped;
    }
    return changed ? FromUnits(units) : self;
}

void CheckStartIndex(const String* self, int32_t startIndex)
{
    if (startIndex < 0 || startIndex > self->length)
        RaiseArgumentOutOfRange("startIndex", "Index was out of range. Must be non-negative and less than the size of the collection.");
}

String* Pad(String* self, int32_t totalWidth, char16_t paddingChar, bool left)
{
    lintra::NotNull(self);
    if (totalWidth < 0)
        RaiseArgumentOutOfRange("totalWidth", "Non-negative number required.");
    if (totalWidth <= self->length)
        return self;
    const std::u16string padding(static_cast<size_t>(totalWidth - self->length), paddingChar);
    return FromUnits(left ? padding + std::u16string(View(self)) : std::u16string(View(self)) + padding);
}

struct CollatorCloser
{
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

// The root collation (the invariant order); one per thread, as a collator is not shared.
UCollator* InvariantCollator()
{
    thread_local std::unique_ptr<UCollator, CollatorCloser> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* opened = ucol_open("", &status);
        return std::unique_ptr<UCollator, CollatorCloser>(U_SUCCESS(status) ? opened : nullptr);
    }();
    return collator.get();
}
} // namespace

String* Trim(String* self)
{
    return TrimWith(self, nullptr, kTrimStart | kTrimEnd);
}

String* Trim(String* self, lintra::ArrayOf<char16_t>* trimChars)
{
    return TrimWith(self, trimChars, kTrimStart | kTrimEnd);
}

String* TrimStart(String* self, lintra::ArrayOf<char16_t>* trimChars)
{
    return TrimWith(self, trimChars, kTrimStart);
}

String* TrimEnd(String* self, lintra::ArrayOf<char16_t>* trimChars)
{
    return TrimWith(self, trimChars, kTrimEnd);
}

lintra::ArrayOf<String*>* Split(String* self, lintra::ArrayOf<char16_t>* separators, StringSplitOptions options)
{
    const bool whiteSpace = separators == nullptr || separators->Length() == 0;
    return SplitWith(self, options, [&](std::u16string_view text, size_t i) -> size_t {
        if (whiteSpace)
            return IsWhiteSpace(text[i]) ? 1 : 0;
        const char16_t* chars = separators->Elements();
        return std::find(chars, chars + separators->Length(), text[i]) != chars + separators->Length() ? 1 : 0;
    });
}

lintra::ArrayOf<String*>* Split(String* self, lintra::ArrayOf<String*>* separators, StringSplitOptions options)
{
    const bool whiteSpace = separators == nullptr || separators->Length() == 0;
    return SplitWith(self, options, [&](std::u16string_view text, size_t i) -> size_t {
        if (whiteSpace)
            return IsWhiteSpace(text[i]) ? 1 : 0;
        for (int32_t s = 0; s < separators->Length(); ++s)
        {
            const std::u16string_view separator = View(separators->Elements()[s]);
            if (!separator.empty() && text.substr(i).starts_with(separator))
                return separator.size();
        }
        return 0;
    });
}

String* Join(String* separator, lintra::ArrayOf<String*>* value)
{
    if (value == nullptr)
        RaiseArgumentNull("value");
    return Join(separator, value, 0, value->Length());
}

String* Join(String* separator, lintra::ArrayOf<String*>* value, int32_t startIndex, int32_t count)
{
    if (value == nullptr)
        RaiseArgumentNull("value");
    if (startIndex < 0)
        RaiseArgumentOutOfRange("startIndex", "StartIndex cannot be less than zero.");
    if (count < 0)
        RaiseArgumentOutOfRange("count", "Count cannot be less than zero.");
    if (startIndex > value->Length() - count)
        RaiseArgumentOutOfRange("startIndex", "Index and count must refer to a location within the buffer.");
    std::u16string joined;
    for (int32_t i = 0; i < count; ++i)
    {
        if (i > 0)
            joined += View(separator);
        joined += View(value->Elements()[startIndex + i]);
    }
    return FromUnits(joined);
}

String* Join(String* separator, lintra::List<String*>* values)
{
    if (values == nullptr)
        RaiseArgumentNull("values");
    std::u16string joined;
    for (int32_t i = 0; i < values->_size; ++i)
    {
        if (i > 0)
            joined += View(separator);
        joined += View(values->_items->Elements()[i]);
    }
    return FromUnits(joined);
}

String* ToLowerInvariant(String* self)
{
    return MapUnits(self, [](UChar32 c) { return u_tolower(c); });
}

String* ToUpperInvariant(String* self)
{
    return MapUnits(self, [](UChar32 c) { return u_toupper(c); });
}

String* ToLower(String* self)
{
    return ToLowerInvariant(self);
}

String* ToUpper(String* self)
{
    return ToUpperInvariant(self);
}

String* Replace(String* self, char16_t oldChar, char16_t newChar)
{
    return MapUnits(self, [&](UChar32 c) { return c == oldChar ? static_cast<UChar32>(newChar) : c; });
}

int32_t IndexOf(String* self, char16_t value)
{
    return IndexOf(self, value, 0);
}

int32_t IndexOf(String* self, char16_t value, int32_t startIndex)
{
    CheckStartIndex(lintra::NotNull(self), startIndex);
    const size_t at = View(self).find(value, static_cast<size_t>(startIndex));
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

int32_t IndexOf(String* self, String* value, int32_t startIndex)
{
    if (value == nullptr)
        RaiseArgumentNull("value");
    CheckStartIndex(lintra::NotNull(self), startIndex);
    const size_t at = View(self).find(View(value), static_cast<size_t>(startIndex));
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

int32_t LastIndexOf(String* self, char16_t value)
{
    const size_t at = View(lintra::NotNull(self)).rfind(value);
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

String* PadLeft(String* self, int32_t totalWidth, char16_t paddingChar)
{
    return Pad(self, totalWidth, paddingChar, true);
}

String* PadRight(String* self, int32_t totalWidth, char16_t paddingChar)
{
    return Pad(self, totalWidth, paddingChar, false);
}

int32_t Compare(String* a, String* b)
{
    if (a == b)
        return 0;
    if (a == nullptr)
        return -1;
    if (b == nullptr)
        return 1;
    UCollator* collator = InvariantCollator();
    if (collator == nullptr)
        return CompareOrdinal(a, b);
    switch (ucol_strcoll(collator, a->Chars(), a->length, b->Chars(), b->length))
    {
    case UCOL_LESS: return -1;
    case UCOL_GREATER: return 1;
    default: return 0;
    }
}

int32_t CompareOrdinal(String* a, String* b)
{
    if (a == b)
        return 0;
    if (a == nullptr)
        return -1;
    if (b == nullptr)
        return 1;
    const int order = View(a).compare(View(b));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

String* Replace(String* self, String* oldValue, String* newValue)
{
    lintra::NotNull(self);
    if (oldValue == nullptr)
        RaiseArgumentNull("oldValue");
    if (oldValue->length == 0)
        lintra::RaiseNew<ArgumentException>("oldValue is the empty string.");
    const std::u16string_view text = View(self);
    const std::u16string_view from = View(oldValue);
    std::u16string result;
    size_t position = 0;
    for (size_t found; (found = text.find(from, position)) != std::u16string_view::npos; position = found + from.size())
        result.append(text.substr(position, found - position)).append(View(newValue));
    result.append(text.substr(position));
    return FromUnits(result);
}

lintra::ArrayOf<String*>* Split(String* self, char16_t separator)
{
    const std::u16string_view text = View(lintra::NotNull(self));
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == separator)
        {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    auto* array = lintra::NewArrayOf<String*>(lintra::ClassOf<String*>(), static_cast<intptr_t>(parts.size()));
    for (size_t i = 0; i < parts.size(); ++i)
        array->Elements()[i] = FromUnits(parts[i]);
    return array;
}

String* Format(String* format, lintra::ArrayOf<Object*>* arguments)
{
    if (format == nullptr)
        RaiseArgumentNull("format");
    if (arguments == nullptr)
        RaiseArgumentNull("args");
    const std::u16string_view text = View(format);
    std::u16string result;
    size_t i = 0;
    auto digits = [&](int32_t& value) {
        const size_t first = i;
        value = 0;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && i - first < 7)
            value = value * 10 + (text[i++] - u'0');
        return i > first;
    };
    auto skipSpaces = [&] {
        while (i < text.size() && text[i] == u' ')
            ++i;
    };
    while (i < text.size())
    {
        const char16_t c = text[i++];
        if (c == u'}')
        {
            if (i < text.size() && text[i] == u'}')
                ++i;
            else
                RaiseBadFormat();
            result.push_back(u'}');
            continue;
        }
        if (c != u'{')
        {
            result.push_back(c);
            continue;
        }
        if (i < text.size() && text[i] == u'{')
        {
            result.push_back(u'{');
            ++i;
            continue;
        }
        int32_t index = 0;
        if (!digits(index))
            RaiseBadFormat();
        skipSpaces();
        int32_t alignment = 0;
        bool leftAlign = false;
        if (i < text.size() && text[i] == u',')
        {
            ++i;
            skipSpaces();
            if (i < text.size() && text[i] == u'-')
            {
                leftAlign = true;
                ++i;
            }
            if (!digits(alignment))
                RaiseBadFormat();
            skipSpaces();
        }
        std::u16string itemFormat;
        if (i < text.size() && text[i] == u':')
        {
            ++i;
            while (i < text.size() && text[i] != u'}')
            {
                if (text[i] == u'{')
                    RaiseBadFormat();
                itemFormat.push_back(text[i++]);
            }
        }
        if (i >= text.size() || text[i] != u'}')
            RaiseBadFormat();
        ++i;
        if (index >= arguments->Length())
            lintra::RaiseNew<FormatException>(
                "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        std::u16string item = FormatArgument(arguments->Elements()[index], itemFormat);
        const size_t width = static_cast<size_t>(alignment);
        if (item.size() < width)
            item = leftAlign ? item + std::u16string(width - item.size(), u' ')
                             : std::u16string(width - item.size(), u' ') + item;
        result += item;
    }
    return FromUnits(result);
}

namespace
{
template <class... Arguments>
String* FormatWith(String* format, Arguments*... arguments)
{
    auto* array = lintra::NewArrayOf<Object*>(lintra::ClassOf<Object*>(), sizeof...(Arguments));
    Object* values[] = {arguments...};
    for (size_t i = 0; i < sizeof...(Arguments); ++i)
        array->Elements()[i] = values[i];
    return Format(format, array);
}
} // namespace

String* Format(String* format, Object* argument0)
{
    return FormatWith(format, argument0);
}

String* Format(String* format, Object* argument0, Object* argument1)
{
    return FormatWith(format, argument0, argument1);
}

String* Format(String* format, Object* argument0, Object* argument1, Object* argument2)
{
    return FormatWith(format, argument0, argument1, argument2);
}

String* Format(String* format, Object* argument0, Object* argument1, Object* argument2, Object* argument3)
{
    return FormatWith(format, argument0, argument1, argument2, argument3);
}
} // namespace System::StringMembers
