#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Invariant texts of numbers, as the class library's ToString(format) and String.Format give
// them: a "." decimal point whatever the process locale, "NaN", "Infinity", "-Infinity".
//
// Standard formats: G[n] (default), F[n], N[n], E[n], P[n], D[n], X[n]. A Single carries 7
// significant digits and a Double 15: the value is first written with that many digits
// (correctly rounded from its binary value), and F, N, E and P then round those digits half
// away from zero, so 0.125f gives "0.13" with F2 and 1.005 (stored as 1.00499999999999989...)
// gives "1.01" with F2 because its 15-digit text is 1.00500000000000. A result whose digits are
// all zero has no minus sign. An unknown letter counts as G.
//
// Any other text is a custom format: '0' (a digit, or a zero), '#' (a digit when there is
// one), '.' (the decimal point, written when decimals follow or a '0' asks for them), ','
// between integer placeholders (groups of three), ',' just before the point or at the end of the
// integer placeholders (divides by 1000), '%' (x100), U+2030 (x1000), '...' or "..." and a
// backslash (literal text), and up to three ';'-separated sections: positive, negative (written
// without a minus sign), zero. The value is rounded half away from zero to the placeholders after
// the point, from the same 7 or 15 digits, so "{0:0}:{1:00}" of 1 and 5 gives "1:05". Exponent
// placeholders ("0E+0") are not supported: the letter is written as it is.
namespace lintra
{
struct Object;

std::string FormatSigned(int64_t value, std::string_view format, int byteSize);
std::string FormatUnsigned(uint64_t value, std::string_view format, int byteSize);
std::string FormatReal(double value, std::string_view format, bool single);

// The text of a boxed primitive (or enum) with `format`; false when `object` is not one. An enum
// writes its names under "G", "F" or no format when the class library knows them (see
// SetEnumNameFormatter), else its number.
bool FormatBoxedPrimitive(const Object* object, std::string_view format, std::string& text);

// The class library's enum names: writes the name text of a boxed enum (a combination of names
// when `asFlags` or the enum is a flags enum) and answers true, or false when it has no names
// for that enum.
using EnumNameFormatter = bool (*)(const Object* boxedEnum, bool asFlags, std::string& text);
void SetEnumNameFormatter(EnumNameFormatter formatter);
} // namespace lintra
