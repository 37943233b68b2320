#pragma once
// The convex shape an obstacle cuts out of a tile: its box grown by the agent the tile was built
// for, as planes relative to the tile's centre. A point is inside when every plane's signed
// distance is negative.

#include <cstdint>

constexpr int kMaxCarvePlanes = 12;

struct CarvePlane
{
    float normal[3];
    float d;

    float Distance(const float* p) const { return normal[0] * p[0] + normal[1] * p[1] + normal[2] * p[2] + d; }
};

struct CarveShape
{
    CarvePlane planes[kMaxCarvePlanes];
    int planeCount = 0;
};

// matrix: local-to-world, column-major (columns 0..2 the box axes with scale, 12..14 the
// translation); the world bounds are the box's world box. The agent stands on its feet: it
// reaches r sideways and h upward, so the box grows r sideways and h downward, never upward.
// Six face planes, then a bevel pair for each world axis no box axis lies within 10 degrees of.
// False (no shape) when a box axis has no length.
bool BuildCarveShape(const float* matrix, const float* halfExtents, const float* boundsMin, const float* boundsMax,
                     float h, float r, const float* centre, CarveShape& shape);
