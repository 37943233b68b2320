#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"

// The GUI's clip rectangles: what is drawn and hit inside a pushed rectangle is clipped to it
// and placed from its corner.
namespace KestoEngine
{
struct GUIClip : lintra::Object
{
    LINTRA_OBJECT(GUIClip, lintra::Object)
    static void Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset);
    static void Pop();
};

void LinkGUIClipClasses();
} // namespace KestoEngine
