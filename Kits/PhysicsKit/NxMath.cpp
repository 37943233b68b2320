#include "Kits/PhysicsKit/NxMath.h"

#include <cmath>

bool NxIsFinite(const NxVec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool NxIsFinite(const NxQuat& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
