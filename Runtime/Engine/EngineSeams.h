#pragma once

#include <span>

// Every seam a library leaves for a higher one, in one list: the function slots of the frame,
// the start-up, the shell interface and level loading, and the Set...Function seams. Each is
// either installed on the player's start-up path or filled only under an option; a seam the
// player leaves empty is a fault its probe reports. A seam no entry names is a gap nobody sees:
// add it here.
enum class SeamState
{
    // Installed by its owner on the player's start-up path.
    Installed,
    // Installed only under a player option or in tests; the player runs without it.
    Conditional,
};

struct EngineSeam
{
    const char* name;
    // Whether the seam holds a function now; null for seams that cannot be asked.
    bool (*isInstalled)();
    SeamState state;
    // What fills it, for the seams that are conditional.
    const char* filledBy;
};

std::span<const EngineSeam> GetEngineSeams();
