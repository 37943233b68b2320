#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

// What a tween offers the runner that plays it (metadata; the runner calls its tween type directly).
namespace KestoEngine::UI::CoroutineTween
{
struct ITweenValue : lintra::Object
{
    LINTRA_OBJECT(ITweenValue, lintra::Object)
    // The state at a fraction from 0 to 1.
    void TweenValue(float floatPercentage);
    bool get_ignoreTimeScale();
    float get_duration();
    bool ValidTarget();
};
} // namespace KestoEngine::UI::CoroutineTween
