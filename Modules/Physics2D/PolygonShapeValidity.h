#pragma once

#include "Runtime/Foundation/Math/Vector2.h"

#include <cstdint>

// Whether the library can build a proper convex polygon from the points: 3 to 8 of them, points
// nearer than 0.05 to an earlier one welded away, a counter-clockwise gift-wrapped hull of at most
// 8 points whose edges all have length and whose area is above the float epsilon; any point that
// is not finite fails it. The hull runs counter-clockwise whatever the input's winding, so
// mirrored corners pass.
bool IsValidPolygonShape(const Vector2f* points, int32_t count);
