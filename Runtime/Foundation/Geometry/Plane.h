#pragma once
// Plane n.p + d = 0, four floats (normal, distance); a point is on the inner side when
// its signed distance is 0 or more. The normal need not be unit length, in which case
// distances are scaled by its length.

#include "Runtime/Foundation/Math/Vector3.h"

struct Plane
{
    Vector3f normal;
    float distance = 0.0f;

    constexpr Plane() = default;
    constexpr Plane(const Vector3f& n, float d) : normal(n), distance(d) {}
    constexpr Plane(float a, float b, float c, float d) : normal(a, b, c), distance(d) {}

    float GetDistanceToPoint(const Vector3f& p) const { return Dot(normal, p) + distance; }
    const float* GetPtr() const { return &normal.x; }
};

static_assert(sizeof(Plane) == 16, "arrays of planes are packed four floats per plane");
