#pragma once

#include <cstdint>

// How a tween's progress through one iteration (0 to 1) maps to the share of the way done.
namespace Kits
{
enum class EaseType : int32_t
{
    Linear = 0,
    QuadIn = 1,
    QuadOut = 2,
    QuadInOut = 3,
};

// t is clamped to [0, 1]; every ease maps 0 to 0 and 1 to 1.
float Ease(EaseType type, float t);
} // namespace Kits
