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

// Truncates toward zero like a cast, but defined for every float: NaN gives 0 and values beyond
// ±limit give ±limit. For coordinates from scripts, whose plain cast is undefined out of range.
inline int TruncateToIntClamped(float v, int limit = 1 << 30)
{
    if (!(v == v))
        return 0;
    if (v >= static_cast<float>(limit))
        return limit;
    if (v <= -static_cast<float>(limit))
        return -limit;
    return static_cast<int>(v);
}
