#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// What the layout passes ask of the components of a UI object (metadata only: implementations
// are called through LINTRA_INTERFACE_CALL on each component).
namespace KestoEngine::UI
{
// Reports the sizes it asks for; a negative size says nothing about that size.
struct ILayoutElement : lintra::Object
{
    LINTRA_OBJECT(ILayoutElement, lintra::Object)
    // Called before the horizontal, then the vertical values are read.
    void CalculateLayoutInputHorizontal();
    void CalculateLayoutInputVertical();
    float get_minWidth();
    float get_preferredWidth();
    float get_flexibleWidth();
    float get_minHeight();
    float get_preferredHeight();
    float get_flexibleHeight();
    int32_t get_layoutPriority();
};

// Sets sizes and positions: every width before any height.
struct ILayoutController : lintra::Object
{
    LINTRA_OBJECT(ILayoutController, lintra::Object)
    void SetLayoutHorizontal();
    void SetLayoutVertical();
};

// The two kinds of controller, which add nothing to it. A class implementing one names
// ILayoutController beside it, as its metadata lists every interface it has.
// A controller that drives its children.
struct ILayoutGroup : lintra::Object
{
    LINTRA_OBJECT(ILayoutGroup, lintra::Object)
};

// A controller that drives its own rectangle; it runs before the groups on its object.
struct ILayoutSelfController : lintra::Object
{
    LINTRA_OBJECT(ILayoutSelfController, lintra::Object)
};

// An object whose layout groups leave it out.
struct ILayoutIgnorer : lintra::Object
{
    LINTRA_OBJECT(ILayoutIgnorer, lintra::Object)
    bool get_ignoreLayout();
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkLayoutInterfaceClasses();
} // namespace KestoEngine::UI
