// The kit's ray-cast wheel: before each step a wheel casts its suspension ray down its own y
// axis; where it meets the ground the spring and damper push the actor up at the contact, the
// lateral tire function pushes against sideways sliding and the longitudinal one, over the slip
// between the turning rim and the ground, pulls the actor along and the axle back. The motor's
// torque turns the axle, the brake's holds it.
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
        // A rise from 0 as steep as twice the straight line to the extremum, flat there: a
        // little slip already grips, as a tire's does.
        value = extremumValue * t * (2.0f - t);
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

// One wheel's part of a step.
struct NxWheelStep
{
    // The ground under the wheel along its suspension ray; false when it meets none.
    static bool FindGround(NxActor& actor, NxShape& wheel);
    static void TurnAxle(NxShape& wheel, float elapsedTime, float groundTorque);
    static void Step(btRigidBody& body, NxShape& wheel, float elapsedTime, uint32_t touching);
};

void NxStepWheels(NxActor& actor, float elapsedTime)
{
    if (!actor.isDynamic() || elapsedTime <= 0.0f || actor.readBodyFlag(NX_BF_KINEMATIC))
        return;
    btRigidBody& body = NxActorBody(actor);
    // The ground under every wheel first: the wheels that touch it share the body between them.
    uint32_t touching = 0;
    for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
    {
        NxShape& wheel = *actor.getShapes()[i];
        if (wheel.getType() == NxShapeType::Wheel && NxWheelStep::FindGround(actor, wheel))
            ++touching;
    }
    for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
    {
        NxShape& wheel = *actor.getShapes()[i];
        if (wheel.getType() == NxShapeType::Wheel)
            NxWheelStep::Step(body, wheel, elapsedTime, touching);
    }
}

bool NxWheelStep::FindGround(NxActor& actor, NxShape& wheel)
{
    const NxShapeDesc& desc = wheel.getDesc();
    const btTransform pose = ToBullet(wheel.getGlobalPose());
    const btVector3 up = pose.getBasis().getColumn(1).normalized();
    wheel_step::GroundReport ground;
    ground.own = &actor;
    actor.getScene().raycastAllShapes(NxRay{FromBullet(pose.getOrigin()), FromBullet(-up)}, ground, NX_ALL_SHAPES,
                                      0xFFFFFFFFu, desc.suspensionTravel + desc.radius);
    wheel.m_WheelTouches = ground.found;
    wheel.m_WheelCompression = 0.0f;
    if (!ground.found)
        return false;
    wheel.m_WheelContact = ground.nearest.worldImpact;
    wheel.m_WheelCompression = desc.suspensionTravel + desc.radius - ground.nearest.distance;
    wheel.m_WheelGroundNormal = ground.nearest.worldNormal;
    return true;
}

// The axle's turning: the motor's torque and the ground's answer to the tire's pull, then the
// brake against whatever turning is left, never past standing still.
void NxWheelStep::TurnAxle(NxShape& wheel, float elapsedTime, float groundTorque)
{
    const NxShapeDesc& desc = wheel.getDesc();
    const float inertia = desc.radius * desc.radius / desc.inverseWheelMass;
    float speed = wheel.m_WheelAxleSpeed + elapsedTime * (desc.motorTorque - groundTorque) / inertia;
    const float braking = desc.brakeTorque * elapsedTime / inertia;
    speed = std::fabs(speed) <= braking ? 0.0f : speed - std::copysign(braking, speed);
    wheel.m_WheelAxleSpeed = std::isfinite(speed) ? speed : 0.0f;
}

