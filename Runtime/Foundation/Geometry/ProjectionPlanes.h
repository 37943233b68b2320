#pragma once

#include "Runtime/Foundation/Geometry/Plane.h"

class Matrix4x4f;

enum ProjectionPlane : int
{
    kPlaneLeft = 0,
    kPlaneRight,
    kPlaneBottom,
    kPlaneTop,
    kPlaneNear,
    kPlaneFar,
    kPlaneCount,
};

// The six planes of a clip matrix (world-to-clip gives world-space planes), normals pointing
// inside and of unit length, in the order of ProjectionPlane.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane outPlanes[kPlaneCount]);
