#include "Modules/Physics2D/HingeJoint2D.h"

#include <cmath>
#include <utility>

void HingeJoint2D::CheckConsistency()
{
    Base::CheckConsistency();
    ClampMotor2D(m_Motor, kMaxValue);
    m_AngleLimits.m_LowerAngle = ClampJointValue2D(m_AngleLimits.m_LowerAngle, -kMaxValue, kMaxValue);
    m_AngleLimits.m_UpperAngle = ClampJointValue2D(m_AngleLimits.m_UpperAngle, -kMaxValue, kMaxValue);
}

void HingeJoint2D::Reset()
{
    Base::Reset();
    m_UseMotor = false;
    m_UseLimits = false;
    m_Motor = JointMotor2D();
    m_AngleLimits = JointAngleLimit2D();
}

void HingeJoint2D::DestroyJoint(bool forget)
{
    if (forget)
        m_HasSavedReferenceAngle = false;
    else if (GetJoint() != nullptr)
    {
        m_SavedReferenceAngle = GetJointReferenceAngle2D(*GetJoint());
        m_HasSavedReferenceAngle = true;
    }
    Base::DestroyJoint(forget);
}

void HingeJoint2D::Create()
{
    if (!CanCreate())
        return;
    b2Body* bodyA = GetOwnBody();
    b2Body* bodyB = GetConnectedBody();
    if (bodyA == nullptr || bodyB == nullptr)
        return;
    Joint2DDefinition definition;
    definition.kind = Joint2DKind::Revolute;
    FillAnchors(definition);
    definition.referenceAngle = m_HasSavedReferenceAngle ? m_SavedReferenceAngle
                                                         : GetBodyPose2D(*bodyB).angle - GetBodyPose2D(*bodyA).angle;
    // A body whose pose the solver blew up must not carry its angle into the joint.
    if (!std::isfinite(definition.referenceAngle))
        definition.referenceAngle = 0.0f;
    definition.enableLimit = m_UseLimits;
    definition.lower = m_AngleLimits.m_LowerAngle * kDegreesToRadians;
    definition.upper = m_AngleLimits.m_UpperAngle * kDegreesToRadians;
    if (definition.lower > definition.upper)
        std::swap(definition.lower, definition.upper);
    definition.enableMotor = m_UseMotor;
    definition.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians;
    definition.maxMotorForce = m_Motor.m_MaximumMotorForce;
    CreateBox2DJoint(definition);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(HingeJoint2D)
