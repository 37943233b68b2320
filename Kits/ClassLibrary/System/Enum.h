#pragma once

#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/Lintra/LintraCast.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// The members of System.Enum over the names an enum records next to its registration:
//
//   static const bool s_ModeNames = System::EnumMembers::DefineNames<Mode>({{"Dev", Mode::Dev}, ...});
//
// ToString gives the name of a value (the first declared when several share it), or its number
// when none has it; an enum declared with `flags` writes a combination as "A, B". A boxed enum's
// ToString and String.Format's "{0}", "{0:G}" and "{0:F}" give the same text ("F" as flags). Parse takes a
// name, a number, or names separated by "," (their values or-ed), with white space around each;
// empty text raises System.ArgumentException ("Must specify valid information for parsing in the
// string."), an unknown name System.ArgumentException ("Requested value 'x' was not found."), a
// number outside the underlying type System.OverflowException, null System.ArgumentNullException.
namespace System::EnumMembers
{
struct EnumName
{
    const char* name;
    int64_t value;
};

void DefineNames(lintra::ClassInfo* enumClass, std::vector<EnumName> names, bool flags);
String* ToString(lintra::ClassInfo* enumClass, int64_t value);
// A boxed enum's text under "G" or "F" for the runtime's formatter (Object.ToString, String.Format);
// false for an enum with no names recorded. RegisterClassLibrary installs it.
bool FormatBoxedName(const Object* boxedEnum, bool asFlags, std::string& text);
// Enum.Parse(Type, string[, ignoreCase]): the value boxed as the enum.
Object* Parse(Type* enumType, String* value, bool ignoreCase = false);
// The value as a 64-bit number (the enum's underlying type sign-extended or zero-extended).
int64_t ParseValue(lintra::ClassInfo* enumClass, String* value, bool ignoreCase);
bool TryParseValue(lintra::ClassInfo* enumClass, String* value, bool ignoreCase, int64_t& result);

template <class E>
bool DefineNames(std::initializer_list<std::pair<const char*, E>> names, bool flags = false)
{
    static_assert(std::is_enum_v<E>, "names belong to an enum");
    std::vector<EnumName> converted;
    for (const auto& [name, value] : names)
        converted.push_back({name, static_cast<int64_t>(value)});
    DefineNames(&lintra::ClassStorage<E>(), std::move(converted), flags);
    return true;
}

template <class E>
String* ToString(E value)
{
    return ToString(lintra::ClassOf<E>(), static_cast<int64_t>(value));
}

template <class E>
E Parse(String* value, bool ignoreCase = false)
{
    return static_cast<E>(ParseValue(lintra::ClassOf<E>(), value, ignoreCase));
}

template <class E>
bool TryParse(String* value, bool ignoreCase, E& result)
{
    int64_t parsed = 0;
    const bool ok = TryParseValue(lintra::ClassOf<E>(), value, ignoreCase, parsed);
    result = static_cast<E>(ok ? parsed : 0);
    return ok;
}

template <class E>
bool TryParse(String* value, E& result)
{
    return TryParse(value, false, result);
}
} // namespace System::EnumMembers
