#include "Runtime/Bindings/CanvasBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/DefaultCanvasMaterials.h"

namespace
{
Canvas& SelfCanvas(ScriptingObject self)
{
    return *ScriptingObjectToCanvasOrThrow(self);
}

CanvasGroup& SelfGroup(ScriptingObject self)
{
    return *ScriptingObjectToCanvasGroupOrThrow(self);
}

int32_t Canvas_get_renderMode(ScriptingObject self)
{
    return static_cast<int32_t>(SelfCanvas(self).GetRenderMode());
}

int32_t Canvas_get_isRootCanvas(ScriptingObject self)
{
    return SelfCanvas(self).IsRootCanvas() ? 1 : 0;
}

ScriptingObject Canvas_get_worldCamera(ScriptingObject self)
{
    return GetOrCreateScriptingWrapper(SelfCanvas(self).GetWorldCamera());
}

float Canvas_get_scaleFactor(ScriptingObject self)
{
    return SelfCanvas(self).GetScaleFactor();
}

void Canvas_set_scaleFactor(ScriptingObject self, float value)
{
    SelfCanvas(self).SetScaleFactor(value);
}

float Canvas_get_referencePixelsPerUnit(ScriptingObject self)
{
    return SelfCanvas(self).GetReferencePixelsPerUnit();
}

void Canvas_set_referencePixelsPerUnit(ScriptingObject self, float value)
{
    SelfCanvas(self).SetReferencePixelsPerUnit(value);
}

int32_t Canvas_get_pixelPerfect(ScriptingObject self)
{
    return SelfCanvas(self).GetPixelPerfect() ? 1 : 0;
}

int32_t Canvas_get_renderOrder(ScriptingObject self)
{
    return SelfCanvas(self).GetRenderOrder();
}

int32_t Canvas_get_sortingOrder(ScriptingObject self)
{
    return SelfCanvas(self).GetSortingOrder();
}

int32_t Canvas_get_sortingLayerID(ScriptingObject self)
{
    return static_cast<int32_t>(SelfCanvas(self).GetSortingLayerID());
}

ScriptingObject Canvas_GetDefaultCanvasMaterial()
{
    return GetOrCreateScriptingWrapper(GetDefaultCanvasMaterial());
}

ScriptingObject Canvas_GetDefaultCanvasTextMaterial()
{
    return GetOrCreateScriptingWrapper(GetDefaultCanvasTextMaterial());
}

int32_t CanvasGroup_get_interactable(ScriptingObject self)
{
    return SelfGroup(self).GetInteractable() ? 1 : 0;
}

int32_t CanvasGroup_get_blocksRaycasts(ScriptingObject self)
{
    return SelfGroup(self).GetBlocksRaycasts() ? 1 : 0;
}

int32_t CanvasGroup_get_ignoreParentGroups(ScriptingObject self)
{
    return SelfGroup(self).GetIgnoreParentGroups() ? 1 : 0;
}
} // namespace

void RegisterCanvasBindings()
{
    RegisterInternalCall("KestoEngine.Canvas::get_renderMode", &Canvas_get_renderMode);
    RegisterInternalCall("KestoEngine.Canvas::get_isRootCanvas", &Canvas_get_isRootCanvas);
    RegisterInternalCall("KestoEngine.Canvas::get_worldCamera", &Canvas_get_worldCamera);
    RegisterInternalCall("KestoEngine.Canvas::get_scaleFactor", &Canvas_get_scaleFactor);
    RegisterInternalCall("KestoEngine.Canvas::set_scaleFactor", &Canvas_set_scaleFactor);
    RegisterInternalCall("KestoEngine.Canvas::get_referencePixelsPerUnit", &Canvas_get_referencePixelsPerUnit);
    RegisterInternalCall("KestoEngine.Canvas::set_referencePixelsPerUnit", &Canvas_set_referencePixelsPerUnit);
    RegisterInternalCall("KestoEngine.Canvas::get_pixelPerfect", &Canvas_get_pixelPerfect);
    RegisterInternalCall("KestoEngine.Canvas::get_renderOrder", &Canvas_get_renderOrder);
    RegisterInternalCall("KestoEngine.Canvas::get_sortingOrder", &Canvas_get_sortingOrder);
    RegisterInternalCall("KestoEngine.Canvas::get_sortingLayerID", &Canvas_get_sortingLayerID);
    RegisterInternalCall("KestoEngine.Canvas::GetDefaultCanvasMaterial", &Canvas_GetDefaultCanvasMaterial);
    RegisterInternalCall("KestoEngine.Canvas::GetDefaultCanvasTextMaterial", &Canvas_GetDefaultCanvasTextMaterial);
    RegisterInternalCall("KestoEngine.CanvasGroup::get_interactable", &CanvasGroup_get_interactable);
    RegisterInternalCall("KestoEngine.CanvasGroup::get_blocksRaycasts", &CanvasGroup_get_blocksRaycasts);
    RegisterInternalCall("KestoEngine.CanvasGroup::get_ignoreParentGroups", &CanvasGroup_get_ignoreParentGroups);
}
