#pragma once

#include <cstring>

// Four floats in one register, in the compilers' vector extensions: SSE on x86-64 and the
// same source elsewhere. The effects' block loops are written in these.
namespace AudioKit
{
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));
using Double4 = double __attribute__((vector_size(32)));

inline Float4 Load4(const float* at)
{
    Float4 v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

inline void Store4(float* at, Float4 v)
{
    std::memcpy(at, &v, sizeof v);
}

inline Float4 Splat4(float value)
{
    return Float4{value, value, value, value};
}

template <int Lane>
inline Float4 SplatLane(Float4 v)
{
    return __builtin_shufflevector(v, v, Lane, Lane, Lane, Lane);
}

inline float LaneOf(Float4 v, int lane)
{
    float lanes[4];
    Store4(lanes, v);
    return lanes[lane];
}

// Each lane moved up by one (two) places, zero coming in at lane 0: the steps of a running scan.
inline Float4 ShiftUp1(Float4 v)
{
    return __builtin_shufflevector(v, Float4{}, 4, 0, 1, 2);
}

inline Float4 ShiftUp2(Float4 v)
{
    return __builtin_shufflevector(v, Float4{}, 4, 5, 0, 1);
}

inline Float4 Abs4(Float4 v)
{
    return reinterpret_cast<Float4>(reinterpret_cast<Int4>(v) & 0x7fffffff);
}

// Lane by lane as std::clamp(v, low, high) compares.
inline Float4 Clamp4(Float4 v, Float4 low, Float4 high)
{
    const Float4 raised = v < low ? low : v;
    return high < raised ? high : raised;
}
} // namespace AudioKit
