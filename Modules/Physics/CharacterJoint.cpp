#include "Modules/Physics/CharacterJoint.h"

#include "Modules/Physics/PhysicsKitConversions.h"

#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Foundation/Math/Rotation.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>
#include <cmath>

NxJointLimitSoftDesc KitAngularLimit(const SoftJointLimit& limit)
{
    return NxJointLimitSoftDesc{JointRadians(limit.limit), limit.bounciness, limit.spring, limit.damper};
}

NxJointLimitSoftPairDesc KitTwistLimits(const SoftJointLimit& low, const SoftJointLimit& high)
{
    const NxJointLimitSoftDesc kitLow = KitAngularLimit(low);
    const NxJointLimitSoftDesc kitHigh = KitAngularLimit(high);
    if (kitLow.value > kitHigh.value)
        return NxJointLimitSoftPairDesc{kitHigh, kitLow};
    return NxJointLimitSoftPairDesc{kitLow, kitHigh};
}

void CharacterJoint::RegisterClassCallbacks()
{
    ClassRegistration<CharacterJoint>::RegisterClassCallbacks();
}

void CharacterJoint::Reset()
{
    Base::Reset();
    m_RotationDriveSpring = 50.0f;
    m_RotationDriveDamper = 5.0f;
    m_RotationDriveMaximumForce = 20.0f;
    m_LowTwistLimit = SoftJointLimit{-20.0f, 0.0f, 0.0f, 0.0f};
    m_HighTwistLimit = SoftJointLimit{70.0f, 0.0f, 0.0f, 0.0f};
    m_Swing1Limit = SoftJointLimit{40.0f, 0.0f, 0.0f, 0.0f};
    m_Swing2Limit = SoftJointLimit{0.0f, 0.0f, 0.0f, 0.0f};
}

void CharacterJoint::CheckConsistency()
{
    Base::CheckConsistency();
    m_LowTwistLimit.limit = std::clamp(m_LowTwistLimit.limit, -180.0f, 180.0f);
    m_HighTwistLimit.limit = std::clamp(m_HighTwistLimit.limit, -180.0f, 180.0f);
    m_Swing1Limit.limit = std::clamp(m_Swing1Limit.limit, 0.0f, 180.0f);
    m_Swing2Limit.limit = std::clamp(m_Swing2Limit.limit, 0.0f, 180.0f);
}

void CharacterJoint::CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    Transform& own = *GetOwnTransform();
    Vector3f localAxis = SqrMagnitude(m_Axis) < 0.00001f ? Vector3f(1.0f, 0.0f, 0.0f) : m_Axis;
    Vector3f swing = m_SwingAxis;
    OrthonormalizeJointAxes(localAxis, swing);
    anchor = own.TransformPoint(GetAnchor());
    axis = own.TransformDirection(localAxis);
    normal = own.TransformDirection(swing);
    Matrix3x3f frame;
    const Vector3f third = Cross(axis, normal);
    for (int row = 0; row < 3; ++row)
    {
        frame.Get(row, 0) = axis[row];
        frame.Get(row, 1) = normal[row];
        frame.Get(row, 2) = third[row];
    }
    Quaternionf frameRotation;
    Matrix3x3ToQuaternion(frame, frameRotation);
    m_JointFrameRotation = frameRotation * Inverse(own.GetRotation());
}

void CharacterJoint::FillDesc(NxD6JointDesc& desc) const
{
    desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LIMITED;
    desc.twistLimit = KitTwistLimits(m_LowTwistLimit, m_HighTwistLimit);
    desc.swing1Limit = KitAngularLimit(m_Swing1Limit);
    desc.swing2Limit = KitAngularLimit(m_Swing2Limit);
    const NxJointDriveDesc drive{m_RotationDriveType, m_RotationDriveSpring, m_RotationDriveDamper,
                                 m_RotationDriveMaximumForce};
    desc.swingDrive = drive;
    desc.twistDrive = drive;
    desc.slerpDrive = drive;
    desc.driveAngularVelocity = ToKit(m_TargetAngularVelocity);
    desc.flags = NX_D6JOINT_SLERP_DRIVE;
}

void CharacterJoint::Create()
{
    NxD6JointDesc desc;
    SaveLiveJoint(desc);
    FillDesc(desc);
    FinishCreate(desc);
    Transform* own = GetOwnTransform();
    if (own == nullptr)
        return;
    const Quaternionf rotation = own->GetRotation();
    const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                                   rotation.w * rotation.w);
    m_RecordedRotation = length < 0.00001f ? Quaternionf::identity() : Normalize(rotation);
    NxJoint* joint = GetKitJoint();
    if (joint == nullptr)
        return;
    NxD6JointDesc live;
    if (!joint->saveToDesc(live))
        return;
    // The drives' rest turn; with the drive type 0 they do not act on it.
    live.driveOrientation = ToKit(Inverse(m_JointFrameRotation * m_RecordedRotation) * m_JointFrameRotation);
    joint->loadFromDesc(live);
}

void CharacterJoint::ApplyAnchorsAndAxes(int32_t flags)
{
    ApplyFrames<NxD6JointDesc>(flags, [](NxD6JointDesc& desc) {
        desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LIMITED;
    });
}

void CharacterJoint::SetEnableCollision(bool enable)
{
    ApplyEnableCollision<NxD6JointDesc>(enable, [](NxD6JointDesc& desc) {
        desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LIMITED;
    });
}

void CharacterJoint::SetSwingAxis(const Vector3f& axis)
{
    m_SwingAxis = axis;
    ApplyAnchorsAndAxes(kAxes);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(CharacterJoint)
