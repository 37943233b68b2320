#include "ScriptingAPI/Application/Time.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Time, "KestoEngine.dll", "KestoEngine", "Time", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(get_time, lintra::kMethodPublic)
    LINTRA_METHOD(get_deltaTime, lintra::kMethodPublic)
    LINTRA_METHOD(get_timeScale, lintra::kMethodPublic)
    LINTRA_METHOD(set_timeScale, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkTimeClasses()
{
}

namespace
{
float Read(float (*&cache)(), const char* signature)
{
    return BindInternalCall(cache, signature)();
}
} // namespace

float Time::get_time()
{
    static float (*s_Function)() = nullptr;
    return Read(s_Function, "KestoEngine.Time::get_time()");
}

float Time::get_timeSinceLevelLoad()
{
    static float (*s_Function)() = nullptr;
    return Read(s_Function, "KestoEngine.Time::get_timeSinceLevelLoad()");
}

float Time::get_deltaTime()
{
    static float (*s_Function)() = nullptr;
    return Read(s_Function, "KestoEngine.Time::get_deltaTime()");
}

float Time::get_unscaledTime()
{
    static float (*s_Function)() = nullptr;
    return Read(s_Function, "KestoEngine.Time::get_unscaledTime()");
}

float Time::get_unscaledDeltaTime()
{
    static float (*s_Function)() = nullptr;
    return Read(s_Function, "KestoEngine.Time::get_unscaledDeltaTime()");
}

float Time::get_timeScale()
{
    static float (*s_Function)() = nullptr;
    return Read(s_Function, "KestoEngine.Time::get_timeScale()");
}

void Time::set_timeScale(float value)
{
    static void (*s_Function)(float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Time::set_timeScale(System.Single)")(value);
}

float Time::get_realtimeSinceStartup()
{
    static float (*s_Function)() = nullptr;
    return Read(s_Function, "KestoEngine.Time::get_realtimeSinceStartup()");
}
} // namespace KestoEngine
