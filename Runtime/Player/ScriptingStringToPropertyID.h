#pragma once

#include "Runtime/Mono/ScriptingBackend.h"

#include <cstdint>

// The shader property ID of a script string, for the shader and material bindings: -1 for a null
// string, else the ID of its UTF-8 text.
int32_t ScriptingStringToPropertyID(ScriptingString string);
