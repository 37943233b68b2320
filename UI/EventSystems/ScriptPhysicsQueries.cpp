#include "UI/EventSystems/ScriptPhysicsQueries.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics2D/Physics2D.h"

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

PhysicsQueryHit FromRaycastHit2D(const RaycastHit2D& found)
{
    PhysicsQueryHit hit;
    hit.point = Vector3(found.m_Point.x, found.m_Point.y, 0.0f);
    hit.normal = Vector3(found.m_Normal.x, found.m_Normal.y, 0.0f);
    hit.distance = found.m_Distance;
    hit.fraction = found.m_Fraction;
    hit.collider = found.m_Collider->get_gameObject();
    return hit;
}

// The 2D rays arrive reduced to x and y; the whole depth range is searched.
void RaycastAll2DThroughPhysics(const Ray& ray, float distance, int32_t layerMask, PhysicsHitList* hits)
{
    lintra::ArrayOf<RaycastHit2D>* found =
        Physics2D::RaycastAll(Vector2(ray.m_Origin.x, ray.m_Origin.y), Vector2(ray.m_Direction.x, ray.m_Direction.y),
                              distance, layerMask);
    if (found == nullptr)
        return;
    for (int32_t i = 0; i < found->Length(); ++i)
        if (Object::op_Implicit(found->Elements()[i].m_Collider))
            hits->Add(FromRaycastHit2D(found->Elements()[i]));
}

bool Raycast2DThroughPhysics(const Ray& ray, float distance, int32_t layerMask, PhysicsQueryHit& hit)
{
    const RaycastHit2D found = Physics2D::Raycast(Vector2(ray.m_Origin.x, ray.m_Origin.y),
                                                  Vector2(ray.m_Direction.x, ray.m_Direction.y), distance, layerMask);
    if (!Object::op_Implicit(found.m_Collider))
        return false;
    hit = FromRaycastHit2D(found);
    return true;
}
} // namespace

void InstallScriptPhysicsQueries()
{
    PhysicsQueries queries = GetPhysicsQueries();
    queries.raycastAll3D = &RaycastAllThroughPhysics;
    queries.raycast3D = &RaycastThroughPhysics;
    queries.raycastAll2D = &RaycastAll2DThroughPhysics;
    queries.raycast2D = &Raycast2DThroughPhysics;
    SetPhysicsQueries(queries);
}
} // namespace KestoEngine::EventSystems
