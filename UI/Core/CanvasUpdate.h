#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// The stages of the once-a-frame canvas update and what an element queued for it offers.
namespace KestoEngine
{
struct Transform;
}

namespace KestoEngine::UI
{
// Prelayout to PostLayout run over the layout queue, PreRender and LatePreRender over the
// graphic queue.
enum class CanvasUpdate : int32_t
{
    Prelayout = 0,
    Layout = 1,
    PostLayout = 2,
    PreRender = 3,
    LatePreRender = 4,
    MaxUpdateValue = 5,
};

// Metadata only: implementations are called through LINTRA_INTERFACE_CALL on the object, which
// is what a reference to the interface is. The queues hold the objects themselves.
struct ICanvasElement : lintra::Object
{
    LINTRA_OBJECT(ICanvasElement, lintra::Object)
    void Rebuild(CanvasUpdate executing);
    // Sorts the layout queue and is the context of a logged exception.
    Transform* get_transform();
    bool IsDestroyed();
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkCanvasUpdateClasses();
} // namespace KestoEngine::UI
