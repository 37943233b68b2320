#pragma once
// Scalar helpers and constants shared by the math and geometry code.

#include <cmath>
#include <limits>

inline constexpr float kPI = 3.14159265358979323846f;
inline constexpr float kTwoPI = 6.2831855f;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

inline float Sqr(float v)
{
    return v * v;
}

inline bool CompareApproximately(float a, float b, float epsilon = 0.000001f)
{
    return std::fabs(a - b) <= epsilon;
}

inline float Lerp(float from, float to, float t)
{
    return from + (to - from) * t;
}

inline bool IsFinite(float v)
{
    return std::isfinite(v);
}
