#pragma once

#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Objects/Transform.h"

class Camera;
class Canvas;
class RectTransform;

// The screen-point questions scripts ask of a UI rectangle, and its pixel snapping.

// Whether the screen point falls on the rectangle. A missing rect transform contains every
// point. Without a camera the rectangle's world x and y are screen coordinates (a point on an
// edge is inside); with one, the camera's ray through the point is tested against the
// rectangle's two triangles, so a tilted rectangle answers by its projection.
bool RectangleContainsScreenPoint(RectTransform* rectTransform, const Vector2f& screenPoint, const Camera* camera);

// Snapping to the pixel grid of a screen-space canvas, for an element below it. The point or
// rectangle is returned as it is when the canvas or element is missing, the canvas is in world
// space or has no rect transform; a degenerate projection gives zero coordinates. A missing
// rect transform gives the zero rectangle.
Vector2f PixelAdjustPoint(const Vector2f& point, Transform* element, Canvas* canvas);
TransformRect PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas);
