#include "Runtime/Foundation/Geometry/Intersection.h"

#include "Runtime/Foundation/Math/SimdMath.h"

#include <cmath>

bool SphereOverlapsAABB(const AABB& box, const Sphere& sphere)
{
    return AABBSqrDistance(sphere.m_Center, box) < Sqr(sphere.m_Radius);
}

namespace
{
// Culling runs this per object and plane: the point term n.c + d is one four-wide dot
// product of (c, 1) with the plane, the extent term one of (e, 0) with its absolute value.
struct BoxForPlanes
{
    float4 center;
    float4 extent;

    explicit BoxForPlanes(const AABB& box)
        : center(Set4(box.m_Center.x, box.m_Center.y, box.m_Center.z, 1.0f))
        , extent(Set4(box.m_Extent.x, box.m_Extent.y, box.m_Extent.z, 0.0f))
    {
    }

    bool OutsideOf(const Plane& plane) const
    {
        const float4 p = Load4(plane.GetPtr());
        return SumLanes(MulAdd(AbsValue(p), extent, Mul(p, center))) < 0.0f;
    }
};
}

bool AABBInsidePlanes(const AABB& box, const Plane* planes, int count)
{
    const BoxForPlanes b(box);
    for (int i = 0; i < count; ++i)
    {
        if (b.OutsideOf(planes[i]))
            return false;
    }
    return true;
}

bool AABBInsideFrustum(const AABB& box, const Plane planes[6])
{
    return AABBInsidePlanes(box, planes, 6);
}

bool AABBInsidePlanesMask(const AABB& box, const Plane* planes, uint32_t mask)
{
    const BoxForPlanes b(box);
    for (int i = 0; i < 32; ++i)
    {
        const uint32_t bit = 1u << i;
        if (bit > mask)
            break;
        if ((mask & bit) != 0 && b.OutsideOf(planes[i]))
            return false;
    }
    return true;
}

bool TestPlanesAABB(const Plane* planes, int count, const AABB& box)
{
    uint32_t mask = 0;
    if (count == 6)
        mask = 0x3F;
    else
    {
        for (int i = 0; i < count && i < 32; ++i)
            mask |= 1u << i;
    }
    return AABBInsidePlanesMask(box, planes, mask);
}

float PointOutsidePlanesDistance(const Vector3f& point, const Plane* planes, int count)
{
    float nearestViolation = -kInfinity;
    bool violated = false;
    for (int i = 0; i < count; ++i)
    {
        const float distance = planes[i].GetDistanceToPoint(point);
        if (distance < 0.0f && distance > nearestViolation)
        {
            nearestViolation = distance;
            violated = true;
        }
    }
    return violated ? -nearestViolation : 0.0f;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float& outEnter, float& outExit)
{
    float tEnter = -kInfinity;
    float tExit = kInfinity;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float inverse = 1.0f / ray.m_Direction[axis];
        const float offset = box.m_Center[axis] - ray.m_Origin[axis];
        const float t1 = inverse * (offset + box.m_Extent[axis]);
        const float t2 = inverse * (offset - box.m_Extent[axis]);
        // Written as comparisons so that a slab distance that is not a number changes nothing.
        const float nearT = t1 < t2 ? t1 : t2;
        const float farT = t1 < t2 ? t2 : t1;
        if (farT < tExit)
            tExit = farT;
        if (nearT > tEnter)
            tEnter = nearT;
        if (tExit < tEnter || tExit < 0.0f)
            return false;
    }
    outEnter = tEnter;
    outExit = tExit;
    return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float& outEnter)
{
    float exit;
    return IntersectRayAABB(ray, box, outEnter, exit);
}

bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& outT)
{
    const float denominator = Dot(plane.normal, ray.m_Direction);
    if (std::fabs(denominator) < 1e-6f)
        return false;
    outT = (-Dot(plane.normal, ray.m_Origin) - plane.distance) / denominator;
    return outT > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f& outPoint)
{
    const Vector3f segment = p1 - p0;
    const float denominator = Dot(plane.normal, segment);
    if (std::fabs(denominator) < 1e-6f)
        return false;
    const float t = (-Dot(plane.normal, p0) - plane.distance) / denominator;
    if (t < 0.0f || t > 1.0f)
        return false;
    outPoint = p0 + segment * t;
    return true;
}

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float& outT)
{
    const Vector3f e1 = b - a;
    const Vector3f e2 = c - a;
    const Vector3f p = Cross(ray.m_Direction, e2);
    const float det = Dot(e1, p);
    if (std::fabs(det) < 1e-6f)
        return false;
    const float inverseDet = 1.0f / det;

    const Vector3f s = ray.m_Origin - a;
    const float u = Dot(s, p) * inverseDet;
    if (u < 0.0f || u > 1.0f)
        return false;

    const Vector3f q = Cross(s, e1);
    const float w = Dot(ray.m_Direction, q) * inverseDet;
    if (w < 0.0f || u + w > 1.0f)
        return false;

    const float t = Dot(e2, q) * inverseDet;
    if (t < 0.0f)
        return false;
    outT = t;
    return true;
}

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    float t;
    return IntersectRayTriangle(ray, a, b, c, t);
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return 0.5f * Magnitude(Cross(b - a, c - a));
}
