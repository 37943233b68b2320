#pragma once
// Axis-aligned box as min and max corners. The empty box has min +infinity and max
// -infinity; a box counts as empty when all of its min is +infinity or all of its max is
// -infinity.

#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Math/MathUtility.h"
#include "Runtime/Foundation/Math/Vector3.h"

struct MinMaxAABB
{
    Vector3f m_Min{kInfinity, kInfinity, kInfinity};
    Vector3f m_Max{-kInfinity, -kInfinity, -kInfinity};

    constexpr MinMaxAABB() = default;
    constexpr MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}
    explicit MinMaxAABB(const AABB& box) : m_Min(box.GetMin()), m_Max(box.GetMax()) {}

    void Init()
    {
        m_Min = Vector3f(kInfinity, kInfinity, kInfinity);
        m_Max = Vector3f(-kInfinity, -kInfinity, -kInfinity);
    }

    bool IsEmpty() const
    {
        return (m_Min.x == kInfinity && m_Min.y == kInfinity && m_Min.z == kInfinity) ||
               (m_Max.x == -kInfinity && m_Max.y == -kInfinity && m_Max.z == -kInfinity);
    }

    void Encapsulate(const Vector3f& p)
    {
        m_Min = Min(m_Min, p);
        m_Max = Max(m_Max, p);
    }

    AABB ToAABB() const { return AABB((m_Max + m_Min) * 0.5f, (m_Max - m_Min) * 0.5f); }
};

// The smallest box holding both; empty boxes are ignored.
MinMaxAABB MinMaxBoxUnion(const MinMaxAABB& a, const MinMaxAABB& b);

// The min-z face, then the max-z face, both turning the same way.
void MinMaxAABBGetCorners(const MinMaxAABB& box, Vector3f outCorners[8]);
inline void GetBoxCorners(const MinMaxAABB& box, Vector3f outCorners[8])
{
    MinMaxAABBGetCorners(box, outCorners);
}
