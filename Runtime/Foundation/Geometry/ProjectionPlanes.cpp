#include "Runtime/Foundation/Geometry/ProjectionPlanes.h"

#include "Runtime/Foundation/Math/Matrix4x4.h"

#include <cmath>

namespace
{
Plane RowCombination(const Matrix4x4f& m, int row, float sign)
{
    Plane plane(m.Get(3, 0) + sign * m.Get(row, 0), m.Get(3, 1) + sign * m.Get(row, 1),
                m.Get(3, 2) + sign * m.Get(row, 2), m.Get(3, 3) + sign * m.Get(row, 3));
    const float length = Magnitude(plane.normal);
    // A degenerate matrix leaves the plane as it is rather than dividing by zero.
    if (length > 0.0f)
    {
        plane.normal = plane.normal / length;
        plane.distance /= length;
    }
    return plane;
}
} // namespace

void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane outPlanes[kPlaneCount])
{
    outPlanes[kPlaneLeft] = RowCombination(matrix, 0, 1.0f);
    outPlanes[kPlaneRight] = RowCombination(matrix, 0, -1.0f);
    outPlanes[kPlaneBottom] = RowCombination(matrix, 1, 1.0f);
    outPlanes[kPlaneTop] = RowCombination(matrix, 1, -1.0f);
    outPlanes[kPlaneNear] = RowCombination(matrix, 2, 1.0f);
    outPlanes[kPlaneFar] = RowCombination(matrix, 2, -1.0f);
}
