#pragma once

#include <algorithm>
#include <cstdint>

// The nested values of the motorised joints, serialized as their own nodes.

// One number of a nested value and the name it is stored under.
template <class Values>
struct JointField2D
{
    float Values::*member;
    const char* name;
};

// Transfers the numbers a nested value lists in `kFields`, in that order, after its `kVersion`
// when it has one.
template <class Values>
struct JointFields2D
{
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (requires { Values::kVersion; })
            transfer.SetVersion(Values::kVersion);
        Values& values = static_cast<Values&>(*this);
        for (const JointField2D<Values>& field : Values::kFields)
            transfer.Transfer(values.*field.member, field.name);
    }
};

// Degrees per second (the slider converts its speed the same way) and the largest torque, or
// force for the slider.
struct JointMotor2D : JointFields2D<JointMotor2D>
{
    float m_MotorSpeed = 0.0f;
    float m_MaximumMotorForce = 10000.0f;

    static const char* GetTypeString() { return "JointMotor2D"; }
    static constexpr JointField2D<JointMotor2D> kFields[] = {{&JointMotor2D::m_MotorSpeed, "m_MotorSpeed"},
                                                             {&JointMotor2D::m_MaximumMotorForce, "m_MaximumMotorForce"}};
};

// Degrees.
struct JointAngleLimit2D : JointFields2D<JointAngleLimit2D>
{
    float m_LowerAngle = 0.0f;
    float m_UpperAngle = 359.0f;

    static const char* GetTypeString() { return "JointAngleLimit2D"; }
    static constexpr JointField2D<JointAngleLimit2D> kFields[] = {{&JointAngleLimit2D::m_LowerAngle, "m_LowerAngle"},
                                                                  {&JointAngleLimit2D::m_UpperAngle, "m_UpperAngle"}};
};

// World units.
struct JointTranslationLimits2D : JointFields2D<JointTranslationLimits2D>
{
    float m_LowerTranslation = 0.0f;
    float m_UpperTranslation = 0.0f;

    static const char* GetTypeString() { return "JointTranslationLimits2D"; }
    static constexpr JointField2D<JointTranslationLimits2D> kFields[] = {
        {&JointTranslationLimits2D::m_LowerTranslation, "m_LowerTranslation"},
        {&JointTranslationLimits2D::m_UpperTranslation, "m_UpperTranslation"}};
};

// A wheel's spring along the axis at `m_Angle` degrees.
struct JointSuspension2D : JointFields2D<JointSuspension2D>
{
    float m_DampingRatio = 0.7f;
    float m_Frequency = 2.0f;
    float m_Angle = 90.0f;

    static const char* GetTypeString() { return "JointSuspension2D"; }
    static constexpr int32_t kVersion = 2;
    static constexpr JointField2D<JointSuspension2D> kFields[] = {
        {&JointSuspension2D::m_DampingRatio, "m_DampingRatio"},
        {&JointSuspension2D::m_Frequency, "m_Frequency"},
        {&JointSuspension2D::m_Angle, "m_Angle"}};
};

// Raised to the lower bound and lowered to the upper bound; NaN becomes the lower bound.
inline float ClampJointValue2D(float value, float lower, float upper)
{
    if (!(value >= lower))
        return lower;
    return std::min(value, upper);
}

// Both bounds within -limit..limit.
inline void ClampJointRange2D(float& lower, float& upper, float limit)
{
    lower = ClampJointValue2D(lower, -limit, limit);
    upper = ClampJointValue2D(upper, -limit, limit);
}

inline void ClampMotor2D(JointMotor2D& motor, float limit)
{
    motor.m_MotorSpeed = ClampJointValue2D(motor.m_MotorSpeed, -limit, limit);
    motor.m_MaximumMotorForce = ClampJointValue2D(motor.m_MaximumMotorForce, 0.0f, limit);
}
