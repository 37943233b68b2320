#include "Runtime/Foundation/Geometry/MinMaxAABB.h"

#include <algorithm>

MinMaxAABB MinMaxBoxUnion(const MinMaxAABB& a, const MinMaxAABB& b)
{
    MinMaxAABB result;
    if (!a.IsEmpty())
        result = a;
    if (b.IsEmpty())
        return result;
    for (int i = 0; i < 3; ++i)
    {
        result.m_Min[i] = std::min({result.m_Min[i], b.m_Max[i], b.m_Min[i]});
        result.m_Max[i] = std::max({result.m_Max[i], b.m_Max[i], b.m_Min[i]});
    }
    return result;
}

void MinMaxAABBGetCorners(const MinMaxAABB& box, Vector3f outCorners[8])
{
    const Vector3f& lo = box.m_Min;
    const Vector3f& hi = box.m_Max;
    outCorners[0] = Vector3f(lo.x, lo.y, lo.z);
    outCorners[1] = Vector3f(hi.x, lo.y, lo.z);
    outCorners[2] = Vector3f(hi.x, hi.y, lo.z);
    outCorners[3] = Vector3f(lo.x, hi.y, lo.z);
    outCorners[4] = Vector3f(lo.x, lo.y, hi.z);
    outCorners[5] = Vector3f(hi.x, lo.y, hi.z);
    outCorners[6] = Vector3f(hi.x, hi.y, hi.z);
    outCorners[7] = Vector3f(lo.x, hi.y, hi.z);
}
