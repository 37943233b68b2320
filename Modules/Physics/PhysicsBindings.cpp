// The physics internal calls: the scene's ray casts, the collider's own ray cast and settings,
// and the box's centre and size. Missing components raise the empty-message
// System.NullReferenceException; hits leave with the collider's wrapper in place of the collider.
#include "Modules/Physics/PhysicsClasses.h"

#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraInternalCalls.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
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
} // namespace

void RegisterPhysicsBindings()
{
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
}
