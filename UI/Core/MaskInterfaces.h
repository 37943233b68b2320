#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

// Masking between components (metadata only: called through LINTRA_INTERFACE_CALL).
namespace KestoEngine::UI
{
// A component that clips the graphics below its object while it answers true.
struct IMask : lintra::Object
{
    LINTRA_OBJECT(IMask, lintra::Object)
    bool MaskEnabled();
};

// A graphic told that a mask above it changed, so that it counts its masks again.
struct IMaskable : lintra::Object
{
    LINTRA_OBJECT(IMaskable, lintra::Object)
    void ParentMaskStateChanged();
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkMaskInterfaceClasses();
} // namespace KestoEngine::UI
