#pragma once

#include "Kits/GuiKit/dfControl.h"
#include "Kits/Lintra/LintraList.h"

#include <cstdint>

// The root of a GUI on the "UI Root" object: its fixed size in GUI pixels, the render order of
// the controls below it, and the input it dispatches every frame from the frame's touches.
// Touches are only read, never consumed: the scene's own scripts see the same presses.
struct dfGUIManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(dfGUIManager, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, fixedWidth)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, fixedHeight)
    // Rebuilt every frame; kept to allocate nothing once the GUI is built (not serialized).
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<dfControl*>*, renderOrder)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<KestoEngine::Transform*>*, walkStack)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<int32_t>*, walkKeys)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<dfControl*>*, walkControls)
    // The control each finger pressed (index: finger id), or null.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::ArrayOf<dfControl*>*, pressed)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, dfMouseEventArgs*, eventArgs)

    void ctor();

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, get_FixedWidth)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_FixedWidth, int32_t value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, get_FixedHeight)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_FixedHeight, int32_t value)
    // The GUI's size in pixels.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Vector2, GetScreenSize)
    // World units per GUI pixel: the GUI is two units high.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, float, PixelsToUnits)
    // Depth first, siblings by z-order (equal ones in child order); the list is the manager's own.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::List<dfControl*>*, GetRenderOrder)
    // The topmost visible, interactive control under a point in GUI pixels, or null. Uses the
    // render order of the last GetRenderOrder.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, dfControl*, HitTest, KestoEngine::Vector2 point)
    // A screen point (pixels, origin bottom-left) in GUI pixels (centre origin, y up).
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Vector2, ScreenToGui, KestoEngine::Vector2 screen)
    // One frame of input: this frame's touches pressed, released and clicked.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ProcessInput)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)

    // What one touch does, in GUI pixels; used by ProcessInput and by tests of the frame path.
    void Press(int32_t fingerId, KestoEngine::Vector2 point);
    void Release(int32_t fingerId, KestoEngine::Vector2 point);
    void Cancel(int32_t fingerId);
};

void LinkGUIManagerClasses();
