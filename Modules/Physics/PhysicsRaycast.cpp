#include "Modules/Physics/PhysicsRaycast.h"

#include "Modules/Physics/Collider.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsWorld.h"

#include "Kits/PhysicsKit/NxScene.h"
#include "Kits/PhysicsKit/NxShape.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <cmath>

namespace
{
// How much every box grows, so that segments along a face still count as touching it.
constexpr float kBoundsMargin = 0.00001f;
constexpr float kMinSegmentLength = 0.000001f;

bool Overlaps(const AABB& a, const AABB& b)
{
    return std::fabs(a.m_Center.x - b.m_Center.x) <= a.m_Extent.x + b.m_Extent.x &&
           std::fabs(a.m_Center.y - b.m_Center.y) <= a.m_Extent.y + b.m_Extent.y &&
           std::fabs(a.m_Center.z - b.m_Center.z) <= a.m_Extent.z + b.m_Extent.z;
}

RaycastModuleHit ModuleHitOf(const Vector3f& point, const Vector3f& normal, const Collider& collider)
{
    const Object* body = collider.GetAttachedRigidbody();
    return RaycastModuleHit{point, normal, collider.GetInstanceID(),
                            body != nullptr ? body->GetInstanceID() : collider.GetInstanceID()};
}

// Scratch that comes from the calling thread's temporary allocator and goes back with the scope.
template <class T>
struct TempArray
{
    explicit TempArray(size_t count)
        : items(static_cast<T*>(MemoryAllocate(sizeof(T) * count, alignof(T), kMemTempAlloc, 0, __FILE__, __LINE__)))
    {
    }
    ~TempArray() { MemoryFree(items, kMemTempAlloc); }
    TempArray(const TempArray&) = delete;
    TempArray& operator=(const TempArray&) = delete;
    T* items;
};
} // namespace

size_t PhysicsRaycast::BatchRaycast(const RaycastSegment* segments, size_t count, RaycastBatchResult* results,
                                    uint32_t layerMask, bool staticOnly)
{
    const NxScene* scene = GetDynamicsScene();
    if (scene == nullptr || segments == nullptr || results == nullptr || count == 0)
        return 0;
    const MinMaxAABB all = ComputeSegmentsBounds(segments, count);
    const NxBounds3 query{NxVec3{all.m_Min.x - kBoundsMargin, all.m_Min.y - kBoundsMargin, all.m_Min.z - kBoundsMargin},
                          NxVec3{all.m_Max.x + kBoundsMargin, all.m_Max.y + kBoundsMargin, all.m_Max.z + kBoundsMargin}};
    TempArray<NxShape*> shapes(kMaxBatchShapes);
    TempArray<AABB> boxes(kMaxBatchShapes);
    const uint32_t shapeCount = scene->overlapAABBShapes(query, staticOnly ? NX_STATIC_SHAPES : NX_ALL_SHAPES,
                                                         kMaxBatchShapes, shapes.items, layerMask);
    for (uint32_t i = 0; i < shapeCount; ++i)
    {
        NxBounds3 bounds;
        shapes.items[i]->getWorldBounds(bounds);
        const Vector3f min(bounds.min.x, bounds.min.y, bounds.min.z);
        const Vector3f max(bounds.max.x, bounds.max.y, bounds.max.z);
        boxes.items[i] = AABB((min + max) * 0.5f, (max - min) * 0.5f + Vector3f(kBoundsMargin, kBoundsMargin, kBoundsMargin));
    }

    size_t written = 0;
    for (size_t s = 0; s < count; ++s)
    {
        const RaycastSegment& segment = segments[s];
        if (!SegmentBoundsOverlapAny(segment, boxes.items, shapeCount))
            continue;
        const Vector3f span = segment.end - segment.start;
        const float length = std::sqrt(span.x * span.x + span.y * span.y + span.z * span.z);
        if (length <= kMinSegmentLength)
            continue;
        const Vector3f direction = span * (1.0f / length);
        const AABB segmentBox((segment.start + segment.end) * 0.5f,
                              Vector3f(std::fabs(span.x), std::fabs(span.y), std::fabs(span.z)) * 0.5f +
                                  Vector3f(kBoundsMargin, kBoundsMargin, kBoundsMargin));
        const NxRay ray{NxVec3{segment.start.x, segment.start.y, segment.start.z}, NxVec3{direction.x, direction.y, direction.z}};
        NxRaycastHit nearest;
        float nearestSquared = 0.0f;
        for (uint32_t i = 0; i < shapeCount; ++i)
        {
            if (!Overlaps(boxes.items[i], segmentBox))
                continue;
            NxRaycastHit hit;
            m_Lock.Lock();
            const bool found = shapes.items[i]->raycast(ray, length, NX_RAYCAST_IMPACT | NX_RAYCAST_NORMAL, hit, false);
            m_Lock.Unlock();
            const auto* collider = static_cast<const Collider*>(hit.shape != nullptr ? hit.shape->userData : nullptr);
            if (!found || collider == nullptr || collider->GetIsTrigger())
                continue;
            const Vector3f offset = Vector3f(hit.worldImpact.x, hit.worldImpact.y, hit.worldImpact.z) - segment.start;
            const float squared = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
            if (nearest.shape == nullptr || squared < nearestSquared)
            {
                nearest = hit;
                nearestSquared = squared;
            }
        }
        if (nearest.shape == nullptr)
            continue;
        results[written].segmentIndex = static_cast<int32_t>(s);
        results[written].hit = ModuleHitOf(Vector3f(nearest.worldImpact.x, nearest.worldImpact.y, nearest.worldImpact.z),
                                           Vector3f(nearest.worldNormal.x, nearest.worldNormal.y, nearest.worldNormal.z),
                                           *static_cast<const Collider*>(nearest.shape->userData));
        ++written;
    }
    return written;
}

bool PhysicsRaycast::Raycast(const Ray& ray, float maxDistance, RaycastModuleHit& hit, uint32_t layerMask)
{
    PhysicsManager* manager = GetPhysicsManagerIfExists();
    RaycastHit found;
    if (manager == nullptr || !manager->Raycast(ray, maxDistance, found, layerMask) || found.collider == nullptr)
        return false;
    hit = ModuleHitOf(found.point, found.normal, *found.collider);
    return true;
}
