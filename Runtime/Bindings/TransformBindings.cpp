#include "Runtime/Bindings/TransformBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Rotation.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cmath>
#include <cstdint>

// Values by reference arrive in the script types' memory, which is the engine types' layout.
static_assert(sizeof(KestoEngine::Vector3) == sizeof(Vector3f));
static_assert(sizeof(KestoEngine::Quaternion) == sizeof(Quaternionf));
static_assert(sizeof(KestoEngine::Matrix4x4) == sizeof(Matrix4x4f));

namespace
{
Transform& SelfTransform(ScriptingObject self)
{
    return *ScriptingObjectToTransformOrThrow(self);
}

void Transform_INTERNAL_get_position(ScriptingObject self, Vector3f* value)
{
    *value = SelfTransform(self).GetPosition();
}

void Transform_INTERNAL_set_position(ScriptingObject self, const Vector3f* value)
{
    SelfTransform(self).SetPosition(*value);
}

void Transform_INTERNAL_get_localPosition(ScriptingObject self, Vector3f* value)
{
    *value = SelfTransform(self).GetLocalPosition();
}

void Transform_INTERNAL_set_localPosition(ScriptingObject self, const Vector3f* value)
{
    SelfTransform(self).SetLocalPosition(*value);
}

void Transform_INTERNAL_get_localEulerAngles(ScriptingObject self, Vector3f* value)
{
    *value = SelfTransform(self).GetLocalEulerAngles();
}

void Transform_INTERNAL_set_localEulerAngles(ScriptingObject self, const Vector3f* value)
{
    SelfTransform(self).SetLocalEulerAngles(*value);
}

void Transform_INTERNAL_get_rotation(ScriptingObject self, Quaternionf* value)
{
    *value = SelfTransform(self).GetRotation();
}

void Transform_INTERNAL_set_rotation(ScriptingObject self, const Quaternionf* value)
{
    SelfTransform(self).SetRotation(*value);
}

void Transform_INTERNAL_get_localRotation(ScriptingObject self, Quaternionf* value)
{
    *value = SelfTransform(self).GetLocalRotation();
}

void Transform_INTERNAL_set_localRotation(ScriptingObject self, const Quaternionf* value)
{
    SelfTransform(self).SetLocalRotation(*value);
}

void Transform_INTERNAL_get_localScale(ScriptingObject self, Vector3f* value)
{
    *value = SelfTransform(self).GetLocalScale();
}

void Transform_INTERNAL_set_localScale(ScriptingObject self, const Vector3f* value)
{
    SelfTransform(self).SetLocalScale(*value);
}

void Transform_INTERNAL_get_worldToLocalMatrix(ScriptingObject self, Matrix4x4f* value)
{
    *value = SelfTransform(self).GetWorldToLocalMatrix();
}

void Transform_INTERNAL_get_localToWorldMatrix(ScriptingObject self, Matrix4x4f* value)
{
    *value = SelfTransform(self).GetLocalToWorldMatrix();
}

Vector3f Transform_INTERNAL_CALL_TransformDirection(ScriptingObject self, const Vector3f* direction)
{
    return SelfTransform(self).TransformDirection(*direction);
}

Vector3f Transform_INTERNAL_CALL_InverseTransformDirection(ScriptingObject self, const Vector3f* direction)
{
    return SelfTransform(self).InverseTransformDirection(*direction);
}

Vector3f Transform_INTERNAL_CALL_TransformPoint(ScriptingObject self, const Vector3f* position)
{
    return SelfTransform(self).TransformPoint(*position);
}

Vector3f Transform_INTERNAL_CALL_InverseTransformPoint(ScriptingObject self, const Vector3f* position)
{
    return SelfTransform(self).InverseTransformPoint(*position);
}

int32_t Transform_get_childCount(ScriptingObject self)
{
    return static_cast<int32_t>(SelfTransform(self).GetChildCount());
}

ScriptingObject Transform_get_parentInternal(ScriptingObject self)
{
    return GetOrCreateScriptingWrapper(SelfTransform(self).GetParent());
}

void Transform_set_parentInternal(ScriptingObject self, ScriptingObject parent)
{
    Transform& transform = SelfTransform(self);
    transform.SetParent(ScriptingObjectToTransform(parent), kWorldPositionStays);
}

void Transform_SetParent(ScriptingObject self, ScriptingObject parent, int32_t worldPositionStays)
{
    Transform& transform = SelfTransform(self);
    transform.SetParent(ScriptingObjectToTransform(parent),
                        worldPositionStays != 0 ? kWorldPositionStays : kLocalPositionStays);
}

void Transform_INTERNAL_CALL_RotateAroundInternal(ScriptingObject self, const Vector3f* axis, float radians)
{
    SelfTransform(self).RotateAroundInternal(*axis, radians);
}

void Transform_INTERNAL_CALL_LookAt(ScriptingObject self, const Vector3f* worldPosition, const Vector3f* worldUp)
{
    Transform& transform = SelfTransform(self);
    Vector3f direction = *worldPosition - transform.GetPosition();
    Quaternionf rotation;
    if (!LookRotationToQuaternion(direction, *worldUp, rotation))
    {
        // Up along the direction: turn the forward axis onto the direction by the shortest way.
        const float length = Magnitude(direction);
        if (length <= 1e-5f)
            return;
        direction = direction / length;
        Matrix3x3f turn;
        turn.SetFromToRotation(Vector3f(0.0f, 0.0f, 1.0f), direction);
        Matrix3x3ToQuaternion(turn, rotation);
    }
    transform.SetRotation(rotation);
}

void Transform_SetAsFirstSibling(ScriptingObject self)
{
    SelfTransform(self).SetAsFirstSibling();
}

int32_t Transform_IsChildOf(ScriptingObject self, ScriptingObject parent)
{
    Transform& transform = SelfTransform(self);
    return transform.IsChildOf(ScriptingObjectToTransformOrThrow(parent)) ? 1 : 0;
}

int32_t Transform_get_hasChanged(ScriptingObject self)
{
    return SelfTransform(self).GetHasChanged() ? 1 : 0;
}

void Transform_set_hasChanged(ScriptingObject self, int32_t value)
{
    SelfTransform(self).SetHasChanged(value != 0);
}

ScriptingObject Transform_GetChild(ScriptingObject self, int32_t index)
{
    Transform& transform = SelfTransform(self);
    if (index < 0 || static_cast<size_t>(index) >= transform.GetChildCount())
        RaiseKestoException("Transform child out of bounds");
    return GetOrCreateScriptingWrapper(transform.ChildAt(static_cast<size_t>(index)));
}
} // namespace

