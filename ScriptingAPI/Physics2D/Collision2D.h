#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace KestoEngine
{
// One point of a 2D collision as the receiving script sees it: the normal points from the other
// collider towards the receiver's.
struct ContactPoint2D
{
    Vector2 m_Point;
    Vector2 m_Normal;
    Component* m_Collider = nullptr;
    Component* m_OtherCollider = nullptr;

    Vector2 get_point() const { return m_Point; }
    Vector2 get_normal() const { return m_Normal; }
    Component* get_collider() const { return m_Collider; }
    Component* get_otherCollider() const { return m_OtherCollider; }
};

// What a script's OnCollision*2D receives: the other side's rigid body and collider (wrappers
// of their engine objects; the 2D component classes have no managed class of their own yet),
// the contact points and the receiver's velocity relative to the other side.
struct Collision2D : lintra::Object
{
    LINTRA_OBJECT(Collision2D, lintra::Object)

    Component* m_Rigidbody = nullptr;
    Component* m_Collider = nullptr;
    lintra::ArrayOf<ContactPoint2D>* m_Contacts = nullptr;
    Vector2 m_RelativeVelocity;

    Component* get_rigidbody() const { return m_Rigidbody; }
    Component* get_collider() const { return m_Collider; }
    lintra::ArrayOf<ContactPoint2D>* get_contacts() const { return m_Contacts; }
    Vector2 get_relativeVelocity() const { return m_RelativeVelocity; }
    // The collider's game object, null without a collider.
    GameObject* get_gameObject();
};

void LinkCollision2DClasses();
} // namespace KestoEngine
