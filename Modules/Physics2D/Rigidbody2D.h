#pragma once

#include "Modules/Physics2D/Physics2DList.h"

#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

class b2Body;
class Transform;
struct AnimatorRootMotionRecord;

struct Pose2D
{
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf rotation = Quaternionf::identity();
};

enum class RigidbodyInterpolation2D : uint8_t
{
    None = 0,
    Interpolate = 1,
    Extrapolate = 2,
};

enum class RigidbodySleepMode2D : uint8_t
{
    NeverSleep = 0,
    StartAwake = 1,
    StartAsleep = 2,
};

class Rigidbody2D;

// A rigid body's membership of one of the manager's lists.
struct Rigidbody2DLink : Physics2DListNode
{
    Rigidbody2D* owner = nullptr;
};

// Puts its game object under the 2D simulation: it owns one body of the world, dynamic or
// kinematic, whose pose the manager writes back after each step and which follows every change
// of the transform at once.
class Rigidbody2D : public Component
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 50;
    static constexpr int32_t kBaseClassID = 2;
    static constexpr const char* kClassName = "Rigidbody2D";
    static constexpr bool kIsAbstract = false;

    static constexpr float kMinMass = 0.0001f;
    static constexpr float kMaxMass = 1000000.0f;
    static constexpr float kMaxDrag = 1000000.0f;
    static constexpr float kMaxGravityScale = 1000000.0f;

    Rigidbody2D(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody2D() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int32_t mode) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();

    void CreateBody();
    void DestroyBody(int32_t deactivationMode);
    // Applies the mass rule to the body again (after a fixture, type or fixed-rotation change).
    void UpdateMassData();
    void RecreateColliders();
    void NotifyJoints();

    void OnTransformChanged(int32_t mask);
    void OnAnimatorMoveBuiltin(AnimatorRootMotionRecord& record);
    void RotateToAngleInOneStep(float radians);
    void RestoreAngularState();
    void ResetInvalidPose();

    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    float GetLinearDrag() const { return m_LinearDrag; }
    void SetLinearDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    float GetGravityScale() const { return m_GravityScale; }
    void SetGravityScale(float scale);
    bool GetFixedAngle() const { return m_FixedAngle; }
    void SetFixedAngle(bool fixed);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidbodyInterpolation2D GetInterpolation() const { return static_cast<RigidbodyInterpolation2D>(m_Interpolate); }
    void SetInterpolation(RigidbodyInterpolation2D mode);
    RigidbodySleepMode2D GetSleepingMode() const { return static_cast<RigidbodySleepMode2D>(m_SleepingMode); }
    void SetSleepingMode(RigidbodySleepMode2D mode);
    uint8_t GetCollisionDetection() const { return m_CollisionDetection; }

    Vector2f GetVelocity() const;
    void SetVelocity(const Vector2f& velocity);
    // Degrees per second.
    float GetAngularVelocity() const;
    bool IsSleeping() const;
    bool IsBodyActive() const;
    b2Body* GetBody() const { return m_Body; }
    Transform* GetTransformIfAttached();

    // What the manager reads and writes between steps.
    Rigidbody2DLink& GetDepthLink() { return m_DepthLink; }
    Rigidbody2DLink& GetInterpolationLink() { return m_InterpolationLink; }
    Pose2D m_PreviousPose;
    Pose2D m_LastWrittenPose;
    Pose2D m_CurrentPose;
    bool m_WriteGuard = false;
    bool m_PreviousPoseValid = false;

private:
    void ApplyDragsToBody();
    bool IsAngularStatePending() const { return m_AngularStatePending; }

    float m_Mass = 1.0f;
    float m_LinearDrag = 0.0f;
    float m_AngularDrag = 0.05f;
    float m_GravityScale = 1.0f;
    bool m_FixedAngle = false;
    bool m_IsKinematic = false;
    uint8_t m_Interpolate = 0;
    uint8_t m_SleepingMode = 1;
    uint8_t m_CollisionDetection = 0;

    b2Body* m_Body = nullptr;
    Rigidbody2DLink m_DepthLink;
    Rigidbody2DLink m_InterpolationLink;
    float m_SavedAngularVelocity = 0.0f;
    bool m_AngularStatePending = false;
};

// The game object's own Rigidbody2D, else the nearest ancestor's, skipping `ignore` and bodies
// whose game object is not active in the hierarchy; null when none.
Rigidbody2D* FindAttachedRigidbody2D(GameObject* gameObject, const Rigidbody2D* ignore);

template <class TransferFunction>
void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    transfer.Transfer(m_FixedAngle, "m_FixedAngle");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    transfer.Align();
}
