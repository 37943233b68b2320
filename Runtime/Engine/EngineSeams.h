#pragma once

#include <span>

// Every seam a library leaves for a higher one, in one list: the function slots of the frame,
// the start-up, the shell interface and level loading, and the Set...Function seams. Each is
// either installed on the player's start-up path, or filled only under an option, or not filled
// yet, with what will fill it. A seam no entry names is a gap nobody sees: add it here.
enum class SeamState
{
    // Installed by its owner on the player's start-up path.
    Installed,
    // Installed only under a player option or in tests; the player runs without it.
    Conditional,
    // Empty in the player until its owner is built.
    Unfilled,
};

struct EngineSeam
{
    const char* name;
    // Whether the seam holds a function now; null for seams that cannot be asked.
    bool (*isInstalled)();
    SeamState state;
    // What will fill it, for the seams that are not installed.
    const char* filledBy;
};

std::span<const EngineSeam> GetEngineSeams();
