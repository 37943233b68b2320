#pragma once

#include "Modules/Physics2D/AnchoredJoint2D.h"
#include "Modules/Physics2D/JointValues2D.h"

// The bodies turn about the shared anchor point, optionally within an angle range and driven by
// a motor. The library's reference angle survives a destroy-and-create that does not forget, so
// disabling and enabling keeps the rest pose.
class HingeJoint2D : public AnchoredJoint2D
{
public:
    using Base = AnchoredJoint2D;
    static constexpr int32_t kClassID = 233;
    static constexpr int32_t kBaseClassID = 229;
    static constexpr const char* kClassName = "HingeJoint2D";
    static constexpr bool kIsAbstract = false;

    HingeJoint2D(MemoryLabel label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    void DestroyJoint(bool forget) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.Transfer(m_UseMotor, "m_UseMotor");
        transfer.Align();
        transfer.Transfer(m_Motor, "m_Motor");
        transfer.Transfer(m_UseLimits, "m_UseLimits");
        transfer.Align();
        transfer.Transfer(m_AngleLimits, "m_AngleLimits");
    }

    JointMotor2D& GetMotor() { return m_Motor; }
    JointAngleLimit2D& GetLimits() { return m_AngleLimits; }
    void SetUseMotor(bool use) { m_UseMotor = use; }
    void SetUseLimits(bool use) { m_UseLimits = use; }
    bool HasSavedReferenceAngle() const { return m_HasSavedReferenceAngle; }

protected:
    void Create() override;

private:
    JointMotor2D m_Motor;
    JointAngleLimit2D m_AngleLimits;
    bool m_UseMotor = false;
    bool m_UseLimits = false;
    bool m_HasSavedReferenceAngle = false;
    float m_SavedReferenceAngle = 0.0f;
};
