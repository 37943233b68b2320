#pragma once

#include "Kits/ClassLibrary/System/Delegate.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector2.h"

#include <cstdint>

// KestoEngine.Canvas and KestoEngine.CanvasGroup as scripts hold them: every property reads
// the engine through one internal call; the canvas's will-render event is the managed side's
// own, raised by the engine once per frame before anything is drawn.
namespace KestoEngine
{
struct Camera;
struct Material;

enum class RenderMode : int32_t
{
    ScreenSpaceOverlay = 0,
    ScreenSpaceCamera = 1,
    WorldSpace = 2,
};

// Whether a ray cast at a screen point may hit the object that implements it.
struct ICanvasRaycastFilter : lintra::Object
{
    LINTRA_OBJECT(ICanvasRaycastFilter, lintra::Object)
    bool IsRaycastLocationValid(Vector2 sp, Camera* eventCamera);
};

struct Canvas : Behaviour
{
    LINTRA_OBJECT(Canvas, Behaviour)

    // Canvas.WillRenderCanvases().
    struct WillRenderCanvases : System::MulticastDelegate
    {
        LINTRA_OBJECT(WillRenderCanvases, System::MulticastDelegate)
        void Invoke() { System::InvokeDelegate<void>(this); }
    };

    static WillRenderCanvases* willRenderCanvases;

    void ctor();

    // The root's mode, camera, scale factor and reference pixels per unit; this canvas's own
    // order and layer.
    RenderMode get_renderMode();
    bool get_isRootCanvas();
    Camera* get_worldCamera();
    float get_scaleFactor();
    void set_scaleFactor(float value);
    float get_referencePixelsPerUnit();
    void set_referencePixelsPerUnit(float value);
    bool get_pixelPerfect();
    int32_t get_renderOrder();
    int32_t get_sortingOrder();
    int32_t get_sortingLayerID();
    static Material* GetDefaultCanvasMaterial();
    static Material* GetDefaultCanvasTextMaterial();

    static void add_willRenderCanvases(WillRenderCanvases* value);
    static void remove_willRenderCanvases(WillRenderCanvases* value);
    // Raises willRenderCanvases when it has subscribers.
    static void SendWillRenderCanvases();
    static void ForceUpdateCanvases();
};

struct CanvasGroup : Component
{
    LINTRA_OBJECT(CanvasGroup, Component)
    void ctor();
    bool get_interactable();
    bool get_blocksRaycasts();
    bool get_ignoreParentGroups();
    // The group's blocksRaycasts, whatever the point.
    bool IsRaycastLocationValid(Vector2 sp, Camera* eventCamera);
};

void LinkCanvasClasses();
} // namespace KestoEngine
