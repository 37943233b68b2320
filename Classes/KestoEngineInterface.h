#pragma once

#include "Classes/KestoPlayerInterface.h"

// The player's real interface for the shell's seam: the engine's C functions in the slots, and
// the engine's reach into the platform layer, the graphics device, the script runtime and the
// shell itself installed when the engine is entered.
KestoPlayerInterface MakeKestoEnginePlayerInterface();
// Fills the player's hooks from the platform layer, the device and the script runtime.
void InstallKestoEngineHooks();
// The game view now measures width by height pixels: screen cameras size themselves by it.
void KestoReportViewSize(int width, int height);
