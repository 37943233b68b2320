#pragma once

#include "Kits/ClassLibrary/System/Exceptions.h"

#include <cstdint>
#include <string_view>

// The members of the primitive number types and Boolean (Int32.Parse, float.TryParse,
// x.ToString("F2"), ...), with the invariant culture: "-" and "+" signs, "." decimal point, ","
// group separator, "NaN", "Infinity", "-Infinity". White space around a number is the blank and
// the control characters tab to carriage return.
//
// Int32/Int64.Parse take [ws][sign]digits[ws]. Single/Double.Parse take
// [ws][sign][digits[,digits]...][.digits][(e|E)[sign]digits][ws] with at least one digit, or one
// of the three symbols alone. Malformed text raises System.FormatException ("Input string was not
// in a correct format."), a value outside the type System.OverflowException ("Value was either too
// large or too small for an Int32." and so on), null System.ArgumentNullException; TryParse answers
// false and a zero result instead. A decimal too small for the type reads as zero.
namespace System
{
enum class NumberParse
{
    Parsed,
    Malformed,
    OutOfRange,
};

// The parsers on a text view, for engine code that reads numbers as the managed code does.
NumberParse ParseInt64Text(std::u16string_view text, int64_t minimum, int64_t maximum, int64_t& value);
NumberParse ParseDoubleText(std::u16string_view text, bool single, double& value);

namespace Int32Members
{
int32_t Parse(String* s);
bool TryParse(String* s, int32_t& result);
bool TryParse(std::u16string_view s, int32_t& result);
String* ToString(int32_t value);
String* ToString(int32_t value, String* format); // see LintraNumberFormat.h for the formats
} // namespace Int32Members

namespace Int64Members
{
int64_t Parse(String* s);
bool TryParse(String* s, int64_t& result);
String* ToString(int64_t value);
String* ToString(int64_t value, String* format);
} // namespace Int64Members

namespace SingleMembers
{
float Parse(String* s);
bool TryParse(String* s, float& result);
String* ToString(float value);
String* ToString(float value, String* format);
} // namespace SingleMembers

namespace DoubleMembers
{
double Parse(String* s);
bool TryParse(String* s, double& result);
String* ToString(double value);
String* ToString(double value, String* format);
} // namespace DoubleMembers

// "True" and "False" in any letter case, with white space (and trailing NULs) around them; other
// text raises System.FormatException ("String was not recognized as a valid Boolean.").
namespace BooleanMembers
{
bool Parse(String* s);
bool TryParse(String* s, bool& result);
String* ToString(bool value); // "True" or "False"
} // namespace BooleanMembers
} // namespace System
