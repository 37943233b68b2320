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
    case NxShapeType::HeightField:
    {
        const auto scaleTaken = [](float scale) { return std::isfinite(scale) && scale != 0.0f; };
        return heightField != nullptr && scaleTaken(heightScale) && scaleTaken(rowScale) && scaleTaken(columnScale) &&
               materialIndexHighBits < 0x200 && (holeMaterial < 0x80 || holeMaterial == kNxNoHoleMaterial);
    }
    case NxShapeType::Wheel:
        return std::isfinite(radius) && radius > 0.0f && std::isfinite(suspensionTravel) && suspensionTravel > 0.0f &&
               std::isfinite(suspension.spring) && suspension.spring >= 0.0f && std::isfinite(suspension.damper) &&
               suspension.damper >= 0.0f && std::isfinite(suspension.targetValue) &&
               longitudalTireForceFunction.isValid() && lateralTireForceFunction.isValid() &&
               std::isfinite(inverseWheelMass) && inverseWheelMass > 0.0f && std::isfinite(motorTorque) &&
               std::isfinite(brakeTorque) && brakeTorque >= 0.0f && std::isfinite(steerAngle);
    }
    return false;
}
