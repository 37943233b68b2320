#pragma once

#include "UI/EventSystems/BaseRaycaster.h"

// The raycaster of a canvas: the canvas's graphics under the pointer, front first, optionally
// blocked by 3D or 2D colliders in front of a canvas that a camera draws.
namespace KestoEngine
{
struct Canvas;
}

namespace KestoEngine::UI
{
struct Graphic;

struct GraphicRaycaster : EventSystems::BaseRaycaster
{
    LINTRA_OBJECT(GraphicRaycaster, EventSystems::BaseRaycaster)

    enum class BlockingObjects : int32_t
    {
        None = 0,
        TwoD = 1,
        ThreeD = 2,
        All = 3,
    };

    static constexpr int32_t kNoEventMaskSet = -1;

    bool m_IgnoreReversedGraphics;
    BlockingObjects m_BlockingObjects;
    int32_t m_BlockingMask;
    Canvas* m_Canvas;
    lintra::List<Graphic*>* m_RaycastResults;

    static lintra::List<Graphic*>* s_SortedGraphics;

    void ctor();

    bool get_ignoreReversedGraphics() { return m_IgnoreReversedGraphics; }
    void set_ignoreReversedGraphics(bool value) { m_IgnoreReversedGraphics = value; }
    BlockingObjects get_blockingObjects() { return m_BlockingObjects; }
    void set_blockingObjects(BlockingObjects value) { m_BlockingObjects = value; }

    // The canvas's order on overlay canvases; the lowest priority otherwise.
    int32_t get_sortOrderPriority() override;
    int32_t get_renderOrderPriority() override;
    // Null for overlay canvases and camera canvases without a camera.
    Camera* get_eventCamera() override;
    void Raycast(EventSystems::PointerEventData* eventData, lintra::List<EventSystems::RaycastResult>* resultAppendList) override;

    // The canvas's graphics with depth that contain the point and let the ray through, front first.
    static void Raycast(Canvas* canvas, Camera* eventCamera, Vector2 pointerPosition, lintra::List<Graphic*>* results);

private:
    Canvas* get_canvas();
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkGraphicRaycasterClasses();
} // namespace KestoEngine::UI
