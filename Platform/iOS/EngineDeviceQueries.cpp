#include "Platform/iOS/EngineDeviceQueries.h"

#include "Platform/iOS/iPhoneInfo.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"

void InstallEngineDeviceQueries()
{
    AppShellDeviceQueries queries;
    queries.deviceGeneration = [] { return static_cast<int>(GetDeviceGeneration()); };
    queries.isSystemVersionInRange = IsOSVersionInRange;
    SetAppShellDeviceQueries(queries);
}
