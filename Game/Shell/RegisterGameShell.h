#pragma once

namespace Game
{
// Names a symbol of every registering file of the game shell and of the analysis and world-map
// classes it calls, so that programs link their classes.
void LinkGameShellClasses();
} // namespace Game
