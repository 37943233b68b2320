#include "Runtime/Bindings/TimeBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
float Time_get_time()
{
    return static_cast<float>(GetTimeManager().GetCurTime());
}

float Time_get_timeSinceLevelLoad()
{
    return static_cast<float>(GetTimeManager().GetTimeSinceLevelLoad());
}

float Time_get_deltaTime()
{
    return GetTimeManager().GetDeltaTime();
}

float Time_get_unscaledTime()
{
    return static_cast<float>(GetTimeManager().GetRealtimeSinceStartupAtFrameStart());
}

float Time_get_unscaledDeltaTime()
{
    return static_cast<float>(GetTimeManager().GetUnscaledDeltaTime());
}

float Time_get_timeScale()
{
    return GetTimeManager().GetTimeScale();
}

void Time_set_timeScale(float scale)
{
    // The manager refuses values outside [0, 100] with the logged error and keeps the old one.
    GetTimeManager().SetTimeScale(scale);
}

float Time_get_realtimeSinceStartup()
{
    return static_cast<float>(GetTimeManager().GetRealtimeSinceStartup());
}
} // namespace

void RegisterTimeBindings()
{
    RegisterInternalCall("KestoEngine.Time::get_time", &Time_get_time);
    RegisterInternalCall("KestoEngine.Time::get_timeSinceLevelLoad", &Time_get_timeSinceLevelLoad);
    RegisterInternalCall("KestoEngine.Time::get_deltaTime", &Time_get_deltaTime);
    RegisterInternalCall("KestoEngine.Time::get_unscaledTime", &Time_get_unscaledTime);
    RegisterInternalCall("KestoEngine.Time::get_unscaledDeltaTime", &Time_get_unscaledDeltaTime);
    RegisterInternalCall("KestoEngine.Time::get_timeScale", &Time_get_timeScale);
    RegisterInternalCall("KestoEngine.Time::set_timeScale", &Time_set_timeScale);
    RegisterInternalCall("KestoEngine.Time::get_realtimeSinceStartup", &Time_get_realtimeSinceStartup);
}
