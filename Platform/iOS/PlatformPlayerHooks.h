#pragma once

#include "Platform/iOS/HardwareStats.h"

class WWW;

// Fills the player's slots that the platform layer serves: the screen manager's life, touch
// start, the touch commit before each frame and the touch reset at clean-up, the cursor flags
// (mouse over the screen each frame, cleared on pause and at shutdown), the platform's input
// resets, and the hardware-statistics report at graphics start-up with its release at clean-up;
// also the web requests' web-file reader and its per-frame update, and the system font rows of
// the running system's version.
void InstallPlatformPlayerHooks();

// Tells the screen manager whether the input manager's mouse position lies on the screen.
void UpdateMouseInsideScreen();
// The mouse has left the screen and the cursor may no longer be locked.
void ClearCursorFlags();

// What graphics start-up knows of the device, from the capability record and the screen.
HardwareStatsGraphics GatherHardwareStatsGraphics();
// The report's request while it lives; null before graphics start-up, when nothing was sent,
// and after the release.
WWW* GetHardwareStatisticsRequest();
void StartHardwareStatisticsReport();
void ReleaseHardwareStatisticsReport();
