#include "Modules/Physics/HingeJoint.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistration.h"

namespace
{
constexpr const char* kLimitsOutOfBounds =
    "Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees.";

float ClampedLimit(float degrees, int32_t instanceID)
{
    if (degrees < -HingeJoint::kLimitBound || degrees > HingeJoint::kLimitBound)
    {
        ReportLogMessage(kLimitsOutOfBounds, 0, __FILE__, __LINE__, kLogModeError, instanceID);
        return degrees < 0.0f ? -HingeJoint::kLimitBound : HingeJoint::kLimitBound;
    }
    return degrees;
}
} // namespace

void HingeJoint::RegisterClassCallbacks()
{
    ClassRegistration<HingeJoint>::RegisterClassCallbacks();
}

void HingeJoint::FillDesc(NxRevoluteJointDesc& desc) const
{
    desc.motor.velTarget = JointRadians(m_Motor.targetVelocity);
    desc.motor.maxForce = m_Motor.force;
    desc.motor.freeSpin = m_Motor.freeSpin != 0;
    const float min = JointRadians(ClampedLimit(m_Limits.min, GetInstanceID()));
    const float max = JointRadians(ClampedLimit(m_Limits.max, GetInstanceID()));
    const NxJointLimitDesc low{min, m_Limits.minBounce, m_Limits.minHardness};
    const NxJointLimitDesc high{max, m_Limits.maxBounce, m_Limits.maxHardness};
    desc.limit.low = min <= max ? low : high;
    desc.limit.high = min <= max ? high : low;
    desc.spring.spring = m_Spring.spring;
    desc.spring.damper = m_Spring.damper;
    desc.spring.targetValue = JointRadians(m_Spring.targetPosition);
    desc.flags = (m_UseMotor ? NX_RJF_MOTOR_ENABLED : 0u) | (m_UseLimits ? NX_RJF_LIMIT_ENABLED : 0u) |
                 (m_UseSpring ? NX_RJF_SPRING_ENABLED : 0u);
}

void HingeJoint::Create()
{
    NxRevoluteJointDesc desc;
    SaveLiveJoint(desc);
    FillDesc(desc);
    FinishCreate(desc);
}

void HingeJoint::ApplyAnchorsAndAxes(int32_t flags)
{
    ApplyFrames<NxRevoluteJointDesc>(flags, [](NxRevoluteJointDesc&) {});
}

void HingeJoint::SetEnableCollision(bool enable)
{
    ApplyEnableCollision<NxRevoluteJointDesc>(enable, [](NxRevoluteJointDesc&) {});
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(HingeJoint)
