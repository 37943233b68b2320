// The physics internal calls: the scene's ray casts, the collider's own ray cast and settings,
// the box's centre and size, and the rigidbody's four switches; the managed Collision of the
// collision messages. Missing components raise the empty-message
// System.NullReferenceException; hits leave with the collider's wrapper in place of the collider.
#include "Modules/Physics/PhysicsClasses.h"
#include "Modules/Physics/ScriptFields.h"

#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraInternalCalls.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptBehaviourLists.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace
{
// Directions this short have none: the ray casts answer no hit without asking the kit.
constexpr float kMinDirectionLength = 0.00001f;

// RaycastHit as scripts hold it: the engine's record with the collider's wrapper.
struct ScriptRaycastHit
{
    Vector3f point;
    Vector3f normal;
    uint32_t faceID;
    float distance;
    Vector2f uv;
    ScriptingObjectPtr collider;
};
static_assert(sizeof(ScriptRaycastHit) == sizeof(RaycastHit), "scripts and the engine share the hit layout");

// The ray of a script's Ray: origin, then its direction.
struct ScriptRay
{
    Vector3f origin;
    Vector3f direction;
};

template <class Function>
void RegisterPhysicsCall(const char* name, Function* function)
{
    static_assert(std::is_function_v<Function>, "bindings are plain functions");
    lintra::runtime_api_add_internal_call(name, reinterpret_cast<const void*>(function));
}

void FillScriptHit(ScriptRaycastHit& out, const RaycastHit& hit, ScriptingObjectPtr collider)
{
    out.point = hit.point;
    out.normal = hit.normal;
    out.faceID = hit.faceID;
    out.distance = hit.distance;
    out.uv = hit.uv;
    out.collider = collider;
}

// The unit ray, or false for a direction too short to have one.
bool MakeUnitRay(const Vector3f& origin, const Vector3f& direction, Ray& ray)
{
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (!(length > kMinDirectionLength))
        return false;
    ray = Ray(origin, direction * (1.0f / length));
    return true;
}

int32_t Physics_Raycast(const Vector3f* origin, const Vector3f* direction, ScriptRaycastHit* hitInfo, float distance,
                        int32_t layerMask)
{
    hitInfo->collider = nullptr;
    Ray ray;
    const PhysicsManager* manager = GetPhysicsManagerIfExists();
    if (manager == nullptr || !MakeUnitRay(*origin, *direction, ray))
        return 0;
    RaycastHit hit;
    if (!manager->Raycast(ray, distance, hit, static_cast<uint32_t>(layerMask)))
        return 0;
    FillScriptHit(*hitInfo, hit, GetOrCreateScriptingWrapper(hit.collider));
    return 1;
}

lintra::Array* Physics_RaycastAll(const Vector3f* origin, const Vector3f* direction, float distance, int32_t layerMask)
{
    lintra::ClassInfo* hitClass = GetCommonScriptingClasses().raycastHit;
    Ray ray;
    const PhysicsManager* manager = GetPhysicsManagerIfExists();
    if (manager == nullptr || !MakeUnitRay(*origin, *direction, ray))
        return lintra::NewArray(hitClass, 0);
    const DynamicArray<RaycastHit>& hits = manager->RaycastAll(ray, distance, static_cast<uint32_t>(layerMask));
    lintra::Array* array = lintra::NewArray(hitClass, static_cast<intptr_t>(hits.size()));
    auto* elements = reinterpret_cast<ScriptRaycastHit*>(array->Data());
    for (size_t i = 0; i < hits.size(); ++i)
        FillScriptHit(elements[i], hits[i], GetOrCreateScriptingWrapper(hits[i].collider));
    return array;
}

void Collider_set_enabled(ScriptingObjectPtr self, int32_t value)
{
    ScriptingObjectToOrThrow<Collider>(self)->SetEnabled(value != 0);
}

ScriptingObjectPtr Collider_get_attachedRigidbody(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(ScriptingObjectToOrThrow<Collider>(self)->GetAttachedRigidbody());
}

void Collider_set_isTrigger(ScriptingObjectPtr self, int32_t value)
{
    ScriptingObjectToOrThrow<Collider>(self)->SetIsTrigger(value != 0);
}

void Collider_get_bounds(ScriptingObjectPtr self, AABB* value)
{
    *value = ScriptingObjectToOrThrow<Collider>(self)->GetBounds();
}

int32_t Collider_Raycast(ScriptingObjectPtr self, const ScriptRay* ray, ScriptRaycastHit* hitInfo, float distance)
{
    hitInfo->collider = nullptr;
    const Collider* collider = ScriptingObjectToOrThrow<Collider>(self);
    RaycastHit hit;
    if (!collider->Raycast(Ray(ray->origin, ray->direction), distance, hit))
        return 0;
    FillScriptHit(*hitInfo, hit, self);
    return 1;
}

void BoxCollider_get_center(ScriptingObjectPtr self, Vector3f* value)
{
    *value = ScriptingObjectToOrThrow<BoxCollider>(self)->GetCenter();
}

void BoxCollider_set_center(ScriptingObjectPtr self, const Vector3f* value)
{
    ScriptingObjectToOrThrow<BoxCollider>(self)->SetCenter(*value);
}

void BoxCollider_set_size(ScriptingObjectPtr self, const Vector3f* value)
{
    ScriptingObjectToOrThrow<BoxCollider>(self)->SetSize(*value);
}

float WheelCollider_get_motorTorque(ScriptingObjectPtr self)
{
    return ScriptingObjectToOrThrow<WheelCollider>(self)->GetMotorTorque();
}

void WheelCollider_set_motorTorque(ScriptingObjectPtr self, float value)
{
    ScriptingObjectToOrThrow<WheelCollider>(self)->SetMotorTorque(value);
}

float WheelCollider_get_brakeTorque(ScriptingObjectPtr self)
{
    return ScriptingObjectToOrThrow<WheelCollider>(self)->GetBrakeTorque();
}

void WheelCollider_set_brakeTorque(ScriptingObjectPtr self, float value)
{
    ScriptingObjectToOrThrow<WheelCollider>(self)->SetBrakeTorque(value);
}

float WheelCollider_get_steerAngle(ScriptingObjectPtr self)
{
    return ScriptingObjectToOrThrow<WheelCollider>(self)->GetSteerAngle();
}

void WheelCollider_set_steerAngle(ScriptingObjectPtr self, float value)
{
    ScriptingObjectToOrThrow<WheelCollider>(self)->SetSteerAngle(value);
}

float WheelCollider_get_rpm(ScriptingObjectPtr self)
{
    return ScriptingObjectToOrThrow<WheelCollider>(self)->GetRpm();
}

int32_t WheelCollider_get_isGrounded(ScriptingObjectPtr self)
{
    return ScriptingObjectToOrThrow<WheelCollider>(self)->IsGrounded() ? 1 : 0;
}
void Rigidbody_set_useGravity(ScriptingObjectPtr self, int32_t value)
{
    ScriptingObjectToOrThrow<Rigidbody>(self)->SetUseGravity(value != 0);
}

void Rigidbody_set_isKinematic(ScriptingObjectPtr self, int32_t value)
{
    ScriptingObjectToOrThrow<Rigidbody>(self)->SetIsKinematic(value != 0);
}

void Rigidbody_set_freezeRotation(ScriptingObjectPtr self, int32_t value)
{
    ScriptingObjectToOrThrow<Rigidbody>(self)->SetFreezeRotation(value != 0);
}

void Rigidbody_set_detectCollisions(ScriptingObjectPtr self, int32_t value)
{
    ScriptingObjectToOrThrow<Rigidbody>(self)->SetDetectCollisions(value != 0);
}

// ContactPoint as scripts hold it: 40 bytes.
struct ScriptContactPoint
{
    Vector3f point;
    Vector3f normal;
    ScriptingObjectPtr thisCollider;
    ScriptingObjectPtr otherCollider;
};
static_assert(sizeof(ScriptContactPoint) == 40, "scripts read contact points at fixed offsets");

} // namespace

