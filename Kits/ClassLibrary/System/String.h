#pragma once

#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/Lintra/LintraList.h"

#include <string>
#include <string_view>

namespace System
{
// System.StringSplitOptions.
enum class StringSplitOptions : int32_t
{
    None = 0,
    RemoveEmptyEntries = 1,
};
} // namespace System

// The members of System.String. The string's C++ type belongs to the runtime, so they are free
// functions here; a null `self` raises System.NullReferenceException as an instance call would.
namespace System::StringMembers
{
String* Empty();
String* FromUTF8(std::string_view text);
std::string ToUTF8(const String* text);
std::u16string_view View(const String* text); // empty for null

bool IsNullOrEmpty(const String* text);
// Ordinal equality; two nulls are equal.
bool Equals(const String* a, const String* b);
// null counts as the empty string.
String* Concat(String* a, String* b);
String* Concat(String* a, String* b, String* c);
String* Concat(String* a, String* b, String* c, String* d);
// Concat(object, ...) as `"text" + number` compiles to: each argument's ToString() (a boxed number
// in its invariant text, an enum by name), null as "".
String* Concat(Object* a, Object* b);
String* Concat(Object* a, Object* b, Object* c);
String* Concat(lintra::ArrayOf<String*>* values);
String* Concat(lintra::ArrayOf<Object*>* values);

bool StartsWith(String* self, String* value); // ordinal
bool EndsWith(String* self, String* value);
bool Contains(String* self, String* value);
int32_t IndexOf(String* self, String* value);
int32_t LastIndexOf(String* self, String* value);
String* Substring(String* self, int32_t start);
String* Substring(String* self, int32_t start, int32_t length);
// White space as the class library defines it (Unicode spaces, tab, line breaks).
String* Trim(String* self);
// Every ordinal occurrence; an empty oldValue raises System.ArgumentException
// ("oldValue is the empty string."), a null one System.ArgumentNullException.
String* Replace(String* self, String* oldValue, String* newValue);
lintra::ArrayOf<String*>* Split(String* self, char16_t separator);
// Split(params char[]) and Split(char[], options): a null or empty separator list splits at white
// space; RemoveEmptyEntries drops the empty parts. A text with no separator gives itself.
lintra::ArrayOf<String*>* Split(String* self, lintra::ArrayOf<char16_t>* separators,
                                StringSplitOptions options = StringSplitOptions::None);
// Split(string[], options): at each position the first separator of the list that matches there
// is taken (empty and null separators never match); a null or empty list splits at white space.
lintra::ArrayOf<String*>* Split(String* self, lintra::ArrayOf<String*>* separators, StringSplitOptions options);

// Join(separator, value[, startIndex, count]): null elements and a null separator count as
// empty; a null array raises System.ArgumentNullException, a range outside it
// System.ArgumentOutOfRangeException.
String* Join(String* separator, lintra::ArrayOf<String*>* value);
String* Join(String* separator, lintra::ArrayOf<String*>* value, int32_t startIndex, int32_t count);
String* Join(String* separator, lintra::List<String*>* values);

// Case mappings of the invariant culture, one UTF-16 unit at a time (the engine's scripts run
// with the invariant culture, so ToLower and ToLowerInvariant agree).
String* ToLower(String* self);
String* ToUpper(String* self);
String* ToLowerInvariant(String* self);
String* ToUpperInvariant(String* self);

// Trim(params char[]), TrimStart, TrimEnd: a null or empty list trims white space.
String* Trim(String* self, lintra::ArrayOf<char16_t>* trimChars);
String* TrimStart(String* self, lintra::ArrayOf<char16_t>* trimChars = nullptr);
String* TrimEnd(String* self, lintra::ArrayOf<char16_t>* trimChars = nullptr);

String* Replace(String* self, char16_t oldChar, char16_t newChar);
int32_t IndexOf(String* self, char16_t value);
// startIndex outside [0, Length] raises System.ArgumentOutOfRangeException.
int32_t IndexOf(String* self, char16_t value, int32_t startIndex);
int32_t IndexOf(String* self, String* value, int32_t startIndex);
int32_t LastIndexOf(String* self, char16_t value);
// Pads to totalWidth with paddingChar; a negative width raises System.ArgumentOutOfRangeException.
String* PadLeft(String* self, int32_t totalWidth, char16_t paddingChar = u' ');
String* PadRight(String* self, int32_t totalWidth, char16_t paddingChar = u' ');

// String.Compare(a, b) and CompareTo: the invariant culture's order (case and accents matter
// only where the letters are otherwise equal, lower case first); null comes first. Answers
// -1, 0 or 1.
int32_t Compare(String* a, String* b);
int32_t CompareOrdinal(String* a, String* b);

// Composite formatting: "{index[,alignment][:format]}" items, "{{" and "}}" for braces.
// A null argument gives "", a boxed number is formatted with the item's format (invariant:
// see LintraNumberFormat.h), anything else by ToString(). A malformed text or an index
// outside the arguments raises System.FormatException; a null format
// System.ArgumentNullException. The format text is data, never a printf format.
String* Format(String* format, lintra::ArrayOf<Object*>* arguments);
String* Format(String* format, Object* argument0);
String* Format(String* format, Object* argument0, Object* argument1);
String* Format(String* format, Object* argument0, Object* argument1, Object* argument2);
String* Format(String* format, Object* argument0, Object* argument1, Object* argument2, Object* argument3);
} // namespace System::StringMembers
