#pragma once

#include <cstdint>

// How the latest slide retrieval of the classification client ended; the analysis scene picks
// its failure and loading panels from it.
namespace Game
{
enum class SlideRetrievalStatus : int32_t
{
    InProgress = 0,
    Okay = 1,
    HadNoConnection = 2,
    Failure = 3,
    NeverAttempted = 4,
};
} // namespace Game
