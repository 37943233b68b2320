#include "UI/EventSystems/ScriptPhysicsQueries.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics2D/Physics2D.h"

#include <limits>
#include "UI/EventSystems/PhysicsQueries.h"

namespace KestoEngine::EventSystems
{
namespace
{
PhysicsQueryHit FromRaycastHit(const RaycastHit& found)
{
    PhysicsQueryHit hit;
    hit.point = found.m_Point;
    hit.normal = found.m_Normal;
    hit.distance = found.m_Distance;
    hit.collider = Object::op_Implicit(found.m_Collider) ? found.m_Collider->get_gameObject() : nullptr;
    return hit;
}

void RaycastAllThroughPhysics(const Ray& ray, float distance, int32_t layerMask, PhysicsHitList* hits)
{
    lintra::ArrayOf<RaycastHit>* found = Physics::RaycastAll(ray, distance, layerMask);
    if (found == nullptr)
        return;
    for (int32_t i = 0; i < found->Length(); ++i)
        hits->Add(FromRaycastHit(found->Elements()[i]));
}

bool RaycastThroughPhysics(const Ray& ray, float distance, int32_t layerMask, PhysicsQueryHit& hit)
{
    RaycastHit found;
    if (!Physics::Raycast(ray, found, distance, layerMask))
        return false;
    hit = FromRaycastHit(found);
    return true;
}
// The ray arrives reduced to x and y; the whole depth range is searched.
bool Raycast2DThroughPhysics(const Ray& ray, float distance, int32_t layerMask, PhysicsQueryHit& hit)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const Vector2 origin(ray.m_Origin.x, ray.m_Origin.y);
    const Vector2 direction(ray.m_Direction.x, ray.m_Direction.y);
    const RaycastHit2D found = Physics2D::Raycast(origin, direction, distance, layerMask, -kInfinity, kInfinity);
    if (!Object::op_Implicit(found.m_Collider))
        return false;
    hit.point = Vector3(found.m_Point.x, found.m_Point.y, 0.0f);
    hit.normal = Vector3(found.m_Normal.x, found.m_Normal.y, 0.0f);
    hit.distance = found.m_Distance;
    hit.fraction = found.m_Fraction;
    hit.collider = found.m_Collider->get_gameObject();
    return true;
}
} // namespace

void InstallScriptPhysicsQueries()
{
    PhysicsQueries queries = GetPhysicsQueries();
    queries.raycastAll3D = &RaycastAllThroughPhysics;
    queries.raycast3D = &RaycastThroughPhysics;
    // Every 2D hit along a ray waits for Physics2D.RaycastAll among the scripts' calls; until
    // then the 2D raycaster finds nothing, rather than only the first of several colliders.
    queries.raycast2D = &Raycast2DThroughPhysics;
    SetPhysicsQueries(queries);
}
} // namespace KestoEngine::EventSystems
