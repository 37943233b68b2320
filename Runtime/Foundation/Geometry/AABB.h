#pragma once
// Axis-aligned box as center and extent (half the size on each axis, never negative for
// a valid box); it holds the points p with c - e <= p <= c + e on every axis.

#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"

class Matrix4x4f;

struct AABB
{
    Vector3f m_Center;
    Vector3f m_Extent;

    constexpr AABB() = default;
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }

    // Center and extent all zero.
    static const AABB zero;
};

inline constexpr AABB AABB::zero{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};

// Both bounds inclusive.
bool AABBContains(const AABB& box, const Vector3f& point);
// 0 inside and on the surface.
float AABBSqrDistance(const Vector3f& point, const AABB& box);
// Grows the box so that it holds the point.
void AABBEncapsulate(AABB& box, const Vector3f& point);

// x varies fastest, then y, then z.
void AABBGetCorners(const AABB& box, Vector3f outCorners[8]);

// Box of the box under an affine matrix (the fourth row is ignored).
AABB TransformAABB(const AABB& box, const Matrix4x4f& matrix);
// The same, from the eight transformed corners.
AABB TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix);
// Rotated about the origin, then translated.
AABB TransformAABBRotTrans(const AABB& box, const Vector3f& translation, const Quaternionf& rotation);
// Undoes that translation, then that rotation.
AABB InverseTransformAABBRotTrans(const AABB& box, const Vector3f& translation, const Quaternionf& rotation);

// Overlapping or touching.
bool AABBOverlap(const AABB& a, const AABB& b);
// Overlapping with positive depth on every axis.
bool AABBOverlapStrict(const AABB& a, const AABB& b);
