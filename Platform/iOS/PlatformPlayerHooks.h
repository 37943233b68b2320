#pragma once

#include "Platform/iOS/HardwareStats.h"

class WWW;

// Fills the player's slots that the platform layer serves: touch start, the touch commit
// before each frame and the touch reset at clean-up, and the hardware-statistics report at
// graphics start-up with its release at clean-up; also the web requests' web-file reader and
// its per-frame update.
void InstallPlatformPlayerHooks();

// What graphics start-up knows of the device, from the capability record and the screen.
HardwareStatsGraphics GatherHardwareStatsGraphics();
// The report's request while it lives; null before graphics start-up, when nothing was sent,
// and after the release.
WWW* GetHardwareStatisticsRequest();
void StartHardwareStatisticsReport();
void ReleaseHardwareStatisticsReport();
