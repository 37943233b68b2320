#include "Modules/Physics2D/WheelJoint2D.h"

#include <cmath>

void WheelJoint2D::CheckConsistency()
{
    Base::CheckConsistency();
    ClampMotor2D(m_Motor, kMaxValue);
    m_Suspension.m_Angle = ClampJointValue2D(m_Suspension.m_Angle, -kMaxValue, kMaxValue);
    m_Suspension.m_DampingRatio = ClampJointValue2D(m_Suspension.m_DampingRatio, 0.0f, 1.0f);
    m_Suspension.m_Frequency = ClampJointValue2D(m_Suspension.m_Frequency, 0.0f, kMaxValue);
}

void WheelJoint2D::Reset()
{
    Base::Reset();
    m_UseMotor = false;
    m_Motor = JointMotor2D();
    m_Suspension = JointSuspension2D();
}

void WheelJoint2D::Create()
{
    // A wheel needs an axle body to turn on.
    Rigidbody2D* connected = ResolveConnectedRigidbody();
    Joint2DDefinition definition;
    if (connected == nullptr || !BeginDefinition(definition, Joint2DKind::Wheel))
        return;
    const float axis = ((m_Suspension.m_Angle / 360.0f) * 2.0f) * 3.1415927f;
    definition.localAxisA = Vector2f(std::cos(axis), std::sin(axis));
    FillJointMotor2D(definition, m_UseMotor, m_Motor);
    definition.frequency = m_Suspension.m_Frequency;
    definition.dampingRatio = m_Suspension.m_DampingRatio;
    CreateBox2DJoint(definition);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(WheelJoint2D)
