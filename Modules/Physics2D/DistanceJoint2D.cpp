#include "Modules/Physics2D/DistanceJoint2D.h"

#include "Modules/Physics2D/JointValues2D.h"

void DistanceJoint2D::CheckConsistency()
{
    Base::CheckConsistency();
    m_Distance = ClampJointValue2D(m_Distance, kMinDistance, kMaxValue);
}

void DistanceJoint2D::Reset()
{
    Base::Reset();
    m_Distance = 1.0f;
    m_MaxDistanceOnly = false;
}

void DistanceJoint2D::Create()
{
    Joint2DDefinition definition;
    if (!BeginDefinition(definition, Joint2DKind::Distance))
        return;
    definition.length = m_Distance;
    definition.maxDistanceOnly = m_MaxDistanceOnly;
    // A rigid rod: no spring.
    definition.frequency = 0.0f;
    definition.dampingRatio = 1.0f;
    CreateBox2DJoint(definition);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(DistanceJoint2D)
