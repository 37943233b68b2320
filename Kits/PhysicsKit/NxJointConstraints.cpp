#include "Kits/PhysicsKit/NxJointConstraints.h"

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxKitMemory.h"
#include "Kits/PhysicsKit/NxSceneWorld.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace joint_build
{
// The library measures angles about x within (-pi, pi] and about y within (-pi/2, pi/2): limits
// reaching past those are as good as free.
constexpr float kTwistReach = 3.14159f;
constexpr float kSwing1Reach = 1.5607964f;
constexpr float kSwing2Reach = 3.14159f;

enum Axis : int
{
    kLinearX = 0,
    kTwist = 3,
    kSwing1 = 4,
    kSwing2 = 5,
};

btRigidBody& BodyOf(NxActor* actor, btRigidBody& world)
{
    return actor != nullptr ? NxActorBody(*actor) : world;
}

btGeneric6DofSpring2Constraint* NewSixAxis(const NxJointDesc& desc, btRigidBody& world)
{
    return NxKitNew<btGeneric6DofSpring2Constraint>(BodyOf(desc.actor[0], world), BodyOf(desc.actor[1], world),
                                                     NxJointFrame(desc, 0), NxJointFrame(desc, 1), RO_XYZ);
}

void Lock(btGeneric6DofSpring2Constraint& constraint, int axis)
{
    constraint.setLimit(axis, 0.0f, 0.0f);
}

void Free(btGeneric6DofSpring2Constraint& constraint, int axis)
{
    constraint.setLimit(axis, 1.0f, -1.0f);
}

// An angular range; one that reaches past what the library measures is left free.
void LimitAngle(btGeneric6DofSpring2Constraint& constraint, int axis, float low, float high, float reach)
{
    if (low <= -reach && high >= reach)
        Free(constraint, axis);
    else
        constraint.setLimit(axis, std::max(low, -reach), std::min(high, reach));
}

void Drive(btGeneric6DofSpring2Constraint& constraint, int axis, const NxJointDriveDesc& drive, float target,
           float velocity)
{
    if ((drive.driveType & NX_D6JOINT_DRIVE_POSITION) != 0)
    {
        constraint.enableSpring(axis, true);
        constraint.setStiffness(axis, drive.spring);
        constraint.setDamping(axis, drive.damping);
        constraint.setEquilibriumPoint(axis, target);
    }
    if ((drive.driveType & NX_D6JOINT_DRIVE_VELOCITY) != 0)
    {
        constraint.enableMotor(axis, true);
        constraint.setTargetVelocity(axis, velocity);
        constraint.setMaxMotorForce(axis, drive.forceLimit);
    }
}

// Keeps the distance of the two anchors within bounds: one row along the line between them
// while a bound is crossed, or, with the spring on, forces before the step instead.
class DistanceConstraint : public btTypedConstraint
{
public:
    DistanceConstraint(btRigidBody& a, btRigidBody& b, const NxDistanceJointDesc& desc)
        : btTypedConstraint(CONTACT_CONSTRAINT_TYPE, a, b), m_PivotA(ToBullet(desc.localAnchor[0])),
          m_PivotB(ToBullet(desc.localAnchor[1])), m_Desc(desc)
    {
    }

    void getInfo1(btConstraintInfo1* info) override
    {
        info->m_numConstraintRows = 0;
        info->nub = 6;
        if ((m_Desc.flags & NX_DJF_SPRING_ENABLED) == 0 && Crossed() != 0.0f)
        {
            info->m_numConstraintRows = 1;
            info->nub = 5;
        }
    }

    void getInfo2(btConstraintInfo2* info) override
    {
        btVector3 a, b, n;
        const float distance = Measure(a, b, n);
        const float crossed = Crossed();
        const btVector3 armA = a - m_rbA.getCenterOfMassPosition();
        const btVector3 armB = b - m_rbB.getCenterOfMassPosition();
        const btVector3 angularA = armA.cross(n);
        const btVector3 angularB = armB.cross(n);
        for (int i = 0; i < 3; ++i)
        {
            info->m_J1linearAxis[i] = n[i];
            info->m_J1angularAxis[i] = angularA[i];
            info->m_J2linearAxis[i] = -n[i];
            info->m_J2angularAxis[i] = -angularB[i];
        }
        (void)distance;
        info->m_constraintError[0] = info->fps * info->erp * crossed;
        // Too far: pull the anchors together only; too near: push them apart only.
        info->m_lowerLimit[0] = crossed > 0.0f ? 0.0f : -SIMD_INFINITY;
        info->m_upperLimit[0] = crossed > 0.0f ? SIMD_INFINITY : 0.0f;
    }

    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0.0f; }

    void ApplySpring()
    {
        if ((m_Desc.flags & NX_DJF_SPRING_ENABLED) == 0)
            return;
        const float crossed = Crossed();
        if (crossed == 0.0f)
            return;
        btVector3 a, b, n;
        Measure(a, b, n);
        const btVector3 armA = a - m_rbA.getCenterOfMassPosition();
        const btVector3 armB = b - m_rbB.getCenterOfMassPosition();
        const float closing = (m_rbA.getVelocityInLocalPoint(armA) - m_rbB.getVelocityInLocalPoint(armB)).dot(n);
        const btVector3 force = n * (m_Desc.spring.spring * crossed - m_Desc.spring.damper * closing);
        m_rbA.applyForce(force, armA);
        m_rbB.applyForce(-force, armB);
        m_rbA.activate();
        m_rbB.activate();
    }

private:
    // The anchors in the world and the unit direction from the first to the second.
    float Measure(btVector3& a, btVector3& b, btVector3& n) const
    {
        a = m_rbA.getCenterOfMassTransform() * m_PivotA;
        b = m_rbB.getCenterOfMassTransform() * m_PivotB;
        n = b - a;
        const float distance = n.length();
        if (distance > 1e-6f)
            n /= distance;
        else
            n = btVector3(1.0f, 0.0f, 0.0f);
        return distance;
    }

    // How far the distance lies above the maximum (positive) or below the minimum (negative).
    float Crossed() const
    {
        btVector3 a, b, n;
        const float distance = Measure(a, b, n);
        if ((m_Desc.flags & NX_DJF_MAX_DISTANCE_ENABLED) != 0 && distance > m_Desc.maxDistance)
            return distance - m_Desc.maxDistance;
        if ((m_Desc.flags & NX_DJF_MIN_DISTANCE_ENABLED) != 0 && distance < m_Desc.minDistance)
            return distance - m_Desc.minDistance;
        return 0.0f;
    }

    btVector3 m_PivotA;
    btVector3 m_PivotB;
    NxDistanceJointDesc m_Desc;
};
} // namespace joint_build