void RegisterTransformBindings()
{
    RegisterInternalCall("KestoEngine.Transform::INTERNAL_get_position", &Transform_INTERNAL_get_position);
    RegisterInternalCall("KestoEngine.Transform::INTERNAL_set_position", &Transform_INTERNAL_set_position);
    RegisterInternalCall("KestoEngine.Transform::INTERNAL_get_localPosition", &Transform_INTERNAL_get_localPosition);
    RegisterInternalCall("KestoEngine.Transform::INTERNAL_set_localPosition", &Transform_INTERNAL_set_localPosition);
    RegisterInternalCall("KestoEngine.Transform::INTERNAL_get_localEulerAngles",
                         &Transform_INTERNAL_get_localEulerAngles);
    RegisterInternalCall("KestoEngine.Transform::INTERNAL_set_localEulerAngles",
                         &Transform_INTERNAL_set_localEulerAngles);
    RegisterInternalCall("KestoEngine.Transform::INTERNAL_get_rotation", &Transform_INTERNAL_get_rotation);
    RegisterInternalCall("KestoEngine.Transform::INTERNAL_set_rotation", &Transform_INTERNAL_set_rotation);
    RegisterInternalCall("KestoEngine.Transform::INTERNAL_get_localRotation", &Transform_INTERNAL_get_localRotation);
    RegisterInternalCall("KestoEngine.Transform::INTERNAL_set_localRotation", &Transform_INTERNAL_set_localRotation);
    RegisterInternalCall("KestoEngine.Transform::INTERNAL_get_localScale", &Transform_INTERNAL_get_localScale);
    RegisterInternalCall("KestoEngine.Transform::INTERNAL_set_localScale", &Transform_INTERNAL_set_localScale);
    RegisterInternalCall("KestoEngine.Transform::INTERNAL_get_worldToLocalMatrix",
                         &Transform_INTERNAL_get_worldToLocalMatrix);
    RegisterInternalCall("KestoEngine.Transform::INTERNAL_get_localToWorldMatrix",
                         &Transform_INTERNAL_get_localToWorldMatrix);
    RegisterInternalCall("KestoEngine.Transform::INTERNAL_CALL_TransformDirection",
                         &Transform_INTERNAL_CALL_TransformDirection);
    RegisterInternalCall("KestoEngine.Transform::INTERNAL_CALL_InverseTransformDirection",
                         &Transform_INTERNAL_CALL_InverseTransformDirection);
    RegisterInternalCall("KestoEngine.Transform::INTERNAL_CALL_TransformPoint", &Transform_INTERNAL_CALL_TransformPoint);
    RegisterInternalCall("KestoEngine.Transform::INTERNAL_CALL_InverseTransformPoint",
                         &Transform_INTERNAL_CALL_InverseTransformPoint);
    RegisterInternalCall("KestoEngine.Transform::get_childCount", &Transform_get_childCount);
    RegisterInternalCall("KestoEngine.Transform::get_parentInternal", &Transform_get_parentInternal);
    RegisterInternalCall("KestoEngine.Transform::set_parentInternal", &Transform_set_parentInternal);
    RegisterInternalCall("KestoEngine.Transform::SetParent", &Transform_SetParent);
    RegisterInternalCall("KestoEngine.Transform::INTERNAL_CALL_RotateAroundInternal",
                         &Transform_INTERNAL_CALL_RotateAroundInternal);
    RegisterInternalCall("KestoEngine.Transform::INTERNAL_CALL_LookAt", &Transform_INTERNAL_CALL_LookAt);
    RegisterInternalCall("KestoEngine.Transform::SetAsFirstSibling", &Transform_SetAsFirstSibling);
    RegisterInternalCall("KestoEngine.Transform::IsChildOf", &Transform_IsChildOf);
    RegisterInternalCall("KestoEngine.Transform::get_hasChanged", &Transform_get_hasChanged);
    RegisterInternalCall("KestoEngine.Transform::set_hasChanged", &Transform_set_hasChanged);
    RegisterInternalCall("KestoEngine.Transform::GetChild", &Transform_GetChild);
}
