#pragma once

#include "Kits/ClassLibrary/System/Exceptions.h"

#include <string>
#include <string_view>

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

// Composite formatting: "{index[,alignment][:format]}" items, "{{" and "}}" for braces.
// A null argument gives "", a boxed number is formatted with the item's format (invariant:
// see LintraNumberFormat.h), anything else by ToString(). A malformed text or an index
// outside the arguments raises System.FormatException; a null format
// System.ArgumentNullException. The format text is data, never a printf format.
String* Format(String* format, lintra::ArrayOf<Object*>* arguments);
String* Format(String* format, Object* argument0);
String* Format(String* format, Object* argument0, Object* argument1);
String* Format(String* format, Object* argument0, Object* argument1, Object* argument2);
} // namespace System::StringMembers
