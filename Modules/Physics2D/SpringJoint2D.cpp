#include "Modules/Physics2D/SpringJoint2D.h"

#include "Modules/Physics2D/JointValues2D.h"

void SpringJoint2D::CheckConsistency()
{
    Base::CheckConsistency();
    m_Distance = ClampJointValue2D(m_Distance, kMinDistance, kMaxValue);
    m_Frequency = ClampJointValue2D(m_Frequency, 0.0f, kMaxValue);
    m_DampingRatio = ClampJointValue2D(m_DampingRatio, 0.0f, 1.0f);
}

void SpringJoint2D::Reset()
{
    Base::Reset();
    m_Distance = 1.0f;
    m_DampingRatio = 0.0f;
    m_Frequency = 1.0f;
}

void SpringJoint2D::Create()
{
    Joint2DDefinition definition;
    if (!BeginDefinition(definition, Joint2DKind::Distance))
        return;
    definition.length = m_Distance;
    definition.frequency = m_Frequency;
    definition.dampingRatio = m_DampingRatio;
    CreateBox2DJoint(definition);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(SpringJoint2D)