using namespace joint_build;

btRigidBody& NxActorBody(NxActor& actor)
{
    return *actor.m_Body;
}

btTransform NxJointFrame(const NxJointDesc& desc, int side)
{
    btVector3 axis = ToBullet(desc.localAxis[side]).normalized();
    btVector3 normal = ToBullet(desc.localNormal[side]);
    normal -= axis * axis.dot(normal);
    if (normal.length2() < 1e-10f)
    {
        btVector3 unused;
        btPlaneSpace1(axis, normal, unused);
    }
    normal.normalize();
    const btVector3 binormal = axis.cross(normal);
    const btMatrix3x3 basis(axis.x(), normal.x(), binormal.x(), axis.y(), normal.y(), binormal.y(), axis.z(),
                            normal.z(), binormal.z());
    return btTransform(basis, ToBullet(desc.localAnchor[side]));
}

btTypedConstraint* NxBuildRevoluteConstraint(const NxRevoluteJointDesc& desc, btRigidBody& world)
{
    btGeneric6DofSpring2Constraint& hinge = *NewSixAxis(desc, world);
    for (int axis : {0, 1, 2, int{kSwing1}, int{kSwing2}})
        Lock(hinge, axis);
    if ((desc.flags & NX_RJF_LIMIT_ENABLED) != 0)
    {
        LimitAngle(hinge, kTwist, desc.limit.low.value, desc.limit.high.value, kTwistReach);
        hinge.setBounce(kTwist, std::max(desc.limit.low.restitution, desc.limit.high.restitution));
    }
    else
        Free(hinge, kTwist);
    if ((desc.flags & NX_RJF_MOTOR_ENABLED) != 0)
    {
        hinge.enableMotor(kTwist, true);
        hinge.setTargetVelocity(kTwist, desc.motor.velTarget);
        hinge.setMaxMotorForce(kTwist, desc.motor.maxForce);
    }
    if ((desc.flags & NX_RJF_SPRING_ENABLED) != 0)
    {
        hinge.enableSpring(kTwist, true);
        hinge.setStiffness(kTwist, desc.spring.spring);
        hinge.setDamping(kTwist, desc.spring.damper);
        hinge.setEquilibriumPoint(kTwist, desc.spring.targetValue);
    }
    return &hinge;
}

