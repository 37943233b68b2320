#pragma once
// The built game played in this process as the shell's main plays it: headless on a manual clock,
// on a save file and preferences of its own, so that runs neither see nor leave a game state, with
// an observer of the player loop. Writes what the console printed to `consoleFile` and ends the
// process: 0, 2 when the engine does not start, 3 when an asked-for frame (-png) cannot be saved.
#include "Runtime/Player/PlayerLoop.h"

#include <string>
#include <vector>

[[noreturn]] void RunBuiltGame(const std::vector<std::string>& playerArguments, const std::string& consoleFile,
                               PlayerLoopObserver observer);
