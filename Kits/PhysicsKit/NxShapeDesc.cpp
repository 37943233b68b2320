#include "Kits/PhysicsKit/NxShapeDesc.h"

#include <cmath>

bool NxShapeDesc::isValid() const
{
    if (!NxIsFinite(localPose.position) || !NxIsFinite(localPose.orientation))
        return false;
    if (group >= kNxCollisionGroupCount)
        return false;
    switch (type)
    {
    case NxShapeType::Sphere:
        return std::isfinite(radius) && radius > 0.0f;
    case NxShapeType::Box:
        return NxIsFinite(dimensions) && dimensions.x >= 0.0f && dimensions.y >= 0.0f && dimensions.z >= 0.0f;
    case NxShapeType::Capsule:
        return std::isfinite(radius) && std::isfinite(height) && radius > 0.0f && height > 0.0f;
    case NxShapeType::Convex:
    case NxShapeType::TriangleMesh:
        return mesh != nullptr;
    }
    return false;
}
