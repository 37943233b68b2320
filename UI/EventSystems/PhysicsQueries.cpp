#include "UI/EventSystems/PhysicsQueries.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::EventSystems
{
// clang-format off
LINTRA_STRUCT(PhysicsQueryHit, UI::kUIAssembly, "KestoEngine.EventSystems", "PhysicsQueryHit", lintra::kClassPublic)
    LINTRA_FIELD(point, lintra::kFieldPublic)
    LINTRA_FIELD(normal, lintra::kFieldPublic)
    LINTRA_FIELD(distance, lintra::kFieldPublic)
    LINTRA_FIELD(fraction, lintra::kFieldPublic)
    LINTRA_FIELD(collider, lintra::kFieldPublic)
LINTRA_STRUCT_END()
// clang-format on

void LinkPhysicsQueryClasses()
{
}

namespace
{
PhysicsQueries s_Queries;

// The ray as the 2D world sees it: its origin and direction without z (the direction keeps the
// length it has in the plane).
Ray Flattened(const Ray& ray)
{
    Ray flat;
    flat.m_Origin = Vector3(ray.m_Origin.x, ray.m_Origin.y, 0.0f);
    flat.m_Direction = Vector3(ray.m_Direction.x, ray.m_Direction.y, 0.0f);
    return flat;
}
} // namespace

void SetPhysicsQueries(const PhysicsQueries& queries)
{
    s_Queries = queries;
}

const PhysicsQueries& GetPhysicsQueries()
{
    return s_Queries;
}

void RaycastAll3D(const Ray& ray, float distance, int32_t layerMask, PhysicsHitList* hits)
{
    if (s_Queries.raycastAll3D != nullptr)
        s_Queries.raycastAll3D(ray, distance, layerMask, hits);
}

bool Raycast3D(const Ray& ray, float distance, int32_t layerMask, PhysicsQueryHit& hit)
{
    return s_Queries.raycast3D != nullptr && s_Queries.raycast3D(ray, distance, layerMask, hit);
}

void RaycastAll2D(const Ray& ray, float distance, int32_t layerMask, PhysicsHitList* hits)
{
    if (s_Queries.raycastAll2D != nullptr)
        s_Queries.raycastAll2D(Flattened(ray), distance, layerMask, hits);
}

bool Raycast2D(const Ray& ray, float distance, int32_t layerMask, PhysicsQueryHit& hit)
{
    return s_Queries.raycast2D != nullptr && s_Queries.raycast2D(Flattened(ray), distance, layerMask, hit);
}
} // namespace KestoEngine::EventSystems