ScriptingObjectPtr ConvertCollision(void* nativeCollision)
{
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    if (nativeCollision == nullptr || classes.collision == nullptr || classes.contactPoint == nullptr)
        return nullptr;
    const auto& record = *static_cast<const RecordedContact*>(nativeCollision);
    const int s = record.receiverSide != 0 ? 1 : 0;
    const int o = 1 - s;
    ScriptingObjectPtr collision = ScriptingObjectNew(classes.collision);
    if (collision == nullptr)
        return nullptr;
    // The record holds 0's velocity minus 1's: the receiver sees the other's minus its own.
    const Vector3f relative = s == 1 ? record.relativeVelocity : -record.relativeVelocity;
    SetScriptField(collision, classes.collision, "m_RelativeVelocity", relative);
    SetScriptField(collision, classes.collision, "m_Rigidbody", GetOrCreateScriptingWrapper(record.bodies[o]));
    SetScriptField(collision, classes.collision, "m_Collider", GetOrCreateScriptingWrapper(record.colliders[o]));
    lintra::Array* contacts = lintra::NewArray(classes.contactPoint, static_cast<intptr_t>(record.pointCount));
    auto* elements = reinterpret_cast<ScriptContactPoint*>(contacts->Data());
    for (uint32_t i = 0; i < record.pointCount; ++i)
    {
        const RecordedContactPoint& point = record.points[i];
        elements[i].point = point.point;
        elements[i].normal = s == 0 ? point.normal : -point.normal;
        elements[i].thisCollider = GetOrCreateScriptingWrapper(point.colliders[s]);
        elements[i].otherCollider = GetOrCreateScriptingWrapper(point.colliders[o]);
    }
    SetScriptField(collision, classes.collision, "m_Contacts", contacts);
    return collision;
}

