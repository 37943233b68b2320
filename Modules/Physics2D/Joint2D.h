#pragma once

#include "Modules/Physics2D/Box2DAdapter.h"
#include "Modules/Physics2D/Rigidbody2D.h"

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

class b2Body;
class b2Joint;

// Holds one library joint between the body of the Rigidbody2D on its own game object (body A)
// and the connected rigid body's, or the world's ground body when none is connected (body B).
// The joint exists while the component is enabled, its game object and any connected body's
// game object are active and the last creation succeeded; the concrete classes only describe it.
class Joint2D : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 230;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "Joint2D";
    static constexpr bool kIsAbstract = true;

    // The clamps of the serialized numbers.
    static constexpr float kMaxValue = 1000000.0f;
    static constexpr float kMinDistance = 0.005f;
    static constexpr float kDegreesToRadians = 0.017453292f;

    Joint2D(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~Joint2D() override = default;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    void Deactivate(int32_t mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Destroys the library joint (keeping what a hinge or slider saves unless told to forget)
    // and, while enabled and active, creates it again.
    void Recreate(bool forget);
    // Forget: drop the saved state too (the component or its game object goes for good).
    virtual void DestroyJoint(bool forget);

    b2Joint* GetJoint() const { return m_Joint; }
    PPtr<Rigidbody2D> GetConnectedRigidBody() const { return m_ConnectedRigidBody; }
    void SetConnectedRigidBody(PPtr<Rigidbody2D> body) { m_ConnectedRigidBody = body; }
    bool GetCollideConnected() const { return m_CollideConnected; }
    void SetCollideConnected(bool collide) { m_CollideConnected = collide; }

protected:
    // Fills the definition's own fields and hands it to CreateBox2DJoint.
    virtual void Create() = 0;
    // Whether the joint's game object and any connected body's game object are active.
    bool CanCreate();
    // The connected rigid body when it resolves, else null.
    Rigidbody2D* ResolveConnectedRigidbody() const;
    // The rigid body on the joint's own game object; null without one.
    Rigidbody2D* GetOwnRigidbody();
    b2Body* GetOwnBody();
    b2Body* GetConnectedBody();
    void CreateBox2DJoint(Joint2DDefinition& definition);

private:
    PPtr<Rigidbody2D> m_ConnectedRigidBody;
    bool m_CollideConnected = false;
    b2Joint* m_Joint = nullptr;
};

template <class TransferFunction>
void Joint2D::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_CollideConnected, "m_CollideConnected");
        transfer.Align();
    }
    transfer.Transfer(m_ConnectedRigidBody, "m_ConnectedRigidBody");
}

// Drops the library joints on a rigid body's body before the body goes (forget for deactivation
// modes 2 and 3), and recreates them after the body was moved from outside the step.
void DestroyJointsOnBody2D(b2Body& body, bool forget);
void RecreateJointsOnBody2D(b2Body& body);
