#pragma once

#include "Modules/Physics/Collider.h"
#include "Modules/Physics/JointValues.h"

#include "Kits/PhysicsKit/NxShapeDesc.h"
#include "Runtime/Foundation/Math/Vector3.h"

// A tire's force over its slip, as the kit's tire function takes it.
struct WheelFrictionCurve
{
    float extremumSlip = 1.0f;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000.0f;

    static const char* GetTypeString() { return "WheelFrictionCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(extremumSlip, "extremumSlip", 0x800);
        transfer.Transfer(extremumValue, "extremumValue", 0x800);
        transfer.Transfer(asymptoteSlip, "asymptoteSlip", 0x800);
        transfer.Transfer(asymptoteValue, "asymptoteValue", 0x800);
        transfer.Transfer(stiffnessFactor, "stiffnessFactor", 0x800);
    }
    bool operator==(const WheelFrictionCurve&) const = default;
};

// A ray-cast wheel with a suspension spring and tire friction on the actor of the Rigidbody
// above it; without a body it makes no shape. It takes no material.
class WheelCollider : public Collider
{
public:
    using Base = Collider;
    static constexpr int32_t kClassID = 146;
    static constexpr int32_t kBaseClassID = 56;
    static constexpr const char* kClassName = "WheelCollider";
    static constexpr bool kIsAbstract = false;
    static constexpr float kWakeCounter = 0.39999998f;
    static constexpr float kMinWheelSize = 0.00001f;

    WheelCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    void SmartReset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Component::Transfer(transfer);
        transfer.Transfer(m_Center, "m_Center");
        transfer.Transfer(m_Radius, "m_Radius", 0x800);
        transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", 0x800);
        transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring", 0x800);
        transfer.Transfer(m_Mass, "m_Mass", 0x800);
        transfer.Transfer(m_ForwardFriction, "m_ForwardFriction");
        transfer.Transfer(m_SidewaysFriction, "m_SidewaysFriction");
        TransferEnabled(transfer);
    }

    bool SupportsMaterial() const override { return false; }
    void Create(const Object* ignoreBody) override;
    void ScaleChanged() override;
    bool ComputeRelativePose(Transform& own, Transform& body, NxPose& pose) override;
    void UpdateStaticPose() override;
    void TransformChanged(int32_t mask) override;

    // The kit description as Create fills it.
    NxWheelShapeDesc MakeDesc();
    float GetKitRadius();
    float GetKitSuspensionDistance();

    Vector3f GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    void SetSuspensionDistance(float distance);
    JointSpring GetSuspensionSpring() const { return m_SuspensionSpring; }
    void SetSuspensionSpring(const JointSpring& spring);
    WheelFrictionCurve GetForwardFriction() const { return m_ForwardFriction; }
    void SetForwardFriction(const WheelFrictionCurve& curve);
    WheelFrictionCurve GetSidewaysFriction() const { return m_SidewaysFriction; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve);
    float GetMass() const { return m_Mass; }
    void SetMass(float mass);

    // What drives the wheel, kept by the component and not serialized: torques on the axle (a
    // value that is not a number or infinite is refused with an error; a negative brake torque
    // is stored as 0) and the steering angle about the wheel's up axis in degrees.
    float GetMotorTorque() const { return m_MotorTorque; }
    void SetMotorTorque(float torque);
    float GetBrakeTorque() const { return m_BrakeTorque; }
    void SetBrakeTorque(float torque);
    float GetSteerAngle() const { return m_SteerAngle; }
    void SetSteerAngle(float degrees);
    // The axle's turning in revolutions a minute; 0 without a kit shape.
    float GetRpm() const;
    // Whether the wheel's ray met the ground in the last step.
    bool IsGrounded() const;

private:
    void WakeActor();
    // False, after the error, for a value that is not a number or infinite.
    bool AcceptFinite(float value, const char* setting) const;
    // A live kit wheel takes the value and its actor wakes.
    void ApplyToShape(void (NxShape::*apply)(float), float value);

    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    JointSpring m_SuspensionSpring;
    WheelFrictionCurve m_ForwardFriction;
    WheelFrictionCurve m_SidewaysFriction;
    float m_Radius = 0.0f;
    float m_SuspensionDistance = 0.0f;
    float m_Mass = 0.0f;
    float m_MotorTorque = 0.0f;
    float m_BrakeTorque = 0.0f;
    float m_SteerAngle = 0.0f;
};

NxTireFunctionDesc KitTireFunction(const WheelFrictionCurve& curve);
