#include "Modules/Physics2D/HingeJoint2D.h"

void HingeJoint2D::CheckConsistency()
{
    Base::CheckConsistency();
    ClampMotor2D(m_Drive.motor, kMaxValue);
    ClampJointRange2D(m_Drive.limits.m_LowerAngle, m_Drive.limits.m_UpperAngle, kMaxValue);
}

void HingeJoint2D::Reset()
{
    Base::Reset();
    m_Drive = JointDrive2D<JointAngleLimit2D>();
}

void HingeJoint2D::DestroyJoint(bool forget)
{
    m_ReferenceAngle.Keep(GetJoint(), forget);
    Base::DestroyJoint(forget);
}

void HingeJoint2D::Create()
{
    Joint2DDefinition definition;
    definition.kind = Joint2DKind::Revolute;
    if (!FillAnchorsAndRestAngle(definition, m_ReferenceAngle))
        return;
    m_Drive.Fill(definition, m_Drive.limits.m_LowerAngle * kDegreesToRadians,
                 m_Drive.limits.m_UpperAngle * kDegreesToRadians);
    CreateBox2DJoint(definition);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(HingeJoint2D)
