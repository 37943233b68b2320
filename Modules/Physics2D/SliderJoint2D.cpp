#include "Modules/Physics2D/SliderJoint2D.h"

#include <algorithm>
#include <cmath>

void SliderJoint2D::CheckConsistency()
{
    Base::CheckConsistency();
    ClampMotor2D(m_Drive.motor, kMaxValue);
    JointTranslationLimits2D& limits = m_Drive.limits;
    ClampJointRange2D(limits.m_LowerTranslation, limits.m_UpperTranslation, kMaxValue);
    limits.m_UpperTranslation = std::max(limits.m_UpperTranslation, limits.m_LowerTranslation);
    m_Angle = ClampJointValue2D(m_Angle, -kMaxValue, kMaxValue);
    SanitiseAnchors();
}

void SliderJoint2D::Reset()
{
    Base::Reset();
    m_Angle = 0.0f;
    m_Drive = JointDrive2D<JointTranslationLimits2D>();
}

void SliderJoint2D::DestroyJoint(bool forget)
{
    m_ReferenceAngle.Keep(GetJoint(), forget);
    Base::DestroyJoint(forget);
}

void SliderJoint2D::Create()
{
    Joint2DDefinition definition;
    definition.kind = Joint2DKind::Prismatic;
    if (!FillAnchorsAndRestAngle(definition, m_ReferenceAngle))
        return;
    const float axis = m_Angle * kDegreesToRadians;
    definition.localAxisA = Vector2f(std::cos(axis), std::sin(axis));
    m_Drive.Fill(definition, m_Drive.limits.m_LowerTranslation, m_Drive.limits.m_UpperTranslation);
    CreateBox2DJoint(definition);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(SliderJoint2D)
