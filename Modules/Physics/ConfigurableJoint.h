#pragma once

#include "Modules/Physics/Joint.h"

#include "Runtime/Foundation/Math/Quaternion.h"

// The kit's six-axis joint almost field for field: each linear and angular motion locked,
// limited or free, soft limits, drives toward targets, projection; it can be configured in world
// space and can make the connected body the kit's first actor.
class ConfigurableJoint : public Joint
{
public:
    using Base = Joint;
    static constexpr int32_t kClassID = 153;
    static constexpr int32_t kBaseClassID = 57;
    static constexpr const char* kClassName = "ConfigurableJoint";
    static constexpr bool kIsAbstract = false;

    ConfigurableJoint(MemoryLabel label, ObjectCreationMode mode) : Joint(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Component::Transfer(transfer);
        TransferFirstGroup(transfer, true);
        transfer.Transfer(m_SecondaryAxis, "m_SecondaryAxis");
        transfer.Transfer(m_XMotion, "m_XMotion");
        transfer.Transfer(m_YMotion, "m_YMotion");
        transfer.Transfer(m_ZMotion, "m_ZMotion");
        transfer.Transfer(m_AngularXMotion, "m_AngularXMotion");
        transfer.Transfer(m_AngularYMotion, "m_AngularYMotion");
        transfer.Transfer(m_AngularZMotion, "m_AngularZMotion");
        transfer.Transfer(m_LinearLimit, "m_LinearLimit");
        transfer.Transfer(m_LowAngularXLimit, "m_LowAngularXLimit");
        transfer.Transfer(m_HighAngularXLimit, "m_HighAngularXLimit");
        transfer.Transfer(m_AngularYLimit, "m_AngularYLimit");
        transfer.Transfer(m_AngularZLimit, "m_AngularZLimit");
        transfer.Transfer(m_TargetPosition, "m_TargetPosition");
        transfer.Transfer(m_TargetVelocity, "m_TargetVelocity");
        transfer.Transfer(m_XDrive, "m_XDrive");
        transfer.Transfer(m_YDrive, "m_YDrive");
        transfer.Transfer(m_ZDrive, "m_ZDrive");
        transfer.Transfer(m_TargetRotation, "m_TargetRotation");
        transfer.Transfer(m_TargetAngularVelocity, "m_TargetAngularVelocity");
        transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
        transfer.Transfer(m_AngularXDrive, "m_AngularXDrive");
        transfer.Transfer(m_AngularYZDrive, "m_AngularYZDrive");
        transfer.Transfer(m_SlerpDrive, "m_SlerpDrive");
        transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
        transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
        transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
        transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
        transfer.Transfer(m_SwapBodies, "m_SwapBodies");
        transfer.Align();
        TransferSecondGroup(transfer);
    }

    static void RegisterClassCallbacks();

    void SetEnableCollision(bool enable) override;
    void CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
    void Create() override;
    void ApplyAnchorsAndAxes(int32_t flags) override;

    void FillDesc(NxD6JointDesc& desc) const;

    Vector3f GetSecondaryAxis() const { return m_SecondaryAxis; }
    void SetSecondaryAxis(const Vector3f& axis);
    void SetMotions(int32_t x, int32_t y, int32_t z, int32_t angularX, int32_t angularY, int32_t angularZ);
    void SetLowAngularXLimit(const SoftJointLimit& limit) { m_LowAngularXLimit = limit; }
    void SetHighAngularXLimit(const SoftJointLimit& limit) { m_HighAngularXLimit = limit; }
    void SetSlerpDrive(const JointDrive& drive) { m_SlerpDrive = drive; }
    void SetRotationDriveMode(int32_t mode) { m_RotationDriveMode = mode; }
    void SetProjection(int32_t mode, float distance, float angle);
    bool GetConfiguredInWorldSpace() const { return m_ConfiguredInWorldSpace; }
    void SetConfiguredInWorldSpace(bool world) { m_ConfiguredInWorldSpace = world; }
    bool GetSwapBodies() const { return m_SwapBodies; }
    void SetSwapBodies(bool swap) { m_SwapBodies = swap; }

private:
    int32_t m_XMotion = 0;
    int32_t m_YMotion = 0;
    int32_t m_ZMotion = 0;
    int32_t m_AngularXMotion = 0;
    int32_t m_AngularYMotion = 0;
    int32_t m_AngularZMotion = 0;
    SoftJointLimit m_LinearLimit;
    SoftJointLimit m_LowAngularXLimit;
    SoftJointLimit m_HighAngularXLimit;
    SoftJointLimit m_AngularYLimit;
    SoftJointLimit m_AngularZLimit;
    JointDrive m_XDrive;
    JointDrive m_YDrive;
    JointDrive m_ZDrive;
    JointDrive m_AngularYZDrive;
    JointDrive m_AngularXDrive;
    JointDrive m_SlerpDrive;
    int32_t m_ProjectionMode = 0;
    float m_ProjectionDistance = 0.0f;
    float m_ProjectionAngle = 0.0f;
    int32_t m_RotationDriveMode = 0;
    bool m_ConfiguredInWorldSpace = false;
    bool m_SwapBodies = false;
    Vector3f m_TargetPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf m_TargetRotation = Quaternionf::identity();
    Vector3f m_TargetVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_TargetAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_SecondaryAxis = Vector3f(0.0f, 0.0f, 0.0f);
};
