#include "ScriptingAPI/Physics/CharacterController.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(ControllerColliderHit, "KestoEngine.dll", "KestoEngine", "ControllerColliderHit", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(m_Controller, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Collider, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Point, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Normal, lintra::kFieldPrivate)
    LINTRA_FIELD(m_MoveDirection, lintra::kFieldPrivate)
    LINTRA_FIELD(m_MoveLength, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Push, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_controller, lintra::kMethodPublic)
    LINTRA_METHOD(get_collider, lintra::kMethodPublic)
    LINTRA_METHOD(get_rigidbody, lintra::kMethodPublic)
    LINTRA_METHOD(get_gameObject, lintra::kMethodPublic)
    LINTRA_METHOD(get_transform, lintra::kMethodPublic)
    LINTRA_METHOD(get_point, lintra::kMethodPublic)
    LINTRA_METHOD(get_normal, lintra::kMethodPublic)
    LINTRA_METHOD(get_moveDirection, lintra::kMethodPublic)
    LINTRA_METHOD(get_moveLength, lintra::kMethodPublic)
LINTRA_END()

LINTRA_CLASS(CharacterController, "KestoEngine.dll", "KestoEngine", "CharacterController", Collider, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(Move, lintra::kMethodPublic)
    LINTRA_METHOD(INTERNAL_CALL_Move, lintra::kMethodPrivate)
    LINTRA_METHOD(get_radius, lintra::kMethodPublic)
    LINTRA_METHOD(get_height, lintra::kMethodPublic)
    LINTRA_METHOD(get_center, lintra::kMethodPublic)
    LINTRA_METHOD(get_slopeLimit, lintra::kMethodPublic)
    LINTRA_METHOD(get_stepOffset, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkCharacterControllerClasses()
{
}

void ControllerColliderHit::ctor()
{
}

Rigidbody* ControllerColliderHit::get_rigidbody()
{
    return KestoEngine::Object::op_Implicit(m_Collider) ? m_Collider->get_attachedRigidbody() : nullptr;
}

GameObject* ControllerColliderHit::get_gameObject()
{
    return KestoEngine::Object::op_Implicit(m_Collider) ? m_Collider->get_gameObject() : nullptr;
}

Transform* ControllerColliderHit::get_transform()
{
    return KestoEngine::Object::op_Implicit(m_Collider) ? m_Collider->get_transform() : nullptr;
}

void CharacterController::ctor()
{
    Collider::ctor();
}

int32_t CharacterController::Move(Vector3 motion)
{
    return INTERNAL_CALL_Move(lintra::NotNull(this), motion);
}

int32_t CharacterController::INTERNAL_CALL_Move(CharacterController* self, Vector3& motion)
{
    static int32_t (*s_Function)(CharacterController*, Vector3*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.CharacterController::INTERNAL_CALL_Move("
                                        "KestoEngine.CharacterController,KestoEngine.Vector3&)")(self, &motion);
}

float CharacterController::get_radius()
{
    static float (*s_Function)(CharacterController*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.CharacterController::get_radius()")(lintra::NotNull(this));
}

float CharacterController::get_height()
{
    static float (*s_Function)(CharacterController*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.CharacterController::get_height()")(lintra::NotNull(this));
}

Vector3 CharacterController::get_center()
{
    static void (*s_Function)(CharacterController*, Vector3*) = nullptr;
    Vector3 value;
    BindInternalCall(s_Function, "KestoEngine.CharacterController::INTERNAL_get_center(KestoEngine.Vector3&)")(
        lintra::NotNull(this), &value);
    return value;
}

float CharacterController::get_slopeLimit()
{
    static float (*s_Function)(CharacterController*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.CharacterController::get_slopeLimit()")(lintra::NotNull(this));
}

float CharacterController::get_stepOffset()
{
    static float (*s_Function)(CharacterController*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.CharacterController::get_stepOffset()")(lintra::NotNull(this));
}
} // namespace KestoEngine
