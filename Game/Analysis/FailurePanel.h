#pragma once

#include <cstdint>

// The failure panels of the analysis scene; None shows the slide.
namespace Game
{
enum class FailurePanel : int32_t
{
    Oops = 0,
    NoConnection = 1,
    ProjectCompleted = 2,
    None = 3,
};
} // namespace Game
