#pragma once

#include <cstdint>

// System.Math as the class library defines it: Round rounds halves to even unless told to round
// them away from zero; Abs of the most negative integer raises System.OverflowException; Sign of
// NaN raises System.ArithmeticException; Max and Min of NaN give NaN; Round with digits outside
// 0 to 15 raises System.ArgumentOutOfRangeException. The rest are the C library's functions.
namespace System
{
// System.MidpointRounding.
enum class MidpointRounding : int32_t
{
    ToEven = 0,
    AwayFromZero = 1,
};

namespace Math
{
constexpr double PI = 3.14159265358979323846;
constexpr double E = 2.7182818284590452354;

int32_t Abs(int32_t value);
int64_t Abs(int64_t value);
float Abs(float value);
double Abs(double value);
int32_t Max(int32_t a, int32_t b);
int64_t Max(int64_t a, int64_t b);
float Max(float a, float b);
double Max(double a, double b);
int32_t Min(int32_t a, int32_t b);
int64_t Min(int64_t a, int64_t b);
float Min(float a, float b);
double Min(double a, double b);
int32_t Sign(int32_t value);
int32_t Sign(int64_t value);
int32_t Sign(float value);
int32_t Sign(double value);

double Round(double value);
double Round(double value, MidpointRounding mode);
double Round(double value, int32_t digits);
double Round(double value, int32_t digits, MidpointRounding mode);
double Floor(double value);
double Ceiling(double value);
double Truncate(double value);

double Sqrt(double value);
double Pow(double x, double y);
double Exp(double value);
double Log(double value);
double Log(double value, double newBase);
double Log10(double value);
double Sin(double value);
double Cos(double value);
double Tan(double value);
double Asin(double value);
double Acos(double value);
double Atan(double value);
double Atan2(double y, double x);
} // namespace Math
} // namespace System
