#pragma once
// Clipping of convex polygons against planes (Sutherland-Hodgman), the screen rectangle
// of clipped light volumes, and the point set of a frustum cut down to a box and
// stretched along a direction (shadow-caster culling). Polygons are packed vertices with
// one vertex-count byte per polygon; all working storage is fixed-size on the stack.

#include "Runtime/Foundation/Geometry/MinMaxAABB.h"
#include "Runtime/Foundation/Geometry/Plane.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>
#include <vector>

class Matrix4x4f;

inline constexpr int kMaxPolygonVertices = 255;

// Clips one polygon to the inner side of the plane (a vertex on the plane is inside).
// outVertices needs room for min(2 * vertexCount, 255) points. Every crossing point is
// also appended to cutPoints, whose count the caller zeroes before the first polygon
// clipped against a plane; at most 255 cut points are kept. A polygon of 2 or fewer (or
// more than 255) vertices yields nothing. True when anything is left.
bool ClipPolygonAgainstPlane(int vertexCount, const Vector3f* vertices, const Plane& plane, uint8_t& outVertexCount,
                             Vector3f* outVertices, uint8_t& cutPointCount, Vector3f* cutPoints);

// Clips each polygon against the plane, projects the remaining vertices with the matrix
// and grows bounds (initialised by the caller) around them; finally x and y are clamped
// to [-1, 1]. At most 64 polygons and 128 clipped vertices are taken.
void CalculateProjectedBoundsOfClippedPolygons(const Vector3f* vertices, const uint8_t* polygonVertexCounts, int polygonCount,
                                               const Plane& plane, const Matrix4x4f& matrix, MinMaxAABB& bounds);

// Cuts the frustum (eight corners) down to the box and appends each remaining vertex
// followed by the point where the ray from it along -direction leaves the box (when it
// meets the box at all).
void ClipFrustumToBoxAndExtrude(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                                std::vector<Vector3f>& outPoints);
// The slice of a view range that lies in the box, with each point's exit towards a light
// travelling along lightDirection; empty when the slice misses the box.
inline void ClipFrustumSliceToBounds(const Vector3f sliceCorners[8], const Vector3f& lightDirection,
                                     const MinMaxAABB& box, std::vector<Vector3f>& outPoints)
{
    ClipFrustumToBoxAndExtrude(sliceCorners, lightDirection, box, outPoints);
}
