#pragma once

#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// Pushes the Rigidbody of its game object with the same forces and torques at every fixed step,
// in the fixed-update pass before ordinary scripts.
class ConstantForce : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 75;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "ConstantForce";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kExecutionOrder = -1;

    ConstantForce(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~ConstantForce() override;

    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.Transfer(m_Force, "m_Force");
        transfer.Transfer(m_RelativeForce, "m_RelativeForce");
        transfer.Transfer(m_Torque, "m_Torque");
        transfer.Transfer(m_RelativeTorque, "m_RelativeTorque");
    }

    static void RegisterClassCallbacks();

    Vector3f GetForce() const { return m_Force; }
    void SetForce(const Vector3f& force) { m_Force = force; }
    Vector3f GetRelativeForce() const { return m_RelativeForce; }
    void SetRelativeForce(const Vector3f& force) { m_RelativeForce = force; }
    Vector3f GetTorque() const { return m_Torque; }
    void SetTorque(const Vector3f& torque) { m_Torque = torque; }
    Vector3f GetRelativeTorque() const { return m_RelativeTorque; }
    void SetRelativeTorque(const Vector3f& torque) { m_RelativeTorque = torque; }

private:
    Vector3f m_Force = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_RelativeForce = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_Torque = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_RelativeTorque = Vector3f(0.0f, 0.0f, 0.0f);
    BehaviourListNode m_FixedUpdateNode{this};
};
