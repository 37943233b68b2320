#include "Kits/PhysicsKit/NxJoint.h"

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxJointConstraints.h"
#include "Kits/PhysicsKit/NxKitMemory.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Kits/PhysicsKit/NxSceneWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace joint_checks
{
constexpr float kLargestForce = 3.4028235e38f;

bool Positive(float value)
{
    return !std::isnan(value) && value > 0.0f;
}

bool NotNegative(float value)
{
    return std::isfinite(value) && value >= 0.0f;
}

bool NotNegativeLimit(float value)
{
    return !std::isnan(value) && value >= 0.0f;
}

bool LongEnough(const NxVec3& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z > 1e-12f;
}

bool ValidSoftLimit(const NxJointLimitSoftDesc& limit)
{
    return std::isfinite(limit.value) && NotNegative(limit.restitution) && limit.restitution <= 1.0f &&
           NotNegative(limit.spring) && NotNegative(limit.damping);
}

bool ValidDrive(const NxJointDriveDesc& drive)
{
    return drive.driveType <= 3 && NotNegative(drive.spring) && NotNegative(drive.damping) &&
           NotNegativeLimit(drive.forceLimit);
}
} // namespace joint_checks

using namespace joint_checks;

bool NxJointDesc::isValid() const
{
    if (actor[0] == actor[1])
        return false;
    const bool dynamic0 = actor[0] != nullptr && actor[0]->isDynamic();
    const bool dynamic1 = actor[1] != nullptr && actor[1]->isDynamic();
    if (!dynamic0 && !dynamic1)
        return false;
    if (actor[0] != nullptr && actor[1] != nullptr && &actor[0]->getScene() != &actor[1]->getScene())
        return false;
    for (int i = 0; i < 2; ++i)
    {
        if (!NxIsFinite(localAnchor[i]) || !NxIsFinite(localAxis[i]) || !NxIsFinite(localNormal[i]) ||
            !LongEnough(localAxis[i]) || !LongEnough(localNormal[i]))
            return false;
    }
    return Positive(maxForce) && Positive(maxTorque);
}

bool NxRevoluteJointDesc::isValid() const
{
    if (!NxJointDesc::isValid())
        return false;
    if (!std::isfinite(limit.low.value) || !std::isfinite(limit.high.value) || limit.low.value > limit.high.value)
        return false;
    if (!NotNegative(spring.spring) || !NotNegative(spring.damper) || !std::isfinite(spring.targetValue))
        return false;
    return NotNegativeLimit(motor.maxForce) && !std::isnan(motor.velTarget) && NotNegativeLimit(projectionDistance) &&
           !std::isnan(projectionAngle);
}

bool NxD6JointDesc::isValid() const
{
    if (!NxJointDesc::isValid())
        return false;
    for (uint32_t motion : {xMotion, yMotion, zMotion, swing1Motion, swing2Motion, twistMotion})
    {
        if (motion > NX_D6JOINT_MOTION_FREE)
            return false;
    }
    if (!ValidSoftLimit(linearLimit) || linearLimit.value < 0.0f || !ValidSoftLimit(swing1Limit) ||
        swing1Limit.value < 0.0f || !ValidSoftLimit(swing2Limit) || swing2Limit.value < 0.0f ||
        !ValidSoftLimit(twistLimit.low) || !ValidSoftLimit(twistLimit.high) ||
        twistLimit.low.value > twistLimit.high.value)
        return false;
    for (const NxJointDriveDesc* drive : {&xDrive, &yDrive, &zDrive, &swingDrive, &twistDrive, &slerpDrive})
    {
        if (!ValidDrive(*drive))
            return false;
    }
    return NxIsFinite(drivePosition) && NxIsFinite(driveOrientation) && NxIsFinite(driveLinearVelocity) &&
           NxIsFinite(driveAngularVelocity) && NotNegativeLimit(projectionDistance) && !std::isnan(projectionAngle) &&
           std::isfinite(gearRatio);
}

bool NxDistanceJointDesc::isValid() const
{
    if (!NxJointDesc::isValid())
        return false;
    if (!NotNegativeLimit(minDistance) || !NotNegativeLimit(maxDistance))
        return false;
    const uint32_t bothBounds = NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED;
    if ((flags & bothBounds) == bothBounds && maxDistance < minDistance)
        return false;
    return NotNegative(spring.spring) && NotNegative(spring.damper);
}

void NxJoint::setMaxForce(float force)
{
    if (std::isnan(force) || force <= 0.0f)
        return;
    m_MaxForce = force;
}

void NxJoint::setBreakable(float maxForce, float maxTorque)
{
    if (!Positive(maxForce) || !Positive(maxTorque))
        return;
    m_MaxForce = maxForce;
    m_MaxTorque = maxTorque;
}

bool NxJoint::isBroken() const
{
    return m_Constraint != nullptr && !m_Constraint->isEnabled();
}

