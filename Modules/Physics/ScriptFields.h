#pragma once

#include "Runtime/Mono/ScriptingBackend.h"

#include <cstring>

// Writes a managed object's field by name; a class without the field keeps the object as it is.
template <class T>
void SetScriptField(ScriptingObjectPtr object, ScriptingClass klass, const char* name, const T& value)
{
    if (ScriptingField field = ScriptingClassGetFieldFromName(klass, name))
        std::memcpy(reinterpret_cast<char*>(object) + field->offset, &value, sizeof(T));
}