void RegisterPhysicsBindings()
{
    ScriptBehaviourSeams seams = GetBehaviourListSeams();
    seams.convertCollision = &ConvertCollision;
    SetScriptBehaviourSeams(seams);
    RegisterPhysicsCall("KestoEngine.Rigidbody::set_useGravity", &Rigidbody_set_useGravity);
    RegisterPhysicsCall("KestoEngine.Rigidbody::set_isKinematic", &Rigidbody_set_isKinematic);
    RegisterPhysicsCall("KestoEngine.Rigidbody::set_freezeRotation", &Rigidbody_set_freezeRotation);
    RegisterPhysicsCall("KestoEngine.Rigidbody::set_detectCollisions", &Rigidbody_set_detectCollisions);
    RegisterPhysicsCall("KestoEngine.Physics::INTERNAL_CALL_Internal_Raycast", &Physics_Raycast);
    RegisterPhysicsCall("KestoEngine.Physics::INTERNAL_CALL_RaycastAll", &Physics_RaycastAll);
    RegisterPhysicsCall("KestoEngine.Collider::set_enabled", &Collider_set_enabled);
    RegisterPhysicsCall("KestoEngine.Collider::get_attachedRigidbody", &Collider_get_attachedRigidbody);
    RegisterPhysicsCall("KestoEngine.Collider::set_isTrigger", &Collider_set_isTrigger);
    RegisterPhysicsCall("KestoEngine.Collider::INTERNAL_get_bounds", &Collider_get_bounds);
    RegisterPhysicsCall("KestoEngine.Collider::INTERNAL_CALL_Internal_Raycast", &Collider_Raycast);
    RegisterPhysicsCall("KestoEngine.BoxCollider::INTERNAL_get_center", &BoxCollider_get_center);
    RegisterPhysicsCall("KestoEngine.BoxCollider::INTERNAL_set_center", &BoxCollider_set_center);
    RegisterPhysicsCall("KestoEngine.BoxCollider::INTERNAL_set_size", &BoxCollider_set_size);
    RegisterPhysicsCall("KestoEngine.WheelCollider::get_motorTorque", &WheelCollider_get_motorTorque);
    RegisterPhysicsCall("KestoEngine.WheelCollider::set_motorTorque", &WheelCollider_set_motorTorque);
    RegisterPhysicsCall("KestoEngine.WheelCollider::get_brakeTorque", &WheelCollider_get_brakeTorque);
    RegisterPhysicsCall("KestoEngine.WheelCollider::set_brakeTorque", &WheelCollider_set_brakeTorque);
    RegisterPhysicsCall("KestoEngine.WheelCollider::get_steerAngle", &WheelCollider_get_steerAngle);
    RegisterPhysicsCall("KestoEngine.WheelCollider::set_steerAngle", &WheelCollider_set_steerAngle);
    RegisterPhysicsCall("KestoEngine.WheelCollider::get_rpm", &WheelCollider_get_rpm);
    RegisterPhysicsCall("KestoEngine.WheelCollider::get_isGrounded", &WheelCollider_get_isGrounded);
    RegisterCharacterControllerBindings();
}
