#pragma once

#include "Modules/Physics2D/AnchoredJoint2D.h"
#include "Modules/Physics2D/JointDrive2D.h"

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
        m_Drive.TransferFields(transfer, "m_AngleLimits");
    }

    JointMotor2D& GetMotor() { return m_Drive.motor; }
    JointAngleLimit2D& GetLimits() { return m_Drive.limits; }
    void SetUseMotor(bool use) { m_Drive.useMotor = use; }
    void SetUseLimits(bool use) { m_Drive.useLimits = use; }
    bool HasSavedReferenceAngle() const { return m_ReferenceAngle.IsKept(); }

protected:
    void Create() override;

private:
    JointDrive2D<JointAngleLimit2D> m_Drive;
    JointReferenceAngle2D m_ReferenceAngle;
};
