#pragma once

// Lets the graphics set-up and the loading budget, which sit below the platform layer, ask it for
// the device generation and the system-version ranges (see SetAppShellDeviceQueries).
void InstallEngineDeviceQueries();
