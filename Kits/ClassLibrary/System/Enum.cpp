#include "Kits/ClassLibrary/System/Enum.h"

#include "Kits/ClassLibrary/System/Number.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraMetadata.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

namespace System::EnumMembers
{
namespace
{
struct EnumNames
{
    std::vector<EnumName> names; // declaration order
    bool flags = false;
};

std::mutex& NamesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::unordered_map<const lintra::ClassInfo*, EnumNames>& NamesTable()
{
    static std::unordered_map<const lintra::ClassInfo*, EnumNames> table;
    return table;
}

EnumNames NamesOf(const lintra::ClassInfo* enumClass)
{
    std::lock_guard<std::mutex> lock(NamesMutex());
    const auto found = NamesTable().find(enumClass);
    return found != NamesTable().end() ? found->second : EnumNames{};
}

lintra::TypeCode UnderlyingCode(const lintra::ClassInfo* enumClass)
{
    return enumClass->element != nullptr ? enumClass->element->code : lintra::TypeCode::I4;
}

bool IsUnsigned(lintra::TypeCode code)
{
    return code == lintra::TypeCode::U1 || code == lintra::TypeCode::U2 || code == lintra::TypeCode::U4 ||
           code == lintra::TypeCode::U8 || code == lintra::TypeCode::Char || code == lintra::TypeCode::Boolean;
}

// The range of the underlying type; unsigned 64-bit values travel as their bits.
void UnderlyingRange(lintra::TypeCode code, int64_t& minimum, int64_t& maximum)
{
    switch (code)
    {
    case lintra::TypeCode::I1: minimum = INT8_MIN, maximum = INT8_MAX; return;
    case lintra::TypeCode::U1: minimum = 0, maximum = UINT8_MAX; return;
    case lintra::TypeCode::I2: minimum = INT16_MIN, maximum = INT16_MAX; return;
    case lintra::TypeCode::U2: minimum = 0, maximum = UINT16_MAX; return;
    case lintra::TypeCode::U4: minimum = 0, maximum = UINT32_MAX; return;
    case lintra::TypeCode::I8: minimum = INT64_MIN, maximum = INT64_MAX; return;
    case lintra::TypeCode::U8: minimum = 0, maximum = INT64_MAX; return;
    default: minimum = INT32_MIN, maximum = INT32_MAX; return;
    }
}

std::string NumberText(const lintra::ClassInfo* enumClass, int64_t value)
{
    return IsUnsigned(UnderlyingCode(enumClass)) ? std::to_string(static_cast<uint64_t>(value)) : std::to_string(value);
}

bool IsWhiteSpace(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::u16string_view Trimmed(std::u16string_view text)
{
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

char16_t Folded(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

bool SameName(std::u16string_view text, const char* name, bool ignoreCase)
{
    const std::u16string_view wanted = StringMembers::View(StringMembers::FromUTF8(name));
    if (text.size() != wanted.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (ignoreCase ? Folded(text[i]) != Folded(wanted[i]) : text[i] != wanted[i])
            return false;
    return true;
}

enum class EnumParse
{
    Parsed,
    Empty,
    NotFound,
    Overflow,
};

EnumParse ParseText(const lintra::ClassInfo* enumClass, std::u16string_view text, bool ignoreCase, int64_t& result)
{
    result = 0;
    text = Trimmed(text);
    if (text.empty())
        return EnumParse::Empty;
    if ((text.front() >= u'0' && text.front() <= u'9') || text.front() == u'-' || text.front() == u'+')
    {
        int64_t minimum, maximum;
        UnderlyingRange(UnderlyingCode(enumClass), minimum, maximum);
        switch (ParseInt64Text(text, minimum, maximum, result))
        {
        case NumberParse::Parsed: return EnumParse::Parsed;
        case NumberParse::OutOfRange: return EnumParse::Overflow;
        case NumberParse::Malformed: break; // may still be a name such as "-Foo"
        }
        result = 0;
    }
    const EnumNames names = NamesOf(enumClass);
    size_t start = 0;
    while (start <= text.size())
    {
        size_t comma = text.find(u',', start);
        if (comma == std::u16string_view::npos)
            comma = text.size();
        const std::u16string_view piece = Trimmed(text.substr(start, comma - start));
        const auto match = std::find_if(names.names.begin(), names.names.end(),
                                        [&](const EnumName& name) { return SameName(piece, name.name, ignoreCase); });
        if (piece.empty() || match == names.names.end())
            return EnumParse::NotFound;
        result |= match->value;
        start = comma + 1;
    }
    return EnumParse::Parsed;
}
} // namespace

void DefineNames(lintra::ClassInfo* enumClass, std::vector<EnumName> names, bool flags)
{
    std::lock_guard<std::mutex> lock(NamesMutex());
    NamesTable()[enumClass] = EnumNames{std::move(names), flags};
}

namespace
{
// The text of a value with the enum's names: its name, or for flags the names of a combination,
// or its number when the names do not cover it.
std::string NameText(const lintra::ClassInfo* enumClass, const EnumNames& names, int64_t value, bool flags)
{
    for (const EnumName& name : names.names)
        if (name.value == value)
            return name.name;
    if (!flags || value == 0)
        return NumberText(enumClass, value);
    // The largest values first, each taking its bits once; bits no name covers leave the number.
    std::vector<EnumName> byValue = names.names;
    std::stable_sort(byValue.begin(), byValue.end(), [](const EnumName& a, const EnumName& b) {
        return static_cast<uint64_t>(a.value) > static_cast<uint64_t>(b.value);
    });
    uint64_t left = static_cast<uint64_t>(value);
    std::vector<const char*> taken;
    for (const EnumName& name : byValue)
    {
        const uint64_t bits = static_cast<uint64_t>(name.value);
        if (bits != 0 && (left & bits) == bits)
        {
            left &= ~bits;
            taken.insert(taken.begin(), name.name);
        }
    }
    if (left != 0)
        return NumberText(enumClass, value);
    std::string text;
    for (const char* name : taken)
        text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

// A boxed enum's value, sign- or zero-extended from its underlying type.
int64_t BoxedValue(const Object* boxed)
{
    const char* bytes = reinterpret_cast<const char*>(boxed) + sizeof(Object);
    auto read = [bytes](auto sample) {
        decltype(sample) value;
        std::memcpy(&value, bytes, sizeof(value));
        return static_cast<int64_t>(value);
    };
    switch (UnderlyingCode(boxed->klass))
    {
    case lintra::TypeCode::I1: return read(int8_t{});
    case lintra::TypeCode::U1: return read(uint8_t{});
    case lintra::TypeCode::I2: return read(int16_t{});
    case lintra::TypeCode::U2: return read(uint16_t{});
    case lintra::TypeCode::U4: return read(uint32_t{});
    case lintra::TypeCode::I8:
    case lintra::TypeCode::U8: return read(int64_t{});
    default: return read(int32_t{});
    }
}
} // namespace

String* ToString(lintra::ClassInfo* enumClass, int64_t value)
{
    const EnumNames names = NamesOf(enumClass);
    return StringMembers::FromUTF8(NameText(enumClass, names, value, names.flags));
}

bool FormatBoxedName(const Object* boxedEnum, bool asFlags, std::string& text)
{
    const EnumNames names = NamesOf(boxedEnum->klass);
    if (names.names.empty())
        return false;
    text = NameText(boxedEnum->klass, names, BoxedValue(boxedEnum), names.flags || asFlags);
    return true;
}

bool TryParseValue(lintra::ClassInfo* enumClass, String* value, bool ignoreCase, int64_t& result)
{
    result = 0;
    return value != nullptr && ParseText(enumClass, StringMembers::View(value), ignoreCase, result) == EnumParse::Parsed;
}

int64_t ParseValue(lintra::ClassInfo* enumClass, String* value, bool ignoreCase)
{
    if (value == nullptr)
        RaiseArgumentNull("value");
    int64_t result = 0;
    switch (ParseText(enumClass, StringMembers::View(value), ignoreCase, result))
    {
    case EnumParse::Parsed: return result;
    case EnumParse::Empty: lintra::RaiseNew<ArgumentException>("Must specify valid information for parsing in the string.");
    case EnumParse::Overflow:
    {
        const lintra::ClassInfo* underlying = enumClass->element != nullptr ? enumClass->element->klass : nullptr;
        const std::string name = underlying != nullptr && underlying->name != nullptr ? underlying->name : "Int32";
        const std::string message = "Value was either too large or too small for " +
                                    std::string(name == "Int16" || name == "Int32" || name == "Int64" ? "an " : "a ") + name + ".";
        lintra::RaiseNew<OverflowException>(message.c_str());
    }
    case EnumParse::NotFound: break;
    }
    const std::string message = "Requested value '" + StringMembers::ToUTF8(value) + "' was not found.";
    lintra::RaiseNew<ArgumentException>(message.c_str());
}

Object* Parse(Type* enumType, String* value, bool ignoreCase)
{
    if (enumType == nullptr)
        RaiseArgumentNull("enumType");
    lintra::ClassInfo* enumClass = lintra::ClassFromTypeObject(enumType);
    if (enumClass == nullptr || !enumClass->isEnum)
        lintra::RaiseNew<ArgumentException>("Type provided must be an Enum.\nParameter name: enumType");
    const int64_t parsed = ParseValue(enumClass, value, ignoreCase);
    return lintra::Box(enumClass, &parsed, static_cast<size_t>(enumClass->instanceSize) - sizeof(Object));
}
} // namespace System::EnumMembers
