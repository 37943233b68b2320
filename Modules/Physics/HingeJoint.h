#pragma once

#include "Modules/Physics/Joint.h"

// Turns about one axis, with optional angle limits, motor and spring, on the kit's revolute joint.
class HingeJoint : public Joint
{
public:
    using Base = Joint;
    static constexpr int32_t kClassID = 59;
    static constexpr int32_t kBaseClassID = 57;
    static constexpr const char* kClassName = "HingeJoint";
    static constexpr bool kIsAbstract = false;
    static constexpr float kLimitBound = 360.0f;

    HingeJoint(MemoryLabel label, ObjectCreationMode mode) : Joint(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Component::Transfer(transfer);
        TransferFirstGroup(transfer, true);
        transfer.Transfer(m_UseSpring, "m_UseSpring");
        transfer.Align();
        transfer.Transfer(m_Spring, "m_Spring");
        transfer.Transfer(m_UseMotor, "m_UseMotor");
        transfer.Align();
        transfer.Transfer(m_Motor, "m_Motor");
        transfer.Transfer(m_UseLimits, "m_UseLimits");
        transfer.Align();
        transfer.Transfer(m_Limits, "m_Limits");
        TransferSecondGroup(transfer);
    }

    static void RegisterClassCallbacks();

    void SetEnableCollision(bool enable) override;
    void Create() override;
    void ApplyAnchorsAndAxes(int32_t flags) override;

    // The kind's fields of the kit description.
    void FillDesc(NxRevoluteJointDesc& desc) const;

    JointLimits GetLimits() const { return m_Limits; }
    void SetLimits(const JointLimits& limits) { m_Limits = limits; }
    JointSpring GetSpring() const { return m_Spring; }
    void SetSpring(const JointSpring& spring) { m_Spring = spring; }
    JointMotor GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor& motor) { m_Motor = motor; }
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseLimits(bool use) { m_UseLimits = use; }
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use) { m_UseMotor = use; }
    bool GetUseSpring() const { return m_UseSpring; }
    void SetUseSpring(bool use) { m_UseSpring = use; }

private:
    JointLimits m_Limits;
    JointSpring m_Spring;
    JointMotor m_Motor;
    bool m_UseLimits = false;
    bool m_UseMotor = false;
    bool m_UseSpring = false;
};
