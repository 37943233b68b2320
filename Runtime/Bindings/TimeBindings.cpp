#include "Runtime/Bindings/TimeBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ManagerForCall.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
TimeManager* Time(const char* call)
{
    return ManagerForCall(GetTimeManagerIfExists(), "TimeManager", call);
}

float Time_get_time()
{
    const TimeManager* time = Time("Time.time");
    return time != nullptr ? static_cast<float>(time->GetCurTime()) : 0.0f;
}

float Time_get_timeSinceLevelLoad()
{
    const TimeManager* time = Time("Time.timeSinceLevelLoad");
    return time != nullptr ? static_cast<float>(time->GetTimeSinceLevelLoad()) : 0.0f;
}

float Time_get_deltaTime()
{
    const TimeManager* time = Time("Time.deltaTime");
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

float Time_get_unscaledTime()
{
    const TimeManager* time = Time("Time.unscaledTime");
    return time != nullptr ? static_cast<float>(time->GetRealtimeSinceStartupAtFrameStart()) : 0.0f;
}

float Time_get_unscaledDeltaTime()
{
    const TimeManager* time = Time("Time.unscaledDeltaTime");
    return time != nullptr ? static_cast<float>(time->GetUnscaledDeltaTime()) : 0.0f;
}

float Time_get_timeScale()
{
    const TimeManager* time = Time("Time.timeScale");
    return time != nullptr ? time->GetTimeScale() : 1.0f;
}

void Time_set_timeScale(float scale)
{
    // The manager refuses values outside [0, 100] with the logged error and keeps the old one.
    if (TimeManager* time = Time("Time.timeScale"))
        time->SetTimeScale(scale);
}

float Time_get_realtimeSinceStartup()
{
    const TimeManager* time = Time("Time.realtimeSinceStartup");
    return time != nullptr ? static_cast<float>(time->GetRealtimeSinceStartup()) : 0.0f;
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