btTypedConstraint* NxBuildD6Constraint(const NxD6JointDesc& desc, btRigidBody& world)
{
    btGeneric6DofSpring2Constraint& six = *NewSixAxis(desc, world);
    const uint32_t linear[3] = {desc.xMotion, desc.yMotion, desc.zMotion};
    const NxJointDriveDesc* linearDrives[3] = {&desc.xDrive, &desc.yDrive, &desc.zDrive};
    const btVector3 position = ToBullet(desc.drivePosition);
    const btVector3 velocity = ToBullet(desc.driveLinearVelocity);
    for (int i = 0; i < 3; ++i)
    {
        if (linear[i] == NX_D6JOINT_MOTION_LOCKED)
            Lock(six, kLinearX + i);
        else if (linear[i] == NX_D6JOINT_MOTION_LIMITED)
        {
            six.setLimit(kLinearX + i, -desc.linearLimit.value, desc.linearLimit.value);
            six.setBounce(kLinearX + i, desc.linearLimit.restitution);
        }
        else
            Free(six, kLinearX + i);
        Drive(six, kLinearX + i, *linearDrives[i], position[i], velocity[i]);
    }
    struct Angular
    {
        int axis;
        uint32_t motion;
        float low;
        float high;
        float restitution;
        float reach;
    };
    const Angular angular[3] = {
        {kTwist, desc.twistMotion, desc.twistLimit.low.value, desc.twistLimit.high.value,
         std::max(desc.twistLimit.low.restitution, desc.twistLimit.high.restitution), kTwistReach},
        {kSwing1, desc.swing1Motion, -desc.swing1Limit.value, desc.swing1Limit.value, desc.swing1Limit.restitution,
         kSwing1Reach},
        {kSwing2, desc.swing2Motion, -desc.swing2Limit.value, desc.swing2Limit.value, desc.swing2Limit.restitution,
         kSwing2Reach},
    };
    // The target turn as small angles about the frame's axes.
    const btQuaternion turn = ToBullet(desc.driveOrientation);
    const float sign = turn.w() < 0.0f ? -2.0f : 2.0f;
    const btVector3 targetAngles(turn.x() * sign, turn.y() * sign, turn.z() * sign);
    const btVector3 angularVelocity = ToBullet(desc.driveAngularVelocity);
    const bool slerp = (desc.flags & NX_D6JOINT_SLERP_DRIVE) != 0;
    for (int i = 0; i < 3; ++i)
    {
        const Angular& a = angular[i];
        if (a.motion == NX_D6JOINT_MOTION_LOCKED)
            Lock(six, a.axis);
        else if (a.motion == NX_D6JOINT_MOTION_LIMITED)
        {
            LimitAngle(six, a.axis, a.low, a.high, a.reach);
            six.setBounce(a.axis, a.restitution);
        }
        else
            Free(six, a.axis);
        const NxJointDriveDesc& drive = slerp ? desc.slerpDrive : (i == 0 ? desc.twistDrive : desc.swingDrive);
        Drive(six, a.axis, drive, targetAngles[i], angularVelocity[i]);
    }
    return &six;
}

btTypedConstraint* NxBuildDistanceConstraint(const NxDistanceJointDesc& desc, btRigidBody& world)
{
    return NxKitNew<DistanceConstraint>(BodyOf(desc.actor[0], world), BodyOf(desc.actor[1], world), desc);
}

void NxPrepareConstraintStep(btTypedConstraint& constraint, float elapsedTime)
{
    if (elapsedTime > 0.0f && constraint.getConstraintType() == CONTACT_CONSTRAINT_TYPE)
        static_cast<DistanceConstraint&>(constraint).ApplySpring();
}
