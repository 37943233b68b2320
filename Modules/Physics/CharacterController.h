#pragma once

#include "Modules/Physics/Collider.h"

#include "Kits/PhysicsKit/NxController.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>
#include <vector>

struct AnimatorRootMotionRecord;
class CharacterController;

// One shape a move touched, kept until the move hands it to the scripts.
struct ControllerHitRecord
{
    Collider* collider;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength;
};

// The kit's hit report for every controller: records a hit only for a controller whose game
// object has a handler of "OnControllerColliderHit", so without one a move makes nothing.
class ControllerHitReport final : public NxUserControllerHitReport
{
public:
    NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override;
    NxControllerAction onControllerHit(const NxControllersHit&) override { return NX_ACTION_NONE; }
    ~ControllerHitReport() override = default;

    // Hands the records over and starts an empty array.
    void TakeHits(std::vector<ControllerHitRecord>& into) { into.swap(m_Hits); }

private:
    std::vector<ControllerHitRecord> m_Hits;
};

// A collider that moves its game object by explicit displacements: each move sweeps a kit
// capsule through the scene, slides, climbs steps, reports what it hit to the scripts and then
// places the Transform where the capsule ended. Main thread only.
class CharacterController : public Collider
{
public:
    using Base = Collider;
    static constexpr int32_t kClassID = 143;
    static constexpr int32_t kBaseClassID = 56;
    static constexpr const char* kClassName = "CharacterController";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kVersion = 2;

    CharacterController(MemoryLabel label, ObjectCreationMode mode);
    ~CharacterController() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    void SmartReset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Component::Transfer(transfer);
        transfer.SetVersion(kVersion);
        transfer.Transfer(m_Height, "m_Height", 0x800);
        transfer.Transfer(m_Radius, "m_Radius", 0x800);
        transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", 0x800);
        transfer.Transfer(m_StepOffset, "m_StepOffset", 0x800);
        transfer.Transfer(m_SkinWidth, "m_SkinWidth", 0x800);
        transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
        transfer.Transfer(m_Center, "m_Center");
    }

    static void RegisterClassCallbacks();
    static void InitializeClass();

    void SetIsTrigger(bool trigger) override;
    AABB GetBounds() override;
    void Create(const Object* ignoreBody) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void TransformChanged(int32_t mask) override;

    // The collision flags of the move: 1 sides, 2 above, 4 below; 0 without a kit controller.
    uint32_t Move(const Vector3f& displacement);
    void RootMotion(AnimatorRootMotionRecord& record);

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    Vector3f GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    float GetSlopeLimit() const { return m_SlopeLimit; }
    void SetSlopeLimit(float degrees) { m_SlopeLimit = degrees; }
    float GetStepOffset() const { return m_StepOffset; }
    void SetStepOffset(float offset) { m_StepOffset = offset; }
    float GetSkinWidth() const { return m_SkinWidth; }
    void SetSkinWidth(float width) { m_SkinWidth = width; }
    void SetMinMoveDistance(float distance) { m_MinMoveDistance = distance; }
    float GetVerticalSpeed() const { return m_VerticalSpeed; }
    void SetVerticalSpeed(float speed) { m_VerticalSpeed = speed; }
    Vector3f GetVelocity() const { return m_Velocity; }
    uint32_t GetCollisionFlags() const { return m_CollisionFlags; }
    NxController* GetKitController() const { return m_Controller; }

    // The kit description as Create fills it.
    NxCapsuleControllerDesc MakeDesc();
    float GetKitRadius();
    float GetKitHeight();

private:
    Vector3f WorldCenter();

    NxController* m_Controller = nullptr;
    float m_MinMoveDistance = 0.0f;
    float m_SkinWidth = 0.08f;
    float m_SlopeLimit = 45.0f;
    float m_StepOffset = 0.3f;
    float m_Height = 2.0f;
    float m_Radius = 0.3f;
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    bool m_DetectCollisions = true;
    float m_VerticalSpeed = 0.0f;
    Vector3f m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
    uint32_t m_CollisionFlags = 0;
    // Set while the controller writes its own Transform, which must not teleport it back.
    bool m_PlacingTransform = false;
    // In the list the scene's release goes through.
    bool m_Listed = false;
};

// The one controller manager, made on first use over the C heap; released with the scene.
NxControllerManager* GetCharacterControllerManager();
void ReleaseCharacterControllerManager();
// Every controller lets go of its kit controller, then the manager goes.
void ReleaseAllCharacterControllers();
// The script's ControllerColliderHit of a record; null without the managed classes. The
// physics bindings install it.
using ControllerHitConverter = void* (*)(const ControllerHitRecord& record, CharacterController& controller);
void SetControllerHitConverter(ControllerHitConverter converter);
