#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// One sizing wish of a layout control (a fixed, least or greatest size, or a stretch weight).
namespace KestoEngine
{
struct GUILayoutOption : lintra::Object
{
    LINTRA_OBJECT(GUILayoutOption, lintra::Object)
    enum Type : int32_t
    {
        fixedWidth = 0,
        fixedHeight = 1,
        minWidth = 2,
        maxWidth = 3,
        minHeight = 4,
        maxHeight = 5,
        stretchWidth = 6,
        stretchHeight = 7,
    };
    int32_t type;
    float value;

    static GUILayoutOption* New(Type type, float value);
};

using GUILayoutOptions = lintra::ArrayOf<GUILayoutOption*>;

void LinkGUILayoutOptionClasses();
} // namespace KestoEngine
