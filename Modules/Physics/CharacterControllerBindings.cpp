// The character controller's internal calls, and the ControllerColliderHit each recorded hit
// becomes for "OnControllerColliderHit". A missing controller raises the empty-message
// System.NullReferenceException.
#include "Modules/Physics/CharacterController.h"
#include "Modules/Physics/PhysicsClasses.h"
#include "Modules/Physics/ScriptFields.h"

#include "Kits/Lintra/LintraInternalCalls.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"

#include <type_traits>

namespace
{
template <class Function>
void RegisterControllerCall(const char* name, Function* function)
{
    static_assert(std::is_function_v<Function>, "bindings are plain functions");
    lintra::runtime_api_add_internal_call(name, reinterpret_cast<const void*>(function));
}

void* ConvertControllerHit(const ControllerHitRecord& record, CharacterController& controller)
{
    const ScriptingClass klass = GetCommonScriptingClasses().controllerColliderHit;
    if (klass == nullptr)
        return nullptr;
    ScriptingObjectPtr hit = ScriptingObjectNew(klass);
    if (hit == nullptr)
        return nullptr;
    SetScriptField(hit, klass, "m_Controller", GetOrCreateScriptingWrapper(&controller));
    SetScriptField(hit, klass, "m_Collider", GetOrCreateScriptingWrapper(record.collider));
    SetScriptField(hit, klass, "m_Point", record.point);
    SetScriptField(hit, klass, "m_Normal", record.normal);
    SetScriptField(hit, klass, "m_MoveDirection", record.moveDirection);
    SetScriptField(hit, klass, "m_MoveLength", record.moveLength);
    SetScriptField(hit, klass, "m_Push", int32_t{0});
    return hit;
}

int32_t CharacterController_Move(ScriptingObjectPtr self, const Vector3f* motion)
{
    return static_cast<int32_t>(ScriptingObjectToOrThrow<CharacterController>(self)->Move(*motion));
}

float CharacterController_get_radius(ScriptingObjectPtr self)
{
    return ScriptingObjectToOrThrow<CharacterController>(self)->GetRadius();
}

float CharacterController_get_height(ScriptingObjectPtr self)
{
    return ScriptingObjectToOrThrow<CharacterController>(self)->GetHeight();
}

void CharacterController_get_center(ScriptingObjectPtr self, Vector3f* value)
{
    *value = ScriptingObjectToOrThrow<CharacterController>(self)->GetCenter();
}

float CharacterController_get_slopeLimit(ScriptingObjectPtr self)
{
    return ScriptingObjectToOrThrow<CharacterController>(self)->GetSlopeLimit();
}

float CharacterController_get_stepOffset(ScriptingObjectPtr self)
{
    return ScriptingObjectToOrThrow<CharacterController>(self)->GetStepOffset();
}
} // namespace

void RegisterCharacterControllerBindings()
{
    SetControllerHitConverter(&ConvertControllerHit);
    RegisterControllerCall("KestoEngine.CharacterController::INTERNAL_CALL_Move", &CharacterController_Move);
    RegisterControllerCall("KestoEngine.CharacterController::get_radius", &CharacterController_get_radius);
    RegisterControllerCall("KestoEngine.CharacterController::get_height", &CharacterController_get_height);
    RegisterControllerCall("KestoEngine.CharacterController::INTERNAL_get_center", &CharacterController_get_center);
    RegisterControllerCall("KestoEngine.CharacterController::get_slopeLimit", &CharacterController_get_slopeLimit);
    RegisterControllerCall("KestoEngine.CharacterController::get_stepOffset", &CharacterController_get_stepOffset);
}
