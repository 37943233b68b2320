#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>

// The physics ray queries of the UI's raycasters: every 3D hit along a ray, the first 3D hit,
// every 2D hit and the first 2D hit. The UI stands below the physics modules, so they reach it
// through these replaceable functions; each answers no hit until a module (or a test) installs
// its own. The 2D queries are handed the ray reduced to x and y.
namespace KestoEngine
{
struct GameObject;
}

namespace KestoEngine::EventSystems
{
struct PhysicsQueryHit
{
    Vector3 point;
    Vector3 normal;
    // Along the ray for 3D hits; for 2D hits the fraction of the cast length.
    float distance = 0.0f;
    float fraction = 0.0f;
    GameObject* collider = nullptr;
};

using PhysicsHitList = lintra::List<PhysicsQueryHit>;

struct PhysicsQueries
{
    // Appends the hits in the query's own order.
    void (*raycastAll3D)(const Ray& ray, float distance, int32_t layerMask, PhysicsHitList* hits) = nullptr;
    bool (*raycast3D)(const Ray& ray, float distance, int32_t layerMask, PhysicsQueryHit& hit) = nullptr;
    void (*raycastAll2D)(const Ray& ray, float distance, int32_t layerMask, PhysicsHitList* hits) = nullptr;
    bool (*raycast2D)(const Ray& ray, float distance, int32_t layerMask, PhysicsQueryHit& hit) = nullptr;
};

// Members left null answer no hit.
void SetPhysicsQueries(const PhysicsQueries& queries);
const PhysicsQueries& GetPhysicsQueries();

void RaycastAll3D(const Ray& ray, float distance, int32_t layerMask, PhysicsHitList* hits);
bool Raycast3D(const Ray& ray, float distance, int32_t layerMask, PhysicsQueryHit& hit);
void RaycastAll2D(const Ray& ray, float distance, int32_t layerMask, PhysicsHitList* hits);
bool Raycast2D(const Ray& ray, float distance, int32_t layerMask, PhysicsQueryHit& hit);

void LinkPhysicsQueryClasses();
} // namespace KestoEngine::EventSystems
