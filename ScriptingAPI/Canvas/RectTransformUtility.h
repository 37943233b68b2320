#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>

// KestoEngine.RectTransformUtility: screen points against UI rectangles, pixel snapping, and
// the mirroring and transposing of layouts. A camera may be missing everywhere: screen
// coordinates then serve as world coordinates, as for screen-overlay canvases.
namespace KestoEngine
{
struct Camera;
struct Canvas;
struct RectTransform;
struct Transform;

struct RectTransformUtility : lintra::Object
{
    LINTRA_OBJECT(RectTransformUtility, lintra::Object)

    static bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* cam);
    static bool INTERNAL_CALL_RectangleContainsScreenPoint(RectTransform* rect, Vector2& screenPoint, Camera* cam);
    static Vector2 PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas);
    static void PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas, Vector2& output);
    static void INTERNAL_CALL_PixelAdjustPoint(Vector2& point, Transform* elementTransform, Canvas* canvas,
                                               Vector2& output);
    static Rect PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas);

    // The camera's ray through the point, or without a camera the ray from (x, y, -100) along +z.
    static Ray ScreenPointToRay(Camera* cam, Vector2 screenPos);
    // Where the ray through the point meets the rectangle's plane; false (and zero) when it does
    // not meet it in front of the ray's origin.
    static bool ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                   Vector3& worldPoint);
    // The same point in the rectangle's own space (relative to its pivot).
    static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                   Vector2& localPoint);
    // Mirrors along axis 0 (x) or 1 (y); children, when recursive, always have their positions
    // mirrored too.
    static void FlipLayoutOnAxis(RectTransform* rect, int32_t axis, bool keepPositioning, bool recursive);
    // Swaps x and y.
    static void FlipLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive);

private:
    static Vector2 GetTransposed(Vector2 input);
};

void LinkRectTransformUtilityClasses();
} // namespace KestoEngine
