#include "Kits/ClassLibrary/System/Math.h"

#include "Kits/ClassLibrary/System/Exceptions.h"

#include <cmath>
#include <limits>

namespace System
{
static const lintra::ClassDefinition& s_MidpointRounding = lintra::DefineValueType<MidpointRounding>(
    lintra::kCorlibName, "System", "MidpointRounding", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
} // namespace System

namespace System::Math
{
namespace
{
[[noreturn]] void RaiseNegationOverflow()
{
    lintra::RaiseNew<OverflowException>("Negation of the minimum value of a two's complement number is invalid.");
}

int32_t SignOfReal(double value)
{
    if (std::isnan(value))
        lintra::RaiseNew<lintra::ArithmeticException>("Function does not accept floating point Not-a-Number values.");
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

// Round-to-nearest of a whole-number distance: halves go to the even neighbour or away from zero.
double RoundHalf(double value, MidpointRounding mode)
{
    if (mode == MidpointRounding::AwayFromZero)
        return std::round(value);
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5)
        return floor + 1.0;
    if (fraction < 0.5)
        return floor;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}
} // namespace

int32_t Abs(int32_t value)
{
    if (value == std::numeric_limits<int32_t>::min())
        RaiseNegationOverflow();
    return value < 0 ? -value : value;
}

int64_t Abs(int64_t value)
{
    if (value == std::numeric_limits<int64_t>::min())
        RaiseNegationOverflow();
    return value < 0 ? -value : value;
}

float Abs(float value)
{
    return std::fabs(value);
}

double Abs(double value)
{
    return std::fabs(value);
}

int32_t Max(int32_t a, int32_t b)
{
    return a > b ? a : b;
}

int64_t Max(int64_t a, int64_t b)
{
    return a > b ? a : b;
}

float Max(float a, float b)
{
    if (std::isnan(a))
        return a;
    return a > b ? a : b;
}

double Max(double a, double b)
{
    if (std::isnan(a))
        return a;
    return a > b ? a : b;
}

int32_t Min(int32_t a, int32_t b)
{
    return a < b ? a : b;
}

int64_t Min(int64_t a, int64_t b)
{
    return a < b ? a : b;
}

float Min(float a, float b)
{
    if (std::isnan(a))
        return a;
    return a < b ? a : b;
}

double Min(double a, double b)
{
    if (std::isnan(a))
        return a;
    return a < b ? a : b;
}

int32_t Sign(int32_t value)
{
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

int32_t Sign(int64_t value)
{
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

int32_t Sign(float value)
{
    return SignOfReal(value);
}

int32_t Sign(double value)
{
    return SignOfReal(value);
}

double Round(double value)
{
    return Round(value, MidpointRounding::ToEven);
}

double Round(double value, MidpointRounding mode)
{
    if (!std::isfinite(value))
        return value;
    return std::copysign(RoundHalf(value, mode), value);
}

double Round(double value, int32_t digits)
{
    return Round(value, digits, MidpointRounding::ToEven);
}

double Round(double value, int32_t digits, MidpointRounding mode)
{
    if (digits < 0 || digits > 15)
        RaiseArgumentOutOfRange("digits", "Rounding digits must be between 0 and 15, inclusive.");
    // Values this large have no fractional digits left to round.
    if (!std::isfinite(value) || std::fabs(value) >= 1e16)
        return value;
    const double scale = std::pow(10.0, digits);
    return Round(value * scale, mode) / scale;
}

double Floor(double value)
{
    return std::floor(value);
}

double Ceiling(double value)
{
    return std::ceil(value);
}

double Truncate(double value)
{
    return std::trunc(value);
}

double Sqrt(double value)
{
    return std::sqrt(value);
}

double Pow(double x, double y)
{
    return std::pow(x, y);
}

double Exp(double value)
{
    return std::exp(value);
}

double Log(double value)
{
    return std::log(value);
}

double Log(double value, double newBase)
{
    if (std::isnan(value))
        return value;
    if (std::isnan(newBase))
        return newBase;
    if (newBase == 1.0 || (value != 1.0 && (newBase == 0.0 || std::isinf(newBase))))
        return std::numeric_limits<double>::quiet_NaN();
    return std::log(value) / std::log(newBase);
}

double Log10(double value)
{
    return std::log10(value);
}

double Sin(double value)
{
    return std::sin(value);
}

double Cos(double value)
{
    return std::cos(value);
}

double Tan(double value)
{
    return std::tan(value);
}

double Asin(double value)
{
    return std::asin(value);
}

double Acos(double value)
{
    return std::acos(value);
}

double Atan(double value)
{
    return std::atan(value);
}

double Atan2(double y, double x)
{
    return std::atan2(y, x);
}
} // namespace System::Math
