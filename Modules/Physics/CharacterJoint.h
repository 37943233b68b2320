#pragma once

#include "Modules/Physics/Joint.h"

#include "Runtime/Foundation/Math/Quaternion.h"

// A ball-and-socket joint for limbs on the kit's six-axis joint: the bodies stay together, the
// turn about the axis (twist) and about the swing axis and the third axis is limited, softly.
class CharacterJoint : public Joint
{
public:
    using Base = Joint;
    static constexpr int32_t kClassID = 144;
    static constexpr int32_t kBaseClassID = 57;
    static constexpr const char* kClassName = "CharacterJoint";
    static constexpr bool kIsAbstract = false;

    CharacterJoint(MemoryLabel label, ObjectCreationMode mode) : Joint(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Component::Transfer(transfer);
        TransferFirstGroup(transfer, true);
        transfer.Transfer(m_SwingAxis, "m_SwingAxis");
        transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
        transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
        transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
        transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
        TransferSecondGroup(transfer);
    }

    static void RegisterClassCallbacks();

    void SetEnableCollision(bool enable) override;
    void CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
    void Create() override;
    void ApplyAnchorsAndAxes(int32_t flags) override;

    void FillDesc(NxD6JointDesc& desc) const;

    Vector3f GetSwingAxis() const { return m_SwingAxis; }
    void SetSwingAxis(const Vector3f& axis);
    SoftJointLimit GetLowTwistLimit() const { return m_LowTwistLimit; }
    void SetLowTwistLimit(const SoftJointLimit& limit) { m_LowTwistLimit = limit; }
    SoftJointLimit GetHighTwistLimit() const { return m_HighTwistLimit; }
    void SetHighTwistLimit(const SoftJointLimit& limit) { m_HighTwistLimit = limit; }
    SoftJointLimit GetSwing1Limit() const { return m_Swing1Limit; }
    void SetSwing1Limit(const SoftJointLimit& limit) { m_Swing1Limit = limit; }
    SoftJointLimit GetSwing2Limit() const { return m_Swing2Limit; }
    void SetSwing2Limit(const SoftJointLimit& limit) { m_Swing2Limit = limit; }

private:
    // Nothing sets the drive type, so the drives stay off.
    uint8_t m_RotationDriveType = 0;
    Quaternionf m_RecordedRotation = Quaternionf::identity();
    Vector3f m_TargetAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf m_JointFrameRotation = Quaternionf::identity();
    Vector3f m_SwingAxis = Vector3f(0.0f, 1.0f, 0.0f);
    float m_RotationDriveSpring = 0.0f;
    float m_RotationDriveDamper = 0.0f;
    float m_RotationDriveMaximumForce = 0.0f;
    SoftJointLimit m_LowTwistLimit;
    SoftJointLimit m_HighTwistLimit;
    SoftJointLimit m_Swing1Limit;
    SoftJointLimit m_Swing2Limit;
};

// The kit's soft limit of a stored one, the angle turned to radians.
NxJointLimitSoftDesc KitAngularLimit(const SoftJointLimit& limit);
// Low and high in order: the two whole limits exchange places when low lies above high.
NxJointLimitSoftPairDesc KitTwistLimits(const SoftJointLimit& low, const SoftJointLimit& high);
