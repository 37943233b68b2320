#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"

namespace KestoEngine
{
// The scripts' face of a light: its intensity (the engine keeps it within [0, 8]).
struct Light : Behaviour
{
    LINTRA_OBJECT(Light, Behaviour)
    void ctor();

    float get_intensity();
    void set_intensity(float value);
};

void LinkLightClasses();
} // namespace KestoEngine
