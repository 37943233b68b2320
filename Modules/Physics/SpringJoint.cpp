#include "Modules/Physics/SpringJoint.h"

#include "Runtime/Objects/ClassRegistration.h"

void SpringJoint::RegisterClassCallbacks()
{
    ClassRegistration<SpringJoint>::RegisterClassCallbacks();
}

void SpringJoint::Reset()
{
    Base::Reset();
    m_MinDistance = 0.0f;
    m_MaxDistance = 0.5f;
    m_Spring = 2.0f;
    m_Damper = 0.2f;
}

void SpringJoint::FillDesc(NxDistanceJointDesc& desc) const
{
    desc.spring.spring = m_Spring;
    desc.spring.damper = m_Damper;
    const bool ordered = m_MinDistance < m_MaxDistance;
    desc.minDistance = ordered ? m_MinDistance : m_MaxDistance;
    desc.maxDistance = ordered ? m_MaxDistance : m_MinDistance;
    desc.flags |= NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED | NX_DJF_SPRING_ENABLED;
}

void SpringJoint::Create()
{
    NxDistanceJointDesc desc;
    SaveLiveJoint(desc);
    FillDesc(desc);
    FinishCreate(desc);
}

void SpringJoint::ApplyAnchorsAndAxes(int32_t flags)
{
    ApplyFrames<NxDistanceJointDesc>(flags, [](NxDistanceJointDesc&) {});
}

void SpringJoint::SetEnableCollision(bool enable)
{
    ApplyEnableCollision<NxDistanceJointDesc>(enable, [](NxDistanceJointDesc&) {});
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(SpringJoint)