void NxWheelStep::Step(btRigidBody& body, NxShape& wheel, float elapsedTime, uint32_t touching)
{
    const NxShapeDesc& desc = wheel.getDesc();
    if (!wheel.m_WheelTouches)
    {
        TurnAxle(wheel, elapsedTime, 0.0f);
        return;
    }
    const btTransform pose = ToBullet(wheel.getGlobalPose());
    const btVector3 up = pose.getBasis().getColumn(1).normalized();
    // The ground holds the wheel up along its normal and grips it along its own plane, whatever
    // the body's tilt: the wheel's forward and side (turned about its up axis by the steering)
    // laid onto that plane.
    btVector3 normal = ToBullet(wheel.m_WheelGroundNormal);
    normal = normal.length2() > 1e-12f ? normal.normalized() : up;
    const btQuaternion steer(up, desc.steerAngle);
    const auto onGround = [&normal](const btVector3& direction) {
        const btVector3 laid = direction - normal * normal.dot(direction);
        return laid.length2() > 1e-12f ? laid.normalized() : direction;
    };
    const btVector3 side = onGround(quatRotate(steer, pose.getBasis().getColumn(0)).normalized());
    const btVector3 forward = onGround(quatRotate(steer, pose.getBasis().getColumn(2)).normalized());
    const btVector3 contact = ToBullet(wheel.m_WheelContact);
    const btVector3 arm = contact - body.getCenterOfMassPosition();
    const btVector3 velocity = body.getVelocityInLocalPoint(arm);
    const float rest = desc.suspension.targetValue * desc.suspensionTravel;
    const float load = std::max(
        desc.suspension.spring * (wheel.m_WheelCompression - rest) - desc.suspension.damper * velocity.dot(normal),
        0.0f);
    btVector3 force = normal * load;
    const float lateral = velocity.dot(side);
    const float longitudinal = velocity.dot(forward);
    // How hard the contact point gives along a direction: the body's mass and its turning
    // there, shared by the touching wheels. No pull is larger than what stops the slip within
    // the step, or the wheels would shake the body.
    const float shares = static_cast<float>(touching);
    const auto give = [&](const btVector3& direction) {
        return std::max(body.computeImpulseDenominator(contact, direction), 1e-6f) * shares;
    };
    // Sideways sliding along the ground against the lateral tire function.
    if (std::fabs(lateral) > 1e-4f)
    {
        const float slip = std::atan2(std::fabs(lateral), std::max(std::fabs(longitudinal), 0.1f));
        const float grip = desc.lateralTireForceFunction.hermiteEval(slip) * load;
        const float stop = std::fabs(lateral) / (elapsedTime * give(side));
        force -= side * std::copysign(std::min(grip, stop), lateral);
    }
    // Forward grip: the tire's rim against the ground, the slip their difference of speed; the
    // longitudinal function of it, times the load, pulls the body and holds back the axle.
    const float slip = wheel.m_WheelAxleSpeed * desc.radius - longitudinal;
    const float grip = desc.longitudalTireForceFunction.hermiteEval(slip) * load;
    // A brake that holds the axle against the pull leaves the body alone to take up the slip.
    const float bodyGive = give(forward);
    const float heldStop = std::fabs(slip) / (elapsedTime * bodyGive);
    const bool held = desc.brakeTorque >= std::min(grip, heldStop) * desc.radius;
    const float stop = held ? heldStop : std::fabs(slip) / (elapsedTime * (bodyGive + desc.inverseWheelMass));
    const float pull = std::copysign(std::min(grip, stop), slip);
    force += forward * pull;
    TurnAxle(wheel, elapsedTime, pull * desc.radius);
    body.applyForce(force, arm);
    body.activate();
}

void NxShape::setSuspensionTravel(float travel)
{
    ChangeDescField(&NxShapeDesc::suspensionTravel, travel);
}

void NxShape::setSuspension(const NxWheelSpringDesc& spring)
{
    ChangeDescField(&NxShapeDesc::suspension, spring);
}

void NxShape::setLongitudalTireForceFunction(const NxTireFunctionDesc& function)
{
    ChangeDescField(&NxShapeDesc::longitudalTireForceFunction, function);
}

void NxShape::setLateralTireForceFunction(const NxTireFunctionDesc& function)
{
    ChangeDescField(&NxShapeDesc::lateralTireForceFunction, function);
}

void NxShape::setInverseWheelMass(float inverseMass)
{
    ChangeDescField(&NxShapeDesc::inverseWheelMass, inverseMass);
}

void NxShape::setMotorTorque(float torque)
{
    ChangeDescField(&NxShapeDesc::motorTorque, torque);
}

void NxShape::setBrakeTorque(float torque)
{
    ChangeDescField(&NxShapeDesc::brakeTorque, torque);
}

void NxShape::setSteerAngle(float radians)
{
    ChangeDescField(&NxShapeDesc::steerAngle, radians);
}

void NxShape::setAxleSpeed(float speed)
{
    if (std::isfinite(speed))
        m_WheelAxleSpeed = speed;
}

bool NxShape::getContact(NxVec3& point, float& suspensionCompression) const
{
    point = m_WheelContact;
    suspensionCompression = m_WheelCompression;
    return m_WheelTouches;
}
