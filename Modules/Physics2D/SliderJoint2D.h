#pragma once

#include "Modules/Physics2D/AnchoredJoint2D.h"
#include "Modules/Physics2D/JointValues2D.h"

// The bodies slide along the axis at `m_Angle` degrees in body A's space, optionally within a
// translation range and driven by a motor; keeps its reference angle as the hinge does.
class SliderJoint2D : public AnchoredJoint2D
{
public:
    using Base = AnchoredJoint2D;
    static constexpr int32_t kClassID = 234;
    static constexpr int32_t kBaseClassID = 229;
    static constexpr const char* kClassName = "SliderJoint2D";
    static constexpr bool kIsAbstract = false;

    SliderJoint2D(MemoryLabel label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    void DestroyJoint(bool forget) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.SetVersion(2);
        transfer.Transfer(m_Angle, "m_Angle");
        transfer.Transfer(m_UseMotor, "m_UseMotor");
        transfer.Align();
        transfer.Transfer(m_Motor, "m_Motor");
        transfer.Transfer(m_UseLimits, "m_UseLimits");
        transfer.Align();
        transfer.Transfer(m_TranslationLimits, "m_TranslationLimits");
    }

    float GetAngle() const { return m_Angle; }
    void SetAngle(float angle) { m_Angle = angle; }
    JointMotor2D& GetMotor() { return m_Motor; }
    JointTranslationLimits2D& GetLimits() { return m_TranslationLimits; }
    void SetUseMotor(bool use) { m_UseMotor = use; }
    void SetUseLimits(bool use) { m_UseLimits = use; }

protected:
    void Create() override;

private:
    float m_Angle = 0.0f;
    JointMotor2D m_Motor;
    JointTranslationLimits2D m_TranslationLimits;
    bool m_UseMotor = false;
    bool m_UseLimits = false;
    bool m_HasSavedReferenceAngle = false;
    float m_SavedReferenceAngle = 0.0f;
};
