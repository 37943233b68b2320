#pragma once

#include "Modules/Physics2D/Box2DAdapter.h"
#include "Modules/Physics2D/PhysicsMaterial2D.h"

#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

class Rigidbody2D;
class b2Body;
class b2Fixture;

// The shape of a game object in the 2D world: the fixtures of one shape class, all on one body
// (the game object's own rigid body, the nearest ancestor's, or the world's static ground body),
// with the collider's transform relative to that body baked into their vertices. The fixtures
// are rebuilt whenever the transform, the body, the enabled state or the activity changes; every
// fixture's user data is its collider.
class Collider2D : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 53;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "Collider2D";
    static constexpr bool kIsAbstract = true;

    // Sizes, radii and coordinates are kept inside these by the shape classes.
    static constexpr float kMinExtent = 0.0001f;
    static constexpr float kMaxExtent = 1000000.0f;

    Collider2D(MemoryLabel label, ObjectCreationMode mode);
    ~Collider2D() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    void Deactivate(int32_t mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();

    // Builds this shape class's fixtures on the body FindAttachedBody gives, skipping `ignore`.
    virtual void Create(const Rigidbody2D* ignore) = 0;

    // Destroys the fixtures and, while the game object is active and the collider enabled,
    // builds them again. `rebuilding` keeps the contacts going across the rebuild.
    void Recreate(bool rebuilding, const Rigidbody2D* ignore);
    void DestroyFixtures(bool rebuilding);
    // One fixture per shape, in order, with the collider's material and trigger flag; nothing
    // while the game object is inactive or the collider disabled.
    void CreateFixtures(b2Body& body, const Shape2D* shapes, int32_t count);
    // The body the fixtures go to and the matrix from collider space to that body's space.
    b2Body* FindAttachedBody(const Rigidbody2D* ignore, Matrix4x4f& colliderToBody);
    // The rigid body the fixtures sit on; null for none or the ground body.
    Rigidbody2D* GetAttachedRigidbody() const;
    // Whether one of the fixtures' shapes contains the world point.
    bool OverlapPoint(const Vector2f& point);

    void OnTransformChanged(int32_t mask);
    void OnLayersChanged();

    const DynamicArray<b2Fixture*>& GetFixtures() const { return m_Fixtures; }
    // The world z of the game object, which the queries' depth ranges test.
    float GetDepth();
    bool IsActiveAndHasGameObject();

    PPtr<PhysicsMaterial2D> GetMaterial() const { return m_Material; }
    void SetMaterial(PPtr<PhysicsMaterial2D> material) { m_Material = material; }
    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger) { m_IsTrigger = trigger; }

protected:
    // A collider-space point in body space: the matrix applied to (x, y, 0, 1), x and y kept.
    static Vector2f ToBody(const Matrix4x4f& colliderToBody, const Vector2f& point);

private:
    PPtr<PhysicsMaterial2D> m_Material;
    bool m_IsTrigger = false;
    DynamicArray<b2Fixture*> m_Fixtures{kMemDynamicArray};
};

// Finite: the float's exponent bits are not all ones.
inline bool IsFinite2D(float value)
{
    return value - value == 0.0f;
}

inline bool IsFinite2D(const Vector2f& value)
{
    return IsFinite2D(value.x) && IsFinite2D(value.y);
}

template <class TransferFunction>
void Collider2D::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_Material, "m_Material");
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_IsTrigger, "m_IsTrigger");
        transfer.Align();
    }
}
