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
// all zero has no minus sign. Other format texts are treated as G.
namespace lintra
{
struct Object;

std::string FormatSigned(int64_t value, std::string_view format, int byteSize);
std::string FormatUnsigned(uint64_t value, std::string_view format, int byteSize);
std::string FormatReal(double value, std::string_view format, bool single);

// The text of a boxed primitive (or enum, as its number) with `format`; false when `object`
// is not one.
bool FormatBoxedPrimitive(const Object* object, std::string_view format, std::string& text);
} // namespace lintra
