#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/Object.h"

#include <cstdint>

namespace KestoEngine
{
// A shader as scripts find it by name, and the property IDs that name its properties.
struct Shader : Object
{
    LINTRA_OBJECT(Shader, Object)
    void ctor();

    // Null when no shader of that name (or a former name of it) is loaded.
    static Shader* Find(lintra::String* name);
    // -1 for null; the same name always gives the same ID.
    static int32_t PropertyToID(lintra::String* name);
};

void LinkShaderClasses();
} // namespace KestoEngine
