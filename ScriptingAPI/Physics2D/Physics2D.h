#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector2.h"

#include <cstdint>

namespace KestoEngine
{
struct Collider2D;
struct Transform;

// The scripts' face of a 2D rigid body.
struct Rigidbody2D : Component
{
    LINTRA_OBJECT(Rigidbody2D, Component)
    void ctor();
};

// The scripts' face of every 2D collider.
struct Collider2D : Behaviour
{
    LINTRA_OBJECT(Collider2D, Behaviour)
    void ctor();

    // The rigid body the collider's shape belongs to, null when none.
    Rigidbody2D* get_attachedRigidbody();
};

// What a 2D query met; the engine fills it in this layout (40 bytes). A miss is all zero.
struct RaycastHit2D
{
    Vector2 m_Centroid;
    Vector2 m_Point;
    Vector2 m_Normal;
    float m_Distance = 0.0f;
    float m_Fraction = 0.0f;
    Collider2D* m_Collider = nullptr;

    Vector2 get_centroid() const { return m_Centroid; }
    Vector2 get_point() const { return m_Point; }
    Vector2 get_normal() const { return m_Normal; }
    float get_distance() const { return m_Distance; }
    float get_fraction() const { return m_Fraction; }
    Collider2D* get_collider() const { return m_Collider; }
    // Null without a collider (by the engine's equality), else the collider's attached 2D body.
    Rigidbody2D* get_rigidbody() const;
    // The body's Transform when there is a body, else the collider's, else null.
    Transform* get_transform() const;
};
static_assert(sizeof(RaycastHit2D) == 40, "the engine writes the record at fixed offsets");

// The 2D queries scripts call.
struct Physics2D : lintra::Object
{
    LINTRA_OBJECT(Physics2D, lintra::Object)

    // The first collider along the ray within the distance and depth range (the whole depth
    // range when none is given).
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask,
                                float minDepth, float maxDepth);
    static void Internal_Raycast(Vector2& origin, Vector2& direction, float distance, int32_t layerMask,
                                 float minDepth, float maxDepth, RaycastHit2D& raycastHit);
    // Every collider along the ray within the distance, at any depth, nearest first, as a new
    // array (empty when nothing is hit).
    static lintra::ArrayOf<RaycastHit2D>* RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                     int32_t layerMask);
    // The colliders a 3D ray crosses, nearest first, into the array; how many were written.
    static int32_t GetRayIntersectionNonAlloc(Ray ray, lintra::ArrayOf<RaycastHit2D>* results, float distance,
                                              int32_t layerMask);
};

void LinkPhysics2DClasses();
} // namespace KestoEngine
