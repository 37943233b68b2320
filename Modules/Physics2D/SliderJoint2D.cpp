#include "Modules/Physics2D/SliderJoint2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

void SliderJoint2D::CheckConsistency()
{
    Base::CheckConsistency();
    ClampMotor2D(m_Motor, kMaxValue);
    JointTranslationLimits2D& limits = m_TranslationLimits;
    limits.m_LowerTranslation = ClampJointValue2D(limits.m_LowerTranslation, -kMaxValue, kMaxValue);
    limits.m_UpperTranslation = ClampJointValue2D(limits.m_UpperTranslation, -kMaxValue, kMaxValue);
    limits.m_UpperTranslation = std::max(limits.m_UpperTranslation, limits.m_LowerTranslation);
    m_Angle = ClampJointValue2D(m_Angle, -kMaxValue, kMaxValue);
    SanitiseAnchors();
}

void SliderJoint2D::Reset()
{
    Base::Reset();
    m_Angle = 0.0f;
    m_UseMotor = false;
    m_UseLimits = false;
    m_Motor = JointMotor2D();
    m_TranslationLimits = JointTranslationLimits2D();
}

void SliderJoint2D::DestroyJoint(bool forget)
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

void SliderJoint2D::Create()
{
    if (!CanCreate())
        return;
    b2Body* bodyA = GetOwnBody();
    b2Body* bodyB = GetConnectedBody();
    if (bodyA == nullptr || bodyB == nullptr)
        return;
    Joint2DDefinition definition;
    definition.kind = Joint2DKind::Prismatic;
    FillAnchors(definition);
    definition.referenceAngle = m_HasSavedReferenceAngle ? m_SavedReferenceAngle
                                                         : GetBodyPose2D(*bodyB).angle - GetBodyPose2D(*bodyA).angle;
    // A body whose pose the solver blew up must not carry its angle into the joint.
    if (!std::isfinite(definition.referenceAngle))
        definition.referenceAngle = 0.0f;
    const float axis = m_Angle * kDegreesToRadians;
    definition.localAxisA = Vector2f(std::cos(axis), std::sin(axis));
    definition.enableLimit = m_UseLimits;
    definition.lower = m_TranslationLimits.m_LowerTranslation;
    definition.upper = m_TranslationLimits.m_UpperTranslation;
    if (definition.lower > definition.upper)
        std::swap(definition.lower, definition.upper);
    definition.enableMotor = m_UseMotor;
    definition.maxMotorForce = m_Motor.m_MaximumMotorForce;
    definition.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians;
    CreateBox2DJoint(definition);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(SliderJoint2D)
