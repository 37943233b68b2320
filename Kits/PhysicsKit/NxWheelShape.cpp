// The kit's ray-cast wheel: before each step a wheel casts its suspension ray down its own y
// axis; where it meets the ground the spring and damper push the actor up at the contact and
// the lateral tire function pushes against sideways sliding.
#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxJointConstraints.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Kits/PhysicsKit/NxSceneWorld.h"
#include "Kits/PhysicsKit/NxShape.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

bool NxTireFunctionDesc::isValid() const
{
    return std::isfinite(extremumSlip) && std::isfinite(asymptoteSlip) && std::isfinite(extremumValue) &&
           std::isfinite(asymptoteValue) && std::isfinite(stiffnessFactor) && extremumSlip > 0.0f &&
           extremumSlip < asymptoteSlip && extremumValue > 0.0f && asymptoteValue > 0.0f && stiffnessFactor >= 0.0f;
}

float NxTireFunctionDesc::hermiteEval(float slip) const
{
    const float s = std::fabs(slip);
    float value = asymptoteValue;
    if (s < extremumSlip)
    {
        const float t = s / extremumSlip;
        // Smooth rise from 0, flat at the extremum.
        value = extremumValue * (3.0f * t * t - 2.0f * t * t * t);
    }
    else if (s < asymptoteSlip)
    {
        const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        value = extremumValue + (asymptoteValue - extremumValue) * (3.0f * t * t - 2.0f * t * t * t);
    }
    return value * stiffnessFactor;
}

namespace wheel_step
{
// The nearest shape on the ray that is not the wheel's own actor's and not a trigger.
struct GroundReport final : NxUserRaycastReport
{
    const NxActor* own = nullptr;
    NxRaycastHit nearest;
    bool found = false;
    bool onHit(const NxRaycastHit& hit) override
    {
        if (&hit.shape->getActor() == own || (hit.shape->getDesc().shapeFlags & NX_TRIGGER_ENABLE) != 0 ||
            hit.shape->getType() == NxShapeType::Wheel)
            return true;
        if (!found || hit.distance < nearest.distance)
            nearest = hit;
        found = true;
        return true;
    }
};
} // namespace wheel_step

void NxStepWheels(NxActor& actor, float elapsedTime)
{
    if (!actor.isDynamic() || elapsedTime <= 0.0f || actor.readBodyFlag(NX_BF_KINEMATIC))
        return;
    btRigidBody& body = NxActorBody(actor);
    for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
    {
        NxShape& wheel = *actor.getShapes()[i];
        if (wheel.getType() != NxShapeType::Wheel)
            continue;
        const NxShapeDesc& desc = wheel.getDesc();
        const btTransform pose = ToBullet(wheel.getGlobalPose());
        const btVector3 up = pose.getBasis().getColumn(1).normalized();
        const float reach = desc.suspensionTravel + desc.radius;
        wheel_step::GroundReport ground;
        ground.own = &actor;
        actor.getScene().raycastAllShapes(NxRay{FromBullet(pose.getOrigin()), FromBullet(-up)}, ground, NX_ALL_SHAPES,
                                          0xFFFFFFFFu, reach);
        wheel.m_WheelTouches = ground.found;
        if (!ground.found)
        {
            wheel.m_WheelCompression = 0.0f;
            continue;
        }
        const btVector3 contact = ToBullet(ground.nearest.worldImpact);
        const float compression = reach - ground.nearest.distance;
        wheel.m_WheelContact = ground.nearest.worldImpact;
        wheel.m_WheelCompression = compression;
        const btVector3 arm = contact - body.getCenterOfMassPosition();
        const btVector3 velocity = body.getVelocityInLocalPoint(arm);
        const float rest = desc.suspension.targetValue * desc.suspensionTravel;
        const float load = std::max(
            desc.suspension.spring * (compression - rest) - desc.suspension.damper * velocity.dot(up), 0.0f);
        btVector3 force = up * load;
        // Sideways sliding along the ground against the lateral tire function.
        const btVector3 side = pose.getBasis().getColumn(0).normalized();
        const btVector3 forward = pose.getBasis().getColumn(2).normalized();
        const float lateral = velocity.dot(side);
        const float longitudinal = velocity.dot(forward);
        if (std::fabs(lateral) > 1e-4f)
        {
            const float slip = std::atan2(std::fabs(lateral), std::max(std::fabs(longitudinal), 0.1f));
            const float grip = desc.lateralTireForceFunction.hermiteEval(slip) * load;
            // No more than stops the sliding within the step.
            const float stop = std::fabs(lateral) / (elapsedTime * std::max(body.getInvMass(), 1e-6f));
            force -= side * std::copysign(std::min(grip, stop), lateral);
        }
        body.applyForce(force, arm);
        body.activate();
    }
}

void NxShape::setSuspensionTravel(float travel)
{
    NxShapeDesc changed = m_Desc;
    changed.suspensionTravel = travel;
    ChangeDesc(changed);
}

void NxShape::setSuspension(const NxWheelSpringDesc& spring)
{
    NxShapeDesc changed = m_Desc;
    changed.suspension = spring;
    ChangeDesc(changed);
}

void NxShape::setLongitudalTireForceFunction(const NxTireFunctionDesc& function)
{
    NxShapeDesc changed = m_Desc;
    changed.longitudalTireForceFunction = function;
    ChangeDesc(changed);
}

void NxShape::setLateralTireForceFunction(const NxTireFunctionDesc& function)
{
    NxShapeDesc changed = m_Desc;
    changed.lateralTireForceFunction = function;
    ChangeDesc(changed);
}

void NxShape::setInverseWheelMass(float inverseMass)
{
    NxShapeDesc changed = m_Desc;
    changed.inverseWheelMass = inverseMass;
    ChangeDesc(changed);
}

bool NxShape::getContact(NxVec3& point, float& suspensionCompression) const
{
    point = m_WheelContact;
    suspensionCompression = m_WheelCompression;
    return m_WheelTouches;
}
