#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"

namespace KestoEngine
{
// A canvas as scripts hold it: the pixel-snapping calls take one; it has no members of its own
// yet.
struct Canvas : Behaviour
{
    LINTRA_OBJECT(Canvas, Behaviour)
    void ctor();
};

void LinkCanvasClasses();
} // namespace KestoEngine
