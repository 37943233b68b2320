#include "Runtime/Player/PlayerClasses.h"

#include "Runtime/Objects/ClassRegistration.h"

namespace
{
// The game clock and frame number belong to the time manager; before it exists both are 0.
double TimeManagerCurrentTime()
{
    const TimeManager* timeManager = GetTimeManagerIfExists();
    return timeManager != nullptr ? timeManager->GetCurTime() : 0.0;
}

int32_t TimeManagerFrameCount()
{
    const TimeManager* timeManager = GetTimeManagerIfExists();
    return timeManager != nullptr ? timeManager->GetFrameCount() : 0;
}
} // namespace

void RegisterPlayerClasses()
{
    AddClassCallbacksOfAll<TimeManager, QualitySettings, PlayerSettings, BuildSettings, ResourceManager, PreloadData,
                          AssetBundle>();
    SetDelayedCallClockFunctions(TimeManagerCurrentTime, TimeManagerFrameCount);
}
