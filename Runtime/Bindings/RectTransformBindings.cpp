#include "Runtime/Bindings/RectTransformBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/RectTransformUtility.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"

// Values by reference arrive in the script types' memory, which is the engine types' layout.
static_assert(sizeof(KestoEngine::Vector2) == sizeof(Vector2f));
static_assert(sizeof(KestoEngine::Rect) == sizeof(TransformRect));

namespace
{
RectTransform& SelfRectTransform(ScriptingObject self)
{
    return *ScriptingObjectToRectTransformOrThrow(self);
}

void RectTransform_INTERNAL_get_rect(ScriptingObject self, TransformRect* value)
{
    *value = SelfRectTransform(self).GetRect();
}

void RectTransform_INTERNAL_get_anchorMin(ScriptingObject self, Vector2f* value)
{
    *value = SelfRectTransform(self).GetAnchorMin();
}

void RectTransform_INTERNAL_set_anchorMin(ScriptingObject self, const Vector2f* value)
{
    SelfRectTransform(self).SetAnchorMin(*value);
}

void RectTransform_INTERNAL_get_anchorMax(ScriptingObject self, Vector2f* value)
{
    *value = SelfRectTransform(self).GetAnchorMax();
}

void RectTransform_INTERNAL_set_anchorMax(ScriptingObject self, const Vector2f* value)
{
    SelfRectTransform(self).SetAnchorMax(*value);
}

void RectTransform_INTERNAL_get_anchoredPosition(ScriptingObject self, Vector2f* value)
{
    *value = SelfRectTransform(self).GetAnchoredPosition();
}

void RectTransform_INTERNAL_set_anchoredPosition(ScriptingObject self, const Vector2f* value)
{
    SelfRectTransform(self).SetAnchoredPosition(*value);
}

void RectTransform_INTERNAL_get_sizeDelta(ScriptingObject self, Vector2f* value)
{
    *value = SelfRectTransform(self).GetSizeDelta();
}

void RectTransform_INTERNAL_set_sizeDelta(ScriptingObject self, const Vector2f* value)
{
    SelfRectTransform(self).SetSizeDelta(*value);
}

void RectTransform_INTERNAL_get_pivot(ScriptingObject self, Vector2f* value)
{
    *value = SelfRectTransform(self).GetPivot();
}

void RectTransform_INTERNAL_set_pivot(ScriptingObject self, const Vector2f* value)
{
    SelfRectTransform(self).SetPivot(*value);
}

// The utility's object arguments may all be missing.
int32_t RectTransformUtility_INTERNAL_CALL_RectangleContainsScreenPoint(ScriptingObject rect,
                                                                       const Vector2f* screenPoint,
                                                                       ScriptingObject camera)
{
    return RectangleContainsScreenPoint(ScriptingObjectToRectTransform(rect), *screenPoint,
                                        ScriptingObjectToCamera(camera))
               ? 1
               : 0;
}

void RectTransformUtility_INTERNAL_CALL_PixelAdjustPoint(const Vector2f* point, ScriptingObject elementTransform,
                                                         ScriptingObject canvas, Vector2f* output)
{
    *output = PixelAdjustPoint(*point, ScriptingObjectToTransform(elementTransform), ScriptingObjectToCanvas(canvas));
}

TransformRect RectTransformUtility_PixelAdjustRect(ScriptingObject rectTransform, ScriptingObject canvas)
{
    return PixelAdjustRect(ScriptingObjectToRectTransform(rectTransform), ScriptingObjectToCanvas(canvas));
}
} // namespace

void RegisterRectTransformBindings()
{
    RegisterInternalCall("KestoEngine.RectTransform::INTERNAL_get_rect", &RectTransform_INTERNAL_get_rect);
    RegisterInternalCall("KestoEngine.RectTransform::INTERNAL_get_anchorMin", &RectTransform_INTERNAL_get_anchorMin);
    RegisterInternalCall("KestoEngine.RectTransform::INTERNAL_set_anchorMin", &RectTransform_INTERNAL_set_anchorMin);
    RegisterInternalCall("KestoEngine.RectTransform::INTERNAL_get_anchorMax", &RectTransform_INTERNAL_get_anchorMax);
    RegisterInternalCall("KestoEngine.RectTransform::INTERNAL_set_anchorMax", &RectTransform_INTERNAL_set_anchorMax);
    RegisterInternalCall("KestoEngine.RectTransform::INTERNAL_get_anchoredPosition",
                         &RectTransform_INTERNAL_get_anchoredPosition);
    RegisterInternalCall("KestoEngine.RectTransform::INTERNAL_set_anchoredPosition",
                         &RectTransform_INTERNAL_set_anchoredPosition);
    RegisterInternalCall("KestoEngine.RectTransform::INTERNAL_get_sizeDelta", &RectTransform_INTERNAL_get_sizeDelta);
    RegisterInternalCall("KestoEngine.RectTransform::INTERNAL_set_sizeDelta", &RectTransform_INTERNAL_set_sizeDelta);
    RegisterInternalCall("KestoEngine.RectTransform::INTERNAL_get_pivot", &RectTransform_INTERNAL_get_pivot);
    RegisterInternalCall("KestoEngine.RectTransform::INTERNAL_set_pivot", &RectTransform_INTERNAL_set_pivot);
    RegisterInternalCall("KestoEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint",
                         &RectTransformUtility_INTERNAL_CALL_RectangleContainsScreenPoint);
    RegisterInternalCall("KestoEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint",
                         &RectTransformUtility_INTERNAL_CALL_PixelAdjustPoint);
    RegisterInternalCall("KestoEngine.RectTransformUtility::PixelAdjustRect", &RectTransformUtility_PixelAdjustRect);
}
