#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>

namespace KestoEngine
{
struct Collider;
struct Rigidbody;

// What a 3D ray cast hit; the engine fills it in this layout (48 bytes).
struct RaycastHit
{
    Vector3 m_Point;
    Vector3 m_Normal;
    int32_t m_FaceID = 0;
    float m_Distance = 0.0f;
    Vector2 m_UV;
    Collider* m_Collider = nullptr;

    Vector3 get_point() const { return m_Point; }
    Vector3 get_normal() const { return m_Normal; }
    float get_distance() const { return m_Distance; }
    Collider* get_collider() const { return m_Collider; }
    // Null without a collider (by the engine's equality), else the collider's attached rigidbody.
    Rigidbody* get_rigidbody() const;
    // The rigidbody's Transform when there is a rigidbody, else the collider's, else null.
    Transform* get_transform() const;
};
static_assert(sizeof(RaycastHit) == 48, "the engine writes the record at fixed offsets");

// What a hit's `rigidbody` and `transform` answer, for the 3D and the 2D records alike: the
// collider's attached body, null without a collider (by the engine's equality); the body's
// Transform when there is one, else the collider's, else null.
template <class HitCollider>
auto AttachedBodyOfHit(HitCollider* collider) -> decltype(collider->get_attachedRigidbody())
{
    return Object::op_Implicit(collider) ? collider->get_attachedRigidbody() : nullptr;
}

template <class HitCollider>
Transform* TransformOfHit(HitCollider* collider)
{
    auto* body = AttachedBodyOfHit(collider);
    if (Object::op_Implicit(body))
        return body->get_transform();
    return Object::op_Implicit(collider) ? collider->get_transform() : nullptr;
}

void LinkRaycastHitClasses();
} // namespace KestoEngine
