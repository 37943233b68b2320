#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/Collider.h"

#include <cstdint>

namespace KestoEngine
{
struct CharacterController;
struct GameObject;
struct Rigidbody;
struct Transform;

// What a move of a character controller touched, handed to "OnControllerColliderHit".
struct ControllerColliderHit : lintra::Object
{
    LINTRA_OBJECT(ControllerColliderHit, lintra::Object)
    void ctor();

    CharacterController* m_Controller = nullptr;
    Collider* m_Collider = nullptr;
    Vector3 m_Point;
    Vector3 m_Normal;
    Vector3 m_MoveDirection;
    float m_MoveLength = 0.0f;
    int32_t m_Push = 0;

    CharacterController* get_controller() { return m_Controller; }
    Collider* get_collider() { return m_Collider; }
    Rigidbody* get_rigidbody();
    GameObject* get_gameObject();
    Transform* get_transform();
    Vector3 get_point() { return m_Point; }
    Vector3 get_normal() { return m_Normal; }
    Vector3 get_moveDirection() { return m_MoveDirection; }
    float get_moveLength() { return m_MoveLength; }
};

// The collision flags a move answers: 1 sides, 2 above, 4 below.
enum class CollisionFlags : int32_t
{
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4,
};

// A collider moved by explicit displacements.
struct CharacterController : Collider
{
    LINTRA_OBJECT(CharacterController, Collider)
    void ctor();

    int32_t Move(Vector3 motion);
    static int32_t INTERNAL_CALL_Move(CharacterController* self, Vector3& motion);
    float get_radius();
    float get_height();
    Vector3 get_center();
    float get_slopeLimit();
    float get_stepOffset();
};

void LinkCharacterControllerClasses();
} // namespace KestoEngine
