#pragma once

#include "Modules/Physics/PhysicMaterial.h"
#include "Modules/Physics/RaycastHit.h"

#include "Kits/PhysicsKit/NxMath.h"
#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Geometry/Ray.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

class NxActor;
class NxCCDSkeleton;
class NxShape;
class PhysicMaterial;
class Transform;
struct NxShapeDesc;

// What a collider needs of the rigidbody it sits on. The rigidbody class installs it; until then
// no body takes shapes and every collider has a static actor of its own.
struct ColliderBodyLink
{
    // The body's actor in the main scene, made when missing; null when it cannot be.
    NxActor* (*ensureActor)(Object& body);
    // "m_CollisionDetection": 0 off, 1 continuous, 2 continuous against dynamic shapes too.
    int32_t (*getCollisionDetection)(const Object& body);
    // The body's mass distribution after its shapes changed.
    void (*updateMassFromShapes)(Object& body);
};
// Null uninstalls.
void SetColliderBodyLink(const ColliderBodyLink* link);
const ColliderBodyLink* GetColliderBodyLink();

// The base of every 3D collider. While its game object is active and it is enabled a collider
// owns one kit shape: on the actor of the rigidbody of its game object or nearest ancestor, or
// else on a static actor of its own in the main scene. The base applies the material, the
// trigger flag and the layer (as the shape's group), follows re-parenting and answers bounds;
// the subclasses describe the shape, its size and its pose. Main thread only.
class Collider : public Component
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 56;
    static constexpr int32_t kBaseClassID = 2;
    static constexpr const char* kClassName = "Collider";
    static constexpr bool kIsAbstract = true;

    // The change mask of a setter that moves the shape: position and rotation, and bit 31 to
    // say it came from a setter.
    static constexpr int32_t kSetterPoseChange = static_cast<int32_t>(0x80000003u);
    static constexpr int32_t kSetterChange = static_cast<int32_t>(0x80000000u);
    // Triggers: the kit's three trigger bits, and shapes ray casts pass by.
    static constexpr uint32_t kTriggerShapeFlags = 7;
    static constexpr uint32_t kNotRaycastShapeFlag = 0x40;
    static constexpr uint32_t kDynamicCCDShapeFlag = 0x2000;
    // The floor of sphere and capsule sizes, which keeps zero sizes valid kit shapes.
    static constexpr float kMinKitSize = 0.00001f;
    // The hull of continuous collision detection, against the shape's size.
    static constexpr float kCCDSkeletonScale = 0.5f;

    Collider(MemoryLabel label, ObjectCreationMode mode);
    ~Collider() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Deactivate(int32_t mode) override;
    void SetSupportedMessages(int32_t mask) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();

    // The group of a static actor, which its contact reports follow: 2 when a script of the game
    // object handles "OnCollisionStay", else 1 for "OnCollisionEnter" or "OnCollisionExit", else 0.
    static uint16_t StaticActorGroup(int32_t supportedMessages);

    bool GetEnabled() const { return m_Enabled; }
    virtual void SetEnabled(bool enabled);
    virtual bool SupportsMaterial() const { return true; }
    bool GetIsTrigger() const { return m_IsTrigger; }
    virtual void SetIsTrigger(bool trigger);
    // The shape's world box; without a shape the Transform's position with no extent.
    virtual AABB GetBounds();
    // Builds the shape, leaving out the given body when looking for one. A class that does not
    // describe one yet makes none.
    virtual void Create(const Object* ignoreBody) { (void)ignoreBody; }
    virtual void ScaleChanged() {}
    virtual void Cleanup();
    virtual void Recreate();
    // The shape's pose relative to the body's Transform; false (with an error) when not finite.
    virtual bool ComputeRelativePose(Transform& own, Transform& body, NxPose& pose);
    virtual void TransformChanged(int32_t mask);
    virtual void UpdateStaticPose() {}
    virtual NxCCDSkeleton* CreateCCDSkeleton(float scale)
    {
        (void)scale;
        return nullptr;
    }

    NxShape* CreateIfNeeded();
    NxShape* GetShape() const { return m_Shape; }
    // The rigidbody whose actor holds the shape; null without a shape or on a static actor.
    Object* GetAttachedRigidbody() const;
    PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
    void SetMaterial(PPtr<PhysicMaterial> material);
    // The material's kit index, 0 without a material.
    int32_t GetMaterialIndex() const;
    // The material's instance ID, 0 without one: what the unused-asset walk reads.
    int32_t GetMaterialInstanceID() const { return m_Material.GetInstanceID(); }
    Object* FindNewAttachedRigidbody(const Object* ignoreBody);
    void UpdateMassOfBody();
    void UpdateCCDSkeleton();
    void RecreateIgnoring(const Object* body);
    // This collider alone against the ray (unit direction); +infinity reaches any distance.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

    // The handlers of "OnLayersChanged" and "ForceRecreateCollider".
    void LayersChanged();
    void ForceRecreate();

protected:
    // Places the description's shape: on the body found, else on a static actor of its own.
    void FinalizeCreate(NxShapeDesc& desc, bool withMaterial, const Object* ignoreBody);
    bool IsActiveAndEnabled();
    // The world pose of a shape placed by a centre point in the Transform's space.
    NxPose ShapeWorldPose(const Vector3f& center, const Quaternionf& turn = Quaternionf::identity());
    // The primitives' shared handling of a Transform change, given their shape's world pose.
    void PrimitiveTransformChanged(int32_t mask, const NxPose& world);
    bool RelativePoseOf(const NxPose& world, Transform& body, NxPose& pose);
    void PlaceStaticShape(const NxPose& world);
    Transform* GetOwnTransform();

    // "m_Enabled" alone, for colliders that store none of the other base fields.
    template <class TransferFunction>
    void TransferEnabled(TransferFunction& transfer)
    {
        transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
        transfer.Align();
    }

    NxShape* m_Shape = nullptr;

private:
    PPtr<PhysicMaterial> m_Material;
    bool m_IsTrigger = false;
    bool m_Enabled = true;
};

template <class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if (SupportsMaterial())
        transfer.Transfer(m_Material, "m_Material", 0x800);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger", 0x800);
    transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
    transfer.Align();
}
