#pragma once

#include "Modules/Physics/PhysicsBodyLink.h"

#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

class NxActor;
class Transform;
struct AnimatorRootMotionRecord;
struct NxBodyDesc;

// The kit's force modes, as scripts pass them.
enum class ForceMode : int32_t
{
    Force = 0,
    Impulse = 1,
    VelocityChange = 2,
    Acceleration = 5,
};

// Makes its game object a simulated body: one dynamic kit actor that the colliders of the game
// object and of descendants without a body of their own put their shapes on. The actor lives in
// the main scene while the game object is active and is parked in the inactive-actor scene
// otherwise, keeping its state. The manager writes its pose back after each fixed step;
// Transform changes made by scripts go into the actor; a kinematic body follows its Transform
// through the kit's kinematic moves. Main thread only.
class Rigidbody : public Component
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 54;
    static constexpr int32_t kBaseClassID = 2;
    static constexpr const char* kClassName = "Rigidbody";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kVersion = 2;

    static constexpr float kMinMass = 0.0000001f;
    static constexpr float kWakeCounter = 0.39999998f;
    // Body flags 2..64: the position and rotation freezes.
    static constexpr int32_t kConstraintMask = 126;
    static constexpr int32_t kFreezeRotation = 16 | 32 | 64;

    Rigidbody(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int32_t mode) override;
    void SetSupportedMessages(int32_t mask) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();

    NxActor* GetActor() const { return m_Link.actor; }
    bool IsInMainScene() const { return m_InMainScene; }
    // Makes the actor in the main scene (active) or the parked one, keeping an old actor's state.
    void CreateActor(bool active);
    // Releases the actor; its colliders find another body or become static when asked.
    void ReleaseActor(bool recreateColliders);

    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    void UpdateMassFromShapes();
    float GetDrag() const { return m_Drag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool use);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    int32_t GetConstraints() const { return m_Constraints; }
    void SetConstraints(int32_t constraints);
    bool GetFreezeRotation() const;
    void SetFreezeRotation(bool freeze);
    bool GetDetectCollisions() const;
    void SetDetectCollisions(bool detect);
    int32_t GetCollisionDetection() const { return m_CollisionDetection; }
    void SetCollisionDetection(int32_t mode);
    RigidbodyInterpolation GetInterpolation() const { return static_cast<RigidbodyInterpolation>(m_Interpolate); }
    void SetInterpolation(RigidbodyInterpolation interpolation);
    const InterpolationRecord* GetInterpolationRecord() const { return m_InterpolationRecord; }
    bool IsPoseDrivenByTransform() const { return m_Link.poseDrivenByTransform; }

    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void AddForce(const Vector3f& force, ForceMode mode);
    void AddRelativeForce(const Vector3f& force, ForceMode mode);
    void AddTorque(const Vector3f& torque, ForceMode mode);
    void AddRelativeTorque(const Vector3f& torque, ForceMode mode);
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);

    void SetPoseFromTransform();
    void UpdateDepthOrdering();
    void UpdateInterpolationRecord();

    // The message handlers.
    void TransformChanged(int32_t mask);
    void AnimatorMove(AnimatorRootMotionRecord& record);

private:
    Transform* GetOwnTransform() const;
    void ApplySettingsToActor();
    void FillBodyDesc(NxBodyDesc& desc) const;

    PhysicsBodyLink m_Link;
    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_InMainScene = false;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    int32_t m_Constraints = 0;
    int32_t m_CollisionDetection = 0;
    int32_t m_AppliedCollisionDetection = 0;
    uint8_t m_Interpolate = 0;
    InterpolationRecord* m_InterpolationRecord = nullptr;
};

template <class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(kVersion);
    transfer.Transfer(m_Mass, "m_Mass", 0x800);
    transfer.Transfer(m_Drag, "m_Drag", 0x800);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", 0x800);
    transfer.Transfer(m_UseGravity, "m_UseGravity", 0x800);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints", 0x400001);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}

// The body's side of the colliders' seam; the class start-up installs it.
void InstallColliderBodyLink();
