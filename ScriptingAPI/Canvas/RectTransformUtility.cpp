#include "ScriptingAPI/Canvas/RectTransformUtility.h"

#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Plane.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(RectTransformUtility, "KestoEngine.dll", "KestoEngine", "RectTransformUtility", lintra::Object, lintra::kClassPublic | lintra::kClassSealed | lintra::kClassAbstract)
    LINTRA_METHOD(RectangleContainsScreenPoint, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(PixelAdjustPoint, Vector2 (*)(Vector2, Transform*, Canvas*), lintra::kMethodPublic)
    LINTRA_METHOD(PixelAdjustRect, lintra::kMethodPublic)
    LINTRA_METHOD(ScreenPointToRay, lintra::kMethodPublic)
    LINTRA_METHOD(ScreenPointToWorldPointInRectangle, lintra::kMethodPublic)
    LINTRA_METHOD(ScreenPointToLocalPointInRectangle, lintra::kMethodPublic)
    LINTRA_METHOD(FlipLayoutOnAxis, lintra::kMethodPublic)
    LINTRA_METHOD(FlipLayoutAxes, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkRectTransformUtilityClasses()
{
}

namespace
{
float& FlipAxisValue(Vector2& vector, int32_t axis)
{
    return axis == 0 ? vector.x : vector.y;
}
} // namespace

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* cam)
{
    return INTERNAL_CALL_RectangleContainsScreenPoint(rect, screenPoint, cam);
}

bool RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(RectTransform* rect, Vector2& screenPoint,
                                                                      Camera* cam)
{
    static int32_t (*s_Function)(RectTransform*, Vector2*, Camera*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint("
                                        "KestoEngine.RectTransform,KestoEngine.Vector2&,KestoEngine.Camera)")(
               rect, &screenPoint, cam) != 0;
}

Vector2 RectTransformUtility::PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas)
{
    Vector2 output;
    PixelAdjustPoint(point, elementTransform, canvas, output);
    return output;
}

void RectTransformUtility::PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas,
                                            Vector2& output)
{
    INTERNAL_CALL_PixelAdjustPoint(point, elementTransform, canvas, output);
}

void RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(Vector2& point, Transform* elementTransform, Canvas* canvas,
                                                          Vector2& output)
{
    static void (*s_Function)(Vector2*, Transform*, Canvas*, Vector2*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint("
                                 "KestoEngine.Vector2&,KestoEngine.Transform,KestoEngine.Canvas,KestoEngine.Vector2&)")(
        &point, elementTransform, canvas, &output);
}

Rect RectTransformUtility::PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas)
{
    static Rect (*s_Function)(RectTransform*, Canvas*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.RectTransformUtility::PixelAdjustRect("
                                        "KestoEngine.RectTransform,KestoEngine.Canvas)")(rectTransform, canvas);
}

Ray RectTransformUtility::ScreenPointToRay(Camera* cam, Vector2 screenPos)
{
    if (KestoEngine::Object::op_Inequality(cam, nullptr))
        return cam->ScreenPointToRay(Vector3(screenPos.x, screenPos.y, 0.0f));
    Ray ray;
    ray.m_Origin = Vector3(screenPos.x, screenPos.y, -100.0f);
    ray.m_Direction = Vector3(0.0f, 0.0f, 1.0f);
    return ray;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                              Vector3& worldPoint)
{
    worldPoint = Vector3(0.0f, 0.0f, 0.0f);
    const Ray ray = ScreenPointToRay(cam, screenPoint);
    // The plane faces back from the rectangle, towards a camera looking at its front.
    const Plane plane(lintra::NotNull(rect)->get_rotation() * Vector3(0.0f, 0.0f, -1.0f), rect->get_position());
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter))
        return false;
    worldPoint = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                              Vector2& localPoint)
{
    localPoint = Vector2(0.0f, 0.0f);
    Vector3 worldPoint;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, worldPoint))
        return false;
    const Vector3 local = rect->InverseTransformPoint(worldPoint);
    localPoint = Vector2(local.x, local.y);
    return true;
}

void RectTransformUtility::FlipLayoutOnAxis(RectTransform* rect, int32_t axis, bool keepPositioning, bool recursive)
{
    if (KestoEngine::Object::op_Equality(rect, nullptr))
        return;
    if (recursive)
    {
        for (int32_t i = 0; i < rect->get_childCount(); ++i)
        {
            if (auto* child = lintra::As<RectTransform>(rect->GetChild(i)))
                FlipLayoutOnAxis(child, axis, false, true);
        }
    }
    Vector2 pivot = rect->get_pivot();
    FlipAxisValue(pivot, axis) = 1.0f - FlipAxisValue(pivot, axis);
    rect->set_pivot(pivot);
    if (keepPositioning)
        return;
    Vector2 anchoredPosition = rect->get_anchoredPosition();
    FlipAxisValue(anchoredPosition, axis) = -FlipAxisValue(anchoredPosition, axis);
    rect->set_anchoredPosition(anchoredPosition);
    Vector2 anchorMin = rect->get_anchorMin();
    Vector2 anchorMax = rect->get_anchorMax();
    const float oldMin = FlipAxisValue(anchorMin, axis);
    FlipAxisValue(anchorMin, axis) = 1.0f - FlipAxisValue(anchorMax, axis);
    FlipAxisValue(anchorMax, axis) = 1.0f - oldMin;
    rect->set_anchorMin(anchorMin);
    rect->set_anchorMax(anchorMax);
}

void RectTransformUtility::FlipLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive)
{
    if (KestoEngine::Object::op_Equality(rect, nullptr))
        return;
    if (recursive)
    {
        for (int32_t i = 0; i < rect->get_childCount(); ++i)
        {
            if (auto* child = lintra::As<RectTransform>(rect->GetChild(i)))
                FlipLayoutAxes(child, false, true);
        }
    }
    rect->set_pivot(GetTransposed(rect->get_pivot()));
    rect->set_sizeDelta(GetTransposed(rect->get_sizeDelta()));
    if (keepPositioning)
        return;
    rect->set_anchoredPosition(GetTransposed(rect->get_anchoredPosition()));
    rect->set_anchorMin(GetTransposed(rect->get_anchorMin()));
    rect->set_anchorMax(GetTransposed(rect->get_anchorMax()));
}

Vector2 RectTransformUtility::GetTransposed(Vector2 input)
{
    return Vector2(input.y, input.x);
}
} // namespace KestoEngine
