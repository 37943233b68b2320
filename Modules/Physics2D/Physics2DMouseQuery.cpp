#include "Modules/Physics2D/Physics2DMouseQuery.h"

#include "Modules/Physics2D/Collider2D.h"
#include "Modules/Physics2D/Physics2DManager.h"
#include "Modules/Physics2D/Physics2DWorld.h"
#include "Modules/Physics2D/Rigidbody2D.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "ScriptingAPI/Input/SendMouseEvents.h"

namespace
{
KestoEngine::GameObject* WrapperOf(GameObject* gameObject)
{
    return gameObject != nullptr ? reinterpret_cast<KestoEngine::GameObject*>(GetOrCreateScriptingWrapper(gameObject))
                                 : nullptr;
}

bool QueryMouseRay2D(const KestoEngine::Ray& ray, float distance, int32_t layerMask, KestoEngine::MouseRayHit& hit)
{
    Physics2DManager* manager = GetPhysics2DManager();
    if (manager == nullptr)
        return false;
    const Vector3f origin(ray.m_Origin.x, ray.m_Origin.y, ray.m_Origin.z);
    const Vector3f direction(ray.m_Direction.x, ray.m_Direction.y, ray.m_Direction.z);
    RaycastHit2D first;
    if (manager->GetRayIntersection(origin, direction, layerMask, &first, 1, distance) == 0)
        return false;
    hit.collider = WrapperOf(first.m_Collider->GetGameObject());
    Rigidbody2D* body = first.m_Collider->GetAttachedRigidbody();
    hit.rigidbody = body != nullptr ? WrapperOf(body->GetGameObject()) : nullptr;
    return hit.collider != nullptr;
}
} // namespace

void InstallPhysics2DMouseQuery()
{
    KestoEngine::SetMouseRayQuery2D(&QueryMouseRay2D);
}
