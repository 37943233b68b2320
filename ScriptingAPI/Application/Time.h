#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

// KestoEngine.Time: the engine's clocks and time scale, in seconds.
namespace KestoEngine
{
struct Time : lintra::Object
{
    LINTRA_OBJECT(Time, lintra::Object)

    static float get_time();
    static float get_timeSinceLevelLoad();
    static float get_deltaTime();
    static float get_unscaledTime();
    static float get_unscaledDeltaTime();
    static float get_timeScale();
    // No check here: the engine refuses values outside [0, 100].
    static void set_timeScale(float value);
    static float get_realtimeSinceStartup();
};

void LinkTimeClasses();
} // namespace KestoEngine
