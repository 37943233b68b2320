#include "Kits/ClassLibrary/System/String.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraNumberFormat.h"
#include "Runtime/Foundation/Utilities/UnicodeConversion.h"

#include <vector>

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
    if (a == nullptr || b == nullptr)
        return a == b;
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

String* Trim(String* self)
{
    std::u16string_view text = View(lintra::NotNull(self));
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return static_cast<int32_t>(text.size()) == self->length ? self : FromUnits(text);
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
} // namespace System::StringMembers
