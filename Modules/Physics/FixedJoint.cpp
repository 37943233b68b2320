#include "Modules/Physics/FixedJoint.h"

#include "Runtime/Objects/ClassRegistration.h"

void FixedJoint::RegisterClassCallbacks()
{
    ClassRegistration<FixedJoint>::RegisterClassCallbacks();
}

void FixedJoint::FillDesc(NxD6JointDesc& desc)
{
    desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LOCKED;
}

void FixedJoint::Create()
{
    NxD6JointDesc desc;
    SaveLiveJoint(desc);
    FillDesc(desc);
    FinishCreate(desc);
}

void FixedJoint::ApplyAnchorsAndAxes(int32_t flags)
{
    ApplyFrames<NxD6JointDesc>(flags, [](NxD6JointDesc&) {});
}

void FixedJoint::SetEnableCollision(bool enable)
{
    ApplyEnableCollision<NxD6JointDesc>(enable, [](NxD6JointDesc&) {});
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(FixedJoint)
