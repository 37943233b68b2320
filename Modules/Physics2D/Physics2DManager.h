#pragma once

#include "Modules/Physics2D/Physics2DList.h"
#include "Modules/Physics2D/RaycastHit2D.h"

#include "Runtime/Foundation/Math/Vector3.h"

#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <cstdint>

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

private:
    void WritePoseBack(Rigidbody2D& body);

    Physics2DList m_DepthBuckets[kDepthBucketCount];
    Physics2DList m_InterpolatedBodies;
    DynamicArray<int32_t> m_ColliderClassIDs{kMemPhysics};
    bool m_ColliderTransformMessagesEnabled = true;
    bool m_RigidbodyListsDirty = true;
};
