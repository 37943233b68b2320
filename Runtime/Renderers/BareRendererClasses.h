#pragma once

#include "Runtime/Renderers/RendererClasses.h"

// Names for the renderer classes still bare (see Runtime/Objects/ClassType.h): they derive
// from Renderer, so they are named only where its definition is seen. Each line goes when its
// class gets a definition of its own.

using ClothRenderer = BareClass<161>;

// The line renderer behind a managed wrapper (see Runtime/Bindings/ScriptingObjectTo.h).
LineRenderer* ScriptingObjectToLineRenderer(ScriptingObjectPtr wrapper);
LineRenderer* ScriptingObjectToLineRendererOrThrow(ScriptingObjectPtr wrapper);
