#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace KestoEngine
{
struct Collider;

// The scripts' face of a 3D rigidbody: the four switches scripts turn.
struct Rigidbody : Component
{
    LINTRA_OBJECT(Rigidbody, Component)
    void ctor();

    void set_useGravity(bool value);
    void set_isKinematic(bool value);
    void set_freezeRotation(bool value);
    void set_detectCollisions(bool value);
};

// One contact point of a collision, as the receiver sees it (40 bytes, filled by the engine).
struct ContactPoint
{
    Vector3 m_Point;
    Vector3 m_Normal;
    Collider* m_ThisCollider = nullptr;
    Collider* m_OtherCollider = nullptr;

    Vector3 get_point() const { return m_Point; }
    Vector3 get_normal() const { return m_Normal; }
    Collider* get_thisCollider() const { return m_ThisCollider; }
    Collider* get_otherCollider() const { return m_OtherCollider; }
};
static_assert(sizeof(ContactPoint) == 40, "the engine writes contact points at fixed offsets");

// What a collision message hands a script: the other side's body and collider, the velocity of
// the other relative to the receiver, and the contact points.
struct Collision : lintra::Object
{
    LINTRA_OBJECT(Collision, lintra::Object)
    void ctor();

    Vector3 m_RelativeVelocity;
    Rigidbody* m_Rigidbody = nullptr;
    Collider* m_Collider = nullptr;
    lintra::ArrayOf<ContactPoint>* m_Contacts = nullptr;

    Vector3 get_relativeVelocity() { return m_RelativeVelocity; }
    Rigidbody* get_rigidbody() { return m_Rigidbody; }
    Collider* get_collider() { return m_Collider; }
    // The rigidbody's Transform when there is one, else the collider's, else null.
    Transform* get_transform();
    GameObject* get_gameObject();
    lintra::ArrayOf<ContactPoint>* get_contacts() { return m_Contacts; }
};

void LinkRigidbodyClasses();
} // namespace KestoEngine
