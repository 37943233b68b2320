#include "ScriptingAPI/Physics/Physics.h"

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Input/SendMouseEvents.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

#include <limits>

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Physics, "KestoEngine.dll", "KestoEngine", "Physics", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_LITERAL(kDefaultRaycastLayers, int32_t, lintra::kFieldPublic)
    LINTRA_METHOD_OVERLOAD(Raycast, bool (*)(Ray, RaycastHit&), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Raycast, bool (*)(Ray, RaycastHit&, float), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Raycast, bool (*)(Ray, RaycastHit&, float, int32_t), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Raycast, bool (*)(Vector3, Vector3, RaycastHit&, float, int32_t), lintra::kMethodPublic)
    LINTRA_METHOD(Internal_Raycast, lintra::kMethodPrivate)
    LINTRA_METHOD_OVERLOAD(RaycastAll, lintra::ArrayOf<RaycastHit>* (*)(Ray), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(RaycastAll, lintra::ArrayOf<RaycastHit>* (*)(Ray, float, int32_t), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(RaycastAll, lintra::ArrayOf<RaycastHit>* (*)(Vector3, Vector3, float, int32_t), lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkPhysicsClasses()
{
}

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The 3D channel of the mouse messages: the collider hit and its rigidbody, by game object.
bool MouseRaycast3D(const Ray& ray, float distance, int32_t layerMask, MouseRayHit& hit)
{
    RaycastHit found;
    if (!Physics::Raycast(ray, found, distance, layerMask))
        return false;
    hit.collider = Object::op_Implicit(found.m_Collider) ? found.m_Collider->get_gameObject() : nullptr;
    Rigidbody* body = found.get_rigidbody();
    hit.rigidbody = Object::op_Implicit(body) ? body->get_gameObject() : nullptr;
    return true;
}
} // namespace

void InstallPhysicsMouseQuery()
{
    SetMouseRayQuery3D(&MouseRaycast3D);
}

bool Physics::Raycast(Ray ray, RaycastHit& hitInfo)
{
    return Raycast(ray, hitInfo, kInfinity, kDefaultRaycastLayers);
}

bool Physics::Raycast(Ray ray, RaycastHit& hitInfo, float distance)
{
    return Raycast(ray, hitInfo, distance, kDefaultRaycastLayers);
}

bool Physics::Raycast(Ray ray, RaycastHit& hitInfo, float distance, int32_t layerMask)
{
    return Internal_Raycast(ray.get_origin(), ray.get_direction(), hitInfo, distance, layerMask);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float distance, int32_t layerMask)
{
    return Internal_Raycast(origin, direction, hitInfo, distance, layerMask);
}

bool Physics::Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float distance, int32_t layermask)
{
    static int32_t (*s_Function)(Vector3*, Vector3*, RaycastHit*, float, int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Physics::INTERNAL_CALL_Internal_Raycast(KestoEngine.Vector3&,"
                                        "KestoEngine.Vector3&,KestoEngine.RaycastHit&,System.Single,System.Int32)")(
               &origin, &direction, &hitInfo, distance, layermask) != 0;
}

lintra::ArrayOf<RaycastHit>* Physics::RaycastAll(Ray ray)
{
    return RaycastAll(ray.get_origin(), ray.get_direction(), kInfinity, kDefaultRaycastLayers);
}

lintra::ArrayOf<RaycastHit>* Physics::RaycastAll(Ray ray, float distance, int32_t layerMask)
{
    return RaycastAll(ray.get_origin(), ray.get_direction(), distance, layerMask);
}

lintra::ArrayOf<RaycastHit>* Physics::RaycastAll(Vector3 origin, Vector3 direction, float distance, int32_t layermask)
{
    static lintra::Array* (*s_Function)(Vector3*, Vector3*, float, int32_t) = nullptr;
    lintra::Array* hits = BindInternalCall(s_Function, "KestoEngine.Physics::INTERNAL_CALL_RaycastAll(KestoEngine.Vector3&,"
                                                       "KestoEngine.Vector3&,System.Single,System.Int32)")(
        &origin, &direction, distance, layermask);
    return static_cast<lintra::ArrayOf<RaycastHit>*>(hits);
}
} // namespace KestoEngine
