#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/Object.h"

namespace KestoEngine
{
// A material as scripts hold it: renderers hand it out; it has no members of its own yet.
struct Material : Object
{
    LINTRA_OBJECT(Material, Object)
    void ctor();
};

void LinkMaterialClasses();
} // namespace KestoEngine
