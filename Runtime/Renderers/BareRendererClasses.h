#pragma once

#include "Runtime/Renderers/RendererClasses.h"

// The line renderer behind a managed wrapper (see Runtime/Bindings/ScriptingObjectTo.h).
LineRenderer* ScriptingObjectToLineRenderer(ScriptingObjectPtr wrapper);
LineRenderer* ScriptingObjectToLineRendererOrThrow(ScriptingObjectPtr wrapper);
