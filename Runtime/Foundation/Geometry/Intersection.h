#pragma once
// Tests between boxes, planes, rays, spheres and triangles. Each test's comparison sense
// (strict or inclusive) and epsilon are part of its contract; culling and the script
// API depend on them.

#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Geometry/Plane.h"
#include "Runtime/Foundation/Geometry/Ray.h"
#include "Runtime/Foundation/Geometry/Sphere.h"

#include <cstdint>

// Strict: a sphere whose squared distance equals its squared radius does not overlap.
bool SphereOverlapsAABB(const AABB& box, const Sphere& sphere);

// False when the box lies entirely on the outer side of some plane; a box touching a
// plane from outside is inside. A count of 0 gives true.
bool AABBInsidePlanes(const AABB& box, const Plane* planes, int count);
bool AABBInsideFrustum(const AABB& box, const Plane planes[6]);
// Over the planes whose bit is set (at most the first 32).
bool AABBInsidePlanesMask(const AABB& box, const Plane* planes, uint32_t mask);
// The script API's plane test: planes 0 to count - 1, at most 32 of them.
bool TestPlanesAABB(const Plane* planes, int count, const AABB& box);

// The distance to the nearest violated plane (positive), or 0 when none is violated.
float PointOutsidePlanesDistance(const Vector3f& point, const Plane* planes, int count);

// Slab method without epsilon. tEnter is negative when the origin is inside the box.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float& outEnter, float& outExit);
bool IntersectRayAABB(const Ray& ray, const AABB& box, float& outEnter);

// False for rays parallel to the plane (|n.direction| < 1e-6) and for hits at t <= 0;
// t is stored whenever the ray is not parallel.
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& outT);
// Both segment ends count.
bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f& outPoint);

// Moller-Trumbore; hits on edges and corners count, and so does t = 0.
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float& outT);
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c);

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);
