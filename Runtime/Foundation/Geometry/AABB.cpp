#include "Runtime/Foundation/Geometry/AABB.h"

#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Rotation.h"

#include <cmath>

namespace
{
Vector3f RotateExtent(const Matrix3x3f& m, const Vector3f& e)
{
    Vector3f result;
    for (int i = 0; i < 3; ++i)
        result[i] = std::fabs(m.Get(i, 0) * e.x) + std::fabs(m.Get(i, 1) * e.y) + std::fabs(m.Get(i, 2) * e.z);
    return result;
}
}

bool AABBContains(const AABB& box, const Vector3f& point)
{
    for (int i = 0; i < 3; ++i)
    {
        if (!(point[i] >= box.m_Center[i] - box.m_Extent[i] && point[i] <= box.m_Center[i] + box.m_Extent[i]))
            return false;
    }
    return true;
}

float AABBSqrDistance(const Vector3f& point, const AABB& box)
{
    const Vector3f d = point - box.m_Center;
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float e = box.m_Extent[i];
        if (d[i] < -e)
            sum += Sqr(d[i] + e);
        else if (d[i] > e)
            sum += Sqr(d[i] - e);
    }
    return sum;
}

void AABBEncapsulate(AABB& box, const Vector3f& point)
{
    Vector3f min = box.GetMin();
    Vector3f max = box.GetMax();
    for (int i = 0; i < 3; ++i)
    {
        if (point[i] < min[i])
            min[i] = point[i];
        if (max[i] < point[i])
            max[i] = point[i];
    }
    box.m_Center = (max + min) * 0.5f;
    box.m_Extent = (max - min) * 0.5f;
}

void AABBGetCorners(const AABB& box, Vector3f outCorners[8])
{
    const Vector3f& c = box.m_Center;
    const Vector3f& e = box.m_Extent;
    for (int i = 0; i < 8; ++i)
    {
        outCorners[i] = Vector3f(c.x + ((i & 1) ? e.x : -e.x), c.y + ((i & 2) ? e.y : -e.y), c.z + ((i & 4) ? e.z : -e.z));
    }
}

AABB TransformAABB(const AABB& box, const Matrix4x4f& matrix)
{
    const Matrix3x3f m = Matrix3x3FromMatrix4x4(matrix);
    return AABB(m.MultiplyVector3(box.m_Center) + matrix.GetPosition(), RotateExtent(m, box.m_Extent));
}

AABB TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix)
{
    Vector3f corners[8];
    AABBGetCorners(box, corners);
    Vector3f min(kInfinity, kInfinity, kInfinity);
    Vector3f max(-kInfinity, -kInfinity, -kInfinity);
    for (const Vector3f& corner : corners)
    {
        const Vector3f p = matrix.MultiplyPoint3(corner);
        min = Min(min, p);
        max = Max(max, p);
    }
    return AABB((max + min) * 0.5f, (max - min) * 0.5f);
}

AABB TransformAABBRotTrans(const AABB& box, const Vector3f& translation, const Quaternionf& rotation)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(rotation, m);
    return AABB(m.MultiplyVector3(box.m_Center) + translation, RotateExtent(m, box.m_Extent));
}

AABB InverseTransformAABBRotTrans(const AABB& box, const Vector3f& translation, const Quaternionf& rotation)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(Conjugate(rotation), m);
    return AABB(m.MultiplyVector3(box.m_Center - translation), RotateExtent(m, box.m_Extent));
}

bool AABBOverlap(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
    {
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) <= a.m_Extent[i] + b.m_Extent[i]))
            return false;
    }
    return true;
}

bool AABBOverlapStrict(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
    {
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) < a.m_Extent[i] + b.m_Extent[i]))
            return false;
    }
    return true;
}