NxJointState NxJoint::getState() const
{
    if (m_Constraint == nullptr)
        return NX_JS_UNBOUND;
    return isBroken() ? NX_JS_BROKEN : NX_JS_SIMULATING;
}

namespace joint_checks
{
// The stored description with the break limits and user data as they are now.
template <class Desc>
void SaveShared(Desc& desc, const Desc& stored, float maxForce, float maxTorque, void* userData)
{
    desc = stored;
    desc.maxForce = maxForce;
    desc.maxTorque = maxTorque;
    desc.userData = userData;
}
} // namespace joint_checks

bool NxJoint::saveToDesc(NxRevoluteJointDesc& desc) const
{
    if (m_Type != NX_JOINT_REVOLUTE)
        return false;
    SaveShared(desc, m_Revolute, m_MaxForce, m_MaxTorque, userData);
    return true;
}

bool NxJoint::saveToDesc(NxD6JointDesc& desc) const
{
    if (m_Type != NX_JOINT_D6)
        return false;
    SaveShared(desc, m_D6, m_MaxForce, m_MaxTorque, userData);
    return true;
}

bool NxJoint::saveToDesc(NxDistanceJointDesc& desc) const
{
    if (m_Type != NX_JOINT_DISTANCE)
        return false;
    SaveShared(desc, m_Distance, m_MaxForce, m_MaxTorque, userData);
    return true;
}

bool NxJoint::loadFromDesc(const NxRevoluteJointDesc& desc)
{
    if (m_Type != NX_JOINT_REVOLUTE || !desc.isValid())
        return false;
    m_Revolute = desc;
    return Build(desc);
}

bool NxJoint::loadFromDesc(const NxD6JointDesc& desc)
{
    if (m_Type != NX_JOINT_D6 || !desc.isValid())
        return false;
    m_D6 = desc;
    return Build(desc);
}

bool NxJoint::loadFromDesc(const NxDistanceJointDesc& desc)
{
    if (m_Type != NX_JOINT_DISTANCE || !desc.isValid())
        return false;
    m_Distance = desc;
    return Build(desc);
}

bool NxJoint::Build(const NxJointDesc& desc)
{
    btDiscreteDynamicsWorld& world = *m_Scene->m_World->world;
    // The world side of a joint: a body of the joint's own, so that nothing the library keeps
    // for it outlives the kit's allocator.
    if (m_WorldBody == nullptr)
        m_WorldBody = NxKitNew<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, nullptr));
    btTypedConstraint* constraint = nullptr;
    switch (desc.getType())
    {
    case NX_JOINT_REVOLUTE:
        constraint = NxBuildRevoluteConstraint(static_cast<const NxRevoluteJointDesc&>(desc), *m_WorldBody);
        break;
    case NX_JOINT_D6:
        constraint = NxBuildD6Constraint(static_cast<const NxD6JointDesc&>(desc), *m_WorldBody);
        break;
    case NX_JOINT_DISTANCE:
        constraint = NxBuildDistanceConstraint(static_cast<const NxDistanceJointDesc&>(desc), *m_WorldBody);
        break;
    default:
        return false;
    }
    if (constraint == nullptr)
        return false;
    if (m_Constraint != nullptr)
    {
        world.removeConstraint(m_Constraint);
        NxKitDelete(m_Constraint);
    }
    if (m_Feedback == nullptr)
        m_Feedback = NxKitNew<btJointFeedback>();
    m_Constraint = constraint;
    m_BreakReported = false;
    m_Constraint->setJointFeedback(m_Feedback);
    m_Actors[0] = desc.actor[0];
    m_Actors[1] = desc.actor[1];
    m_MaxForce = desc.maxForce;
    m_MaxTorque = desc.maxTorque;
    userData = desc.userData;
    world.addConstraint(m_Constraint, (desc.jointFlags & NX_JF_COLLISION_ENABLED) == 0);
    for (NxActor* actor : m_Actors)
    {
        if (actor != nullptr && actor->isDynamic())
            actor->wakeUp();
    }
    return true;
}

void NxJoint::PrepareStep(float elapsedTime)
{
    if (!m_Constraint->isEnabled())
        return;
    m_Constraint->setBreakingImpulseThreshold(
        m_MaxForce >= kLargestForce || elapsedTime <= 0.0f ? SIMD_INFINITY : m_MaxForce * elapsedTime);
    NxPrepareConstraintStep(*m_Constraint, elapsedTime);
}

void NxJoint::CheckTorque()
{
    if (m_MaxTorque >= kLargestForce || !m_Constraint->isEnabled())
        return;
    if (m_Feedback->m_appliedTorqueBodyA.length() > m_MaxTorque ||
        m_Feedback->m_appliedTorqueBodyB.length() > m_MaxTorque)
        m_Constraint->setEnabled(false);
}
