#pragma once

#include "Modules/Physics2D/AnchoredJoint2D.h"
#include "Modules/Physics2D/JointDrive2D.h"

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
        m_Drive.TransferFields(transfer, "m_TranslationLimits");
    }

    float GetAngle() const { return m_Angle; }
    void SetAngle(float angle) { m_Angle = angle; }
    JointMotor2D& GetMotor() { return m_Drive.motor; }
    JointTranslationLimits2D& GetLimits() { return m_Drive.limits; }
    void SetUseMotor(bool use) { m_Drive.useMotor = use; }
    void SetUseLimits(bool use) { m_Drive.useLimits = use; }

protected:
    void Create() override;

private:
    float m_Angle = 0.0f;
    JointDrive2D<JointTranslationLimits2D> m_Drive;
    JointReferenceAngle2D m_ReferenceAngle;
};
