#pragma once

#include "Modules/Physics2D/AnchoredJoint2D.h"
#include "Modules/Physics2D/JointDrive2D.h"

// A sprung axle: the connected body turns about the anchor and rides a spring along the
// suspension axis, optionally driven by a motor. It never attaches to the ground body.
class WheelJoint2D : public AnchoredJoint2D
{
public:
    using Base = AnchoredJoint2D;
    static constexpr int32_t kClassID = 235;
    static constexpr int32_t kBaseClassID = 229;
    static constexpr const char* kClassName = "WheelJoint2D";
    static constexpr bool kIsAbstract = false;

    WheelJoint2D(MemoryLabel label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.Transfer(m_Suspension, "m_Suspension");
        transfer.Transfer(m_UseMotor, "m_UseMotor");
        transfer.Align();
        transfer.Transfer(m_Motor, "m_Motor");
    }

    JointSuspension2D& GetSuspension() { return m_Suspension; }
    JointMotor2D& GetMotor() { return m_Motor; }
    void SetUseMotor(bool use) { m_UseMotor = use; }

protected:
    void Create() override;

private:
    JointSuspension2D m_Suspension;
    JointMotor2D m_Motor;
    bool m_UseMotor = false;
};
