#include "Modules/Physics/ConfigurableJoint.h"

#include "Modules/Physics/CharacterJoint.h"
#include "Modules/Physics/PhysicsKitConversions.h"
#include "Modules/Physics/PhysicsWorld.h"

#include "Kits/PhysicsKit/NxScene.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Transform.h"

#include <utility>

namespace
{
NxJointDriveDesc KitDrive(const JointDrive& drive)
{
    return NxJointDriveDesc{static_cast<uint32_t>(drive.mode), drive.positionSpring, drive.positionDamper,
                            drive.maximumForce};
}

// With the bodies swapped each frame follows its own body into the other slot.
void SwapFrames(NxJointDesc& desc)
{
    std::swap(desc.localNormal[0], desc.localNormal[1]);
    std::swap(desc.localAxis[0], desc.localAxis[1]);
    std::swap(desc.localAnchor[0], desc.localAnchor[1]);
}
} // namespace

void ConfigurableJoint::RegisterClassCallbacks()
{
    ClassRegistration<ConfigurableJoint>::RegisterClassCallbacks();
}

void ConfigurableJoint::Reset()
{
    Base::Reset();
    SetMotions(2, 2, 2, 2, 2, 2);
    m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = SoftJointLimit{};
    m_XDrive = m_YDrive = m_ZDrive = m_AngularYZDrive = m_AngularXDrive = m_SlerpDrive = JointDrive{};
    SetProjection(0, 0.1f, 5.0f);
    m_RotationDriveMode = 0;
    m_ConfiguredInWorldSpace = false;
    m_SwapBodies = false;
    m_TargetPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_TargetRotation = Quaternionf::identity();
    m_TargetVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    m_TargetAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    m_SecondaryAxis = Vector3f(0.0f, 1.0f, 0.0f);
}

void ConfigurableJoint::SetMotions(int32_t x, int32_t y, int32_t z, int32_t angularX, int32_t angularY,
                                   int32_t angularZ)
{
    m_XMotion = x;
    m_YMotion = y;
    m_ZMotion = z;
    m_AngularXMotion = angularX;
    m_AngularYMotion = angularY;
    m_AngularZMotion = angularZ;
}

void ConfigurableJoint::SetProjection(int32_t mode, float distance, float angle)
{
    m_ProjectionMode = mode;
    m_ProjectionDistance = distance;
    m_ProjectionAngle = angle;
}

void ConfigurableJoint::CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    Transform& own = *GetOwnTransform();
    Vector3f localAxis = SqrMagnitude(m_Axis) < 0.00001f ? Vector3f(1.0f, 0.0f, 0.0f) : m_Axis;
    Vector3f secondary = m_SecondaryAxis;
    OrthonormalizeJointAxes(localAxis, secondary);
    anchor = own.TransformPoint(GetAnchor());
    axis = m_ConfiguredInWorldSpace ? localAxis : own.TransformDirection(localAxis);
    normal = m_ConfiguredInWorldSpace ? secondary : own.TransformDirection(secondary);
}

void ConfigurableJoint::FillDesc(NxD6JointDesc& desc) const
{
    desc.xMotion = static_cast<uint32_t>(m_XMotion);
    desc.yMotion = static_cast<uint32_t>(m_YMotion);
    desc.zMotion = static_cast<uint32_t>(m_ZMotion);
    desc.swing1Motion = static_cast<uint32_t>(m_AngularYMotion);
    desc.swing2Motion = static_cast<uint32_t>(m_AngularZMotion);
    desc.twistMotion = static_cast<uint32_t>(m_AngularXMotion);
    desc.linearLimit =
        NxJointLimitSoftDesc{m_LinearLimit.limit, m_LinearLimit.bounciness, m_LinearLimit.spring, m_LinearLimit.damper};
    desc.swing1Limit = KitAngularLimit(m_AngularYLimit);
    desc.swing2Limit = KitAngularLimit(m_AngularZLimit);
    desc.twistLimit = KitTwistLimits(m_LowAngularXLimit, m_HighAngularXLimit);
    desc.xDrive = KitDrive(m_XDrive);
    desc.yDrive = KitDrive(m_YDrive);
    desc.zDrive = KitDrive(m_ZDrive);
    desc.twistDrive = KitDrive(m_AngularXDrive);
    desc.swingDrive = KitDrive(m_AngularYZDrive);
    desc.slerpDrive = KitDrive(m_SlerpDrive);
    desc.projectionMode = static_cast<uint32_t>(m_ProjectionMode);
    desc.projectionDistance = m_ProjectionDistance;
    desc.projectionAngle = JointRadians(m_ProjectionAngle);
    desc.flags = m_RotationDriveMode != 0 ? NX_D6JOINT_SLERP_DRIVE : 0u;
    desc.drivePosition = ToKit(m_TargetPosition);
    desc.driveOrientation = ToKit(m_TargetRotation);
    desc.driveLinearVelocity = ToKit(m_TargetVelocity);
    desc.driveAngularVelocity = ToKit(m_TargetAngularVelocity);
}

void ConfigurableJoint::Create()
{
    NxD6JointDesc desc;
    SaveLiveJoint(desc);
    FillDesc(desc);
    if (m_SwapBodies)
        SwapFrames(desc);  // a live joint's saved frames are in kit order: back to own-first
    if (!SetupJointDesc(desc, m_SwapBodies ? 1 : 0))
        return;
    if (m_SwapBodies)
        SwapFrames(desc);
    NxJoint* joint = GetKitJoint();
    if (joint == nullptr)
    {
        CreateKitJoint(desc);
        return;
    }
    joint->loadFromDesc(desc);
    if (joint->getState() == NX_JS_BROKEN)
    {
        ReleaseJoint();
        CreateKitJoint(desc);
    }
}

void ConfigurableJoint::ApplyAnchorsAndAxes(int32_t flags)
{
    if (!IsLive())
        return;
    NxD6JointDesc desc;
    GetKitJoint()->saveToDesc(desc);
    if (m_SwapBodies)
        SwapFrames(desc);
    SetupAnchorsAndAxes(desc, flags);
    if (m_SwapBodies)
        SwapFrames(desc);
    GetKitJoint()->loadFromDesc(desc);
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis)
{
    m_SecondaryAxis = axis;
    ApplyAnchorsAndAxes(kAxes);
}

void ConfigurableJoint::SetEnableCollision(bool enable)
{
    ApplyEnableCollision<NxD6JointDesc>(enable, [](NxD6JointDesc&) {});
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(ConfigurableJoint)
