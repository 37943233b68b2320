#pragma once

#include "Kits/GuiKit/dfControl.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/GuiKit/dfGUIBatch.h"
#include "ScriptingAPI/Graphics/Camera.h"

#include <cstdint>

// The root of a GUI on the "UI Root" object: its fixed size in GUI pixels, the render order of
// the controls below it, and the input it dispatches every frame from the frame's touches.
// Touches are only read, never consumed: the scene's own scripts see the same presses.
// After the frame's scripts (LateUpdate) it brings the visible controls' render data up to date
// and joins them, in render order, into batches of one material each (at most 65,532 vertices,
// so 16-bit indices reach them all); only a batch whose parts changed is built again. Its GUI
// camera draws the batches after the scene (see SetupCamera); without a camera the batches are
// built all the same.
struct dfGUIManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(dfGUIManager, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, fixedWidth)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, fixedHeight)
    // What controls without an atlas or font of their own use.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfAtlas*, defaultAtlas)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfDynamicFont*, defaultFont)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Camera*, renderCamera)
    // The frame's batches (not serialized); the first batchCount are in use.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<dfGUIBatch*>*, batches)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<KestoEngine::Material*>*, batchMaterials)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<int32_t>*, batchFirstParts)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<int32_t>*, batchPartCounts)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, dfGUIBatchParts*, parts)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, batchCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, rebuiltBatchCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, rebuiltControlCount)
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
    // The other way: a point in GUI pixels as a screen point.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Vector2, GuiToScreen, KestoEngine::Vector2 gui)
    // One frame of input: this frame's touches pressed, released and clicked.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ProcessInput)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, LateUpdate)
    // The batches' meshes go with the manager.
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnDestroy)

    // Render data and batches for this frame's controls (the frame's LateUpdate does it).
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpdateRenderBatches)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, get_BatchCount)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, dfGUIBatch*, GetBatch, int32_t index)
    // Of the last UpdateRenderBatches.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, get_RebuiltBatchCount)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, get_RebuiltControlCount)
    // Draws the batches with the current camera (the GUI camera's OnPostRender calls it).
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, RenderBatches)
    // Makes the GUI camera when there is none: a child "GUI Camera" whose orthographic projection
    // stretches the whole GUI over the screen (as touches are scaled), clearing depth only, above
    // every scene camera and seeing only the kit's layer, which the scene cameras stop seeing.
    // The GUI's objects move to that layer.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Camera*, SetupCamera)
    // Whether a finger holds the control down.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, IsPressed, dfControl* control)

    // What one touch does, in GUI pixels; used by ProcessInput and by tests of the frame path.
    void Press(int32_t fingerId, KestoEngine::Vector2 point);
    void Release(int32_t fingerId, KestoEngine::Vector2 point);
    void Cancel(int32_t fingerId);
};

// Sits on the GUI camera's object and draws its manager's batches after the camera's scene.
struct dfGUICamera : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(dfGUICamera, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfGUIManager*, manager)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnPostRender)
};

// The layer the kit keeps for its objects; only GUI cameras see it.
inline constexpr int32_t kGuiKitLayer = 8;

void LinkGUIManagerClasses();
