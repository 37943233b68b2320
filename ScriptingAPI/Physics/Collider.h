#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace KestoEngine
{
struct RaycastHit;
struct Rigidbody;

// The scripts' face of every 3D collider.
struct Collider : Component
{
    LINTRA_OBJECT(Collider, Component)
    void ctor();

    void set_enabled(bool value);
    // The rigidbody whose body the collider's shape belongs to, null when none.
    Rigidbody* get_attachedRigidbody();
    void set_isTrigger(bool value);
    // World bounds; zero extents on the Transform's position without a shape.
    Bounds get_bounds();
    // This collider alone: true on a hit within the distance, with hitInfo filled.
    bool Raycast(Ray ray, RaycastHit& hitInfo, float distance);
    static bool Internal_Raycast(Collider* col, Ray ray, RaycastHit& hitInfo, float distance);
};

// The game's tiles and buttons: boxes whose centre and size scripts set.
struct BoxCollider : Collider
{
    LINTRA_OBJECT(BoxCollider, Collider)
    void ctor();

    Vector3 get_center();
    void set_center(Vector3 value);
    void set_size(Vector3 value);
};

void LinkColliderClasses();
} // namespace KestoEngine
