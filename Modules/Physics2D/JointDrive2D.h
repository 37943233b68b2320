#pragma once

#include "Modules/Physics2D/Joint2D.h"
#include "Modules/Physics2D/JointValues2D.h"

#include <utility>

// The motor's speed turns from degrees into radians per second for every motorised joint.
inline void FillJointMotor2D(Joint2DDefinition& definition, bool useMotor, const JointMotor2D& motor)
{
    definition.enableMotor = useMotor;
    definition.motorSpeed = motor.m_MotorSpeed * Joint2D::kDegreesToRadians;
    definition.maxMotorForce = motor.m_MaximumMotorForce;
}

// The motor and the limits of a hinge or slider; `Limits` holds the range in its own units.
template <class Limits>
struct JointDrive2D
{
    JointMotor2D motor;
    Limits limits;
    bool useMotor = false;
    bool useLimits = false;

    // Stored in the joint's own node, the limits under `limitsName`.
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer, const char* limitsName)
    {
        transfer.Transfer(useMotor, "m_UseMotor");
        transfer.Align();
        transfer.Transfer(motor, "m_Motor");
        transfer.Transfer(useLimits, "m_UseLimits");
        transfer.Align();
        transfer.Transfer(limits, limitsName);
    }

    // The bounds in the definition's units, in either order.
    void Fill(Joint2DDefinition& definition, float lower, float upper) const
    {
        definition.enableLimit = useLimits;
        definition.lower = lower;
        definition.upper = upper;
        if (definition.lower > definition.upper)
            std::swap(definition.lower, definition.upper);
        FillJointMotor2D(definition, useMotor, motor);
    }
};
