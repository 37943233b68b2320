#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/RaycastHit.h"

#include <cstdint>

namespace KestoEngine
{
// The scripts' 3D ray casts against the colliders of the scene.
struct Physics : lintra::Object
{
    LINTRA_OBJECT(Physics, lintra::Object)

    // Every layer but layer 2 ("Ignore Raycast").
    static constexpr int32_t kDefaultRaycastLayers = -5;

    static bool Raycast(Ray ray, RaycastHit& hitInfo);
    static bool Raycast(Ray ray, RaycastHit& hitInfo, float distance);
    static bool Raycast(Ray ray, RaycastHit& hitInfo, float distance, int32_t layerMask);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float distance, int32_t layerMask);
    static bool Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float distance, int32_t layermask);
    // Every hit along the ray, as a new array; empty for a direction too short to have one.
    static lintra::ArrayOf<RaycastHit>* RaycastAll(Ray ray);
    static lintra::ArrayOf<RaycastHit>* RaycastAll(Ray ray, float distance, int32_t layerMask);
    static lintra::ArrayOf<RaycastHit>* RaycastAll(Vector3 origin, Vector3 direction, float distance, int32_t layermask);
};

// Gives the mouse messages their 3D query: Physics.Raycast through the camera's ray.
void InstallPhysicsMouseQuery();
void LinkPhysicsClasses();
} // namespace KestoEngine
