#pragma once

#include "Runtime/Foundation/Math/Vector2.h"

#include <cstdint>
#include <vector>

// Splits closed contours into convex pieces of at most 8 vertices. The region inside an odd
// number of contours is solid, so a contour inside another cuts a hole. The GLU tessellator
// gives triangles; neighbouring ones are then merged greedily while the union stays convex.
// Each piece lists its vertices counter-clockwise.
struct ConvexPiece2D
{
    static constexpr int32_t kMaxVertices = 8;
    int32_t count = 0;
    Vector2f vertices[kMaxVertices];
};

// False when the tessellator fails; empty contours are passed over.
bool TessellateIntoConvexPieces2D(const std::vector<std::vector<Vector2f>>& contours,
                                  std::vector<ConvexPiece2D>& pieces);
