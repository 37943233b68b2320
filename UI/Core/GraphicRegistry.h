#pragma once

#include "Kits/ClassLibrary/System/Collections/Dictionary.h"
#include "UI/Collections/IndexedSet.h"

// Which graphics draw on which canvas: the graphic raycaster walks a canvas's set. Graphics
// enter their canvas's set when enabled or moved under it and leave it when disabled or moved away.
namespace KestoEngine
{
struct Canvas;
}

namespace KestoEngine::UI
{
struct Graphic;

struct GraphicRegistry : lintra::Object
{
    LINTRA_OBJECT(GraphicRegistry, lintra::Object)
    using GraphicSet = Collections::IndexedSet<Graphic*>;
    using CanvasMap = System::Collections::Generic::Dictionary<Canvas*, GraphicSet*>;

    static GraphicRegistry* s_Instance;
    // Answered for canvases without graphics; never filled.
    static GraphicSet* s_EmptyList;

    CanvasMap* m_Graphics;

    void ctor();
    static GraphicRegistry* get_instance();

    // Both ignore a missing canvas; an emptied set stays in the map.
    static void RegisterGraphicForCanvas(Canvas* c, Graphic* graphic);
    static void UnregisterGraphicForCanvas(Canvas* c, Graphic* graphic);
    // Read only: the canvas's set, or the shared empty one.
    static GraphicSet* GetGraphicsForCanvas(Canvas* canvas);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkGraphicRegistryClasses();
} // namespace KestoEngine::UI
