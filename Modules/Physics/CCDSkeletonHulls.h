#pragma once

#include "Kits/PhysicsKit/NxMath.h"

class NxCCDSkeleton;

// The closed hulls fast primitives sweep in continuous collision detection, made in the kit's
// SDK; null without an SDK. Sizes are the kit's, already scaled.

// The 8 corners of the box of these half extents, 12 triangles.
NxCCDSkeleton* CreateBoxCCDSkeleton(const NxVec3& halfExtents);
// An octahedron: the 6 points at the radius on each axis, 8 triangles.
NxCCDSkeleton* CreateSphereCCDSkeleton(float radius);
// Along y: two apexes at +-(radius + height) and rings of four points at the radius across at
// heights +-height, 16 triangles.
NxCCDSkeleton* CreateCapsuleCCDSkeleton(float radius, float height);
