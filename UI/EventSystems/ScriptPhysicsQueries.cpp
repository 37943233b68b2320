#include "UI/EventSystems/ScriptPhysicsQueries.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Physics.h"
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
} // namespace

void InstallScriptPhysicsQueries()
{
    PhysicsQueries queries = GetPhysicsQueries();
    queries.raycastAll3D = &RaycastAllThroughPhysics;
    queries.raycast3D = &RaycastThroughPhysics;
    SetPhysicsQueries(queries);
}
} // namespace KestoEngine::EventSystems
