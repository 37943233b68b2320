#pragma once

#include "Kits/PhysicsKit/NxMath.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"

// The kit shares no value types with the engine: these convert at the module's edge.

inline NxVec3 ToKit(const Vector3f& v)
{
    return NxVec3{v.x, v.y, v.z};
}

inline Vector3f FromKit(const NxVec3& v)
{
    return Vector3f(v.x, v.y, v.z);
}

inline NxQuat ToKit(const Quaternionf& q)
{
    return NxQuat{q.x, q.y, q.z, q.w};
}

inline Quaternionf FromKit(const NxQuat& q)
{
    return Quaternionf(q.x, q.y, q.z, q.w);
}

// The kit's ray-cast distance of a script's: +infinity reaches as far as the kit can.
inline float KitRayDistance(float distance)
{
    constexpr float kLargestFloat = 3.4028235e38f;
    return distance > kLargestFloat ? kLargestFloat : distance;
}
