#pragma once

#include "Modules/Physics2D/Box2DAdapter.h"
#include "Modules/Physics2D/CollisionListener2D.h"
#include "Modules/Physics2D/ContactFilter2D.h"
#include "Modules/Physics2D/Physics2DList.h"
#include "Modules/Physics2D/RaycastHit2D.h"

#include "Runtime/Foundation/Math/Vector3.h"

#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <cstdint>
#include <unordered_set>

class Collider2D;
class Rigidbody2D;

// Steps the one 2D world in every due fixed step, writes the rigid bodies' poses back into
// their transforms parents first, and between steps interpolates or extrapolates the bodies
// that ask for it. Main thread only.
class Physics2DManager final : public IPhysics2D
{
public:
    static constexpr int32_t kDepthBucketCount = 64;

    Physics2DManager();
    ~Physics2DManager() override;

    void Step() override;
    void Interpolate() override;

    // Into bucket min(depth, 63) of the body's transform, behind the bodies already there.
    int32_t AddRigidbody(Rigidbody2D& body);
    void RemoveRigidbody(Rigidbody2D& body);
    // Mutes or restores "OnTransformChanged" for every collider class while transforms are
    // written, so writing a body's pose does not rebuild its colliders' fixtures.
    void SetColliderTransformMessagesEnabled(bool enabled);
    bool GetColliderTransformMessagesEnabled() const { return m_ColliderTransformMessagesEnabled; }

    // The queries (Physics2DQueries.cpp). Depth ranges are world z; an infinite bound is the
    // largest float and a minimum not below the maximum swaps the two. Each collider is reported
    // once; every temporary array is freed before the query returns.

    // Every collider the segment from start to end meets, nearest entry first; with the settings'
    // start-in-collider switch also those containing the start, at fraction 0.
    int32_t RaycastSegment(const Vector2f& start, const Vector2f& end, int32_t layerMask,
                           DynamicArray<RaycastHit2D>& results, float minDepth, float maxDepth);
    // Along the direction for `distance` (infinity: 100000, and fractions become distances).
    int32_t Raycast(const Vector2f& origin, const Vector2f& direction, int32_t layerMask, RaycastHit2D* buffer,
                    int32_t bufferLength, float distance, float minDepth, float maxDepth);
    int32_t RaycastAll(const Vector2f& origin, const Vector2f& direction, int32_t layerMask,
                       DynamicArray<RaycastHit2D>& results, float distance, float minDepth, float maxDepth);
    // The colliders a 3D ray crosses in their own plane (z = their depth), nearest to the ray's
    // origin first; the ray's 2D shadow finds the candidates.
    int32_t GetRayIntersection(const Vector3f& origin, const Vector3f& direction, int32_t layerMask,
                               RaycastHit2D* buffer, int32_t bufferLength, float distance);
    int32_t GetRayIntersectionAll(const Vector3f& origin, const Vector3f& direction, int32_t layerMask,
                                  DynamicArray<RaycastHit2D>& results, float distance);
    // The colliders whose shape contains the point, by ascending depth.
    int32_t OverlapPoint(const Vector2f& point, int32_t layerMask, DynamicArray<Collider2D*>& results,
                         float minDepth, float maxDepth);

    // The interpolation list is rebuilt from the buckets in the next step.
    void MarkRigidbodyListsDirty() { m_RigidbodyListsDirty = true; }
    bool HasInterpolatedBodies() const { return !m_InterpolatedBodies.IsEmpty(); }
    const DynamicArray<int32_t>& GetColliderClassIDs() const { return m_ColliderClassIDs; }

    // The contacts. A collider's fixtures about to be destroyed mark its records (rebuilding:
    // continued across the rebuild, else dropped without a message); a deactivated collider or a
    // rigid body losing its body forgets them. Pending messages of them are dropped.
    void MarkColliderContacts(const Collider2D& collider, bool rebuilding);
    void ForgetColliderContacts(const Collider2D& collider);
    void ForgetRigidbodyContacts(const Rigidbody2D& rigidbody);
    bool IsIgnoringCollision(Collider2D* a, Collider2D* b) const;
    void RemoveIgnoredPairs(const Collider2D& collider);
    CollisionListener2D& GetCollisionListener() { return m_CollisionListener; }
    const ContactFilter2D& GetContactFilter() const { return m_ContactFilter; }
    // What the world's step reports to.
    ContactEvents2D& GetContactEvents() { return m_ContactEvents; }

private:
    // The library's calls, handed to the filter and the listener.
    class ContactEvents final : public ContactEvents2D
    {
    public:
        explicit ContactEvents(Physics2DManager& manager) : m_Manager(manager) {}
        bool ShouldCollide(b2Fixture& fixtureA, b2Fixture& fixtureB) override
        {
            return m_Manager.m_ContactFilter.ShouldCollide(fixtureA, fixtureB);
        }
        void BeginContact(b2Fixture& fixtureA, b2Fixture& fixtureB) override
        {
            m_Manager.m_CollisionListener.BeginContact(fixtureA, fixtureB);
        }
        void EndContact(b2Fixture& fixtureA, b2Fixture& fixtureB) override
        {
            m_Manager.m_CollisionListener.EndContact(fixtureA, fixtureB);
        }
        void PreSolve(b2Fixture& fixtureA, b2Fixture& fixtureB, const ContactManifold2D& manifold) override
        {
            m_Manager.m_CollisionListener.PreSolve(fixtureA, fixtureB, manifold);
        }

    private:
        Physics2DManager& m_Manager;
    };

    void WritePoseBack(Rigidbody2D& body);

    Physics2DList m_DepthBuckets[kDepthBucketCount];
    Physics2DList m_InterpolatedBodies;
    DynamicArray<int32_t> m_ColliderClassIDs{kMemPhysics};
    bool m_ColliderTransformMessagesEnabled = true;
    bool m_RigidbodyListsDirty = true;
    ContactFilter2D m_ContactFilter;
    CollisionListener2D m_CollisionListener;
    ContactEvents m_ContactEvents{*this};
    std::unordered_set<ColliderPair2D, ColliderPair2DHash> m_IgnoredColliderPairs;
};
