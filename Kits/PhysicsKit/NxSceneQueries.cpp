// The scene's ray and box queries: the library's broad phase finds the actors, each shape is
// then tested on its own so that its group and flags count shape by shape.
#include "Kits/PhysicsKit/NxScene.h"

#include "Kits/PhysicsKit/NxSceneWorld.h"
#include "Kits/PhysicsKit/NxShape.h"

#include <algorithm>
#include <cmath>

namespace
{
bool ActorOfKind(const NxActor& actor, NxShapesType shapeType)
{
    return (shapeType & (actor.isDynamic() ? NX_DYNAMIC_SHAPES : NX_STATIC_SHAPES)) != 0;
}

bool InGroups(const NxShape& shape, uint32_t groups)
{
    return shape.getGroup() < 32 && ((groups >> shape.getGroup()) & 1u) != 0;
}

bool RayMayHit(const NxShape& shape, uint32_t groups)
{
    return InGroups(shape, groups) && !shape.getFlag(NX_SF_DISABLE_RAYCASTING);
}

// Calls visit(actor) for every actor whose bounds the segment crosses, until it answers false.
template <class Visit>
struct RayVisitor final : btBroadphaseRayCallback
{
    Visit& visit;
    bool stopped = false;

    RayVisitor(Visit& v, const btVector3& from, const btVector3& to) : visit(v)
    {
        btVector3 direction = to - from;
        const btScalar length = direction.length();
        direction /= length;
        for (int i = 0; i < 3; ++i)
        {
            m_rayDirectionInverse[i] = direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1u : 0u;
        }
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        if (stopped)
            return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (const auto* actor = static_cast<const NxActor*>(object->getUserPointer()))
            stopped = !visit(*actor);
        return !stopped;
    }
};

template <class Visit>
struct BoxVisitor final : btBroadphaseAabbCallback
{
    Visit& visit;
    explicit BoxVisitor(Visit& v) : visit(v) {}

    bool process(const btBroadphaseProxy* proxy) override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (const auto* actor = static_cast<const NxActor*>(object->getUserPointer()))
            return visit(*actor);
        return true;
    }
};

// The segment the broad phase walks: the ray cut where it leaves the scene's bounds, so a ray
// of any length stays within the sizes the library can represent. False when it meets nothing.
bool SceneSegment(const btDbvtBroadphase& broadphase, const NxRay& ray, float maxDist, btVector3& from, btVector3& to)
{
    if (!(maxDist > 0.0f) || !NxIsFinite(ray.orig) || !NxIsFinite(ray.dir))
        return false;
    if (ray.dir.x == 0.0f && ray.dir.y == 0.0f && ray.dir.z == 0.0f)
        return false;
    btVector3 min;
    btVector3 max;
    broadphase.getBroadphaseAabb(min, max);
    if (min.x() > max.x())
        return false;
    from = ToBullet(ray.orig);
    btScalar farthest = 0.0f;
    for (int corner = 0; corner < 8; ++corner)
    {
        const btVector3 point((corner & 1) != 0 ? max.x() : min.x(), (corner & 2) != 0 ? max.y() : min.y(),
                              (corner & 4) != 0 ? max.z() : min.z());
        farthest = std::max(farthest, (point - from).length());
    }
    const float length = std::min(maxDist, static_cast<float>(farthest) + 1.0f);
    to = from + ToBullet(ray.dir) * length;
    return true;
}
} // namespace

NxShape* NxScene::raycastClosestShape(const NxRay& worldRay, NxShapesType shapeType, NxRaycastHit& hit, uint32_t groups,
                                      float maxDist, uint32_t hintFlags) const
{
    btVector3 from;
    btVector3 to;
    if (!SceneSegment(*m_World->broadphase, worldRay, maxDist, from, to))
        return nullptr;
    NxRaycastHit best;
    float bestDistance = maxDist;
    auto visit = [&](const NxActor& actor) {
        if (!ActorOfKind(actor, shapeType))
            return true;
        for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
        {
            const NxShape& shape = *actor.getShapes()[i];
            NxRaycastHit candidate;
            if (RayMayHit(shape, groups) && shape.raycast(worldRay, bestDistance, hintFlags, candidate, false) &&
                (best.shape == nullptr || candidate.distance < best.distance))
            {
                best = candidate;
                bestDistance = candidate.distance;
            }
        }
        return true;
    };
    RayVisitor<decltype(visit)> visitor(visit, from, to);
    m_World->broadphase->rayTest(from, to, visitor);
    if (best.shape == nullptr)
        return nullptr;
    hit = best;
    return best.shape;
}

uint32_t NxScene::raycastAllShapes(const NxRay& worldRay, NxUserRaycastReport& report, NxShapesType shapeType,
                                   uint32_t groups, float maxDist, uint32_t hintFlags) const
{
    btVector3 from;
    btVector3 to;
    if (!SceneSegment(*m_World->broadphase, worldRay, maxDist, from, to))
        return 0;
    uint32_t count = 0;
    auto visit = [&](const NxActor& actor) {
        if (!ActorOfKind(actor, shapeType))
            return true;
        for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
        {
            const NxShape& shape = *actor.getShapes()[i];
            NxRaycastHit hit;
            if (!RayMayHit(shape, groups) || !shape.raycast(worldRay, maxDist, hintFlags, hit, false))
                continue;
            ++count;
            if (!report.onHit(hit))
                return false;
        }
        return true;
    };
    RayVisitor<decltype(visit)> visitor(visit, from, to);
    m_World->broadphase->rayTest(from, to, visitor);
    return count;
}

uint32_t NxScene::overlapAABBShapes(const NxBounds3& worldBounds, NxShapesType shapeType, uint32_t nbShapes,
                                    NxShape** shapes, uint32_t activeGroups) const
{
    if (!NxIsFinite(worldBounds.min) || !NxIsFinite(worldBounds.max) || shapes == nullptr)
        return 0;
    uint32_t written = 0;
    auto visit = [&](const NxActor& actor) {
        if (!ActorOfKind(actor, shapeType))
            return true;
        for (uint32_t i = 0; i < actor.getNbShapes() && written < nbShapes; ++i)
        {
            NxShape* shape = actor.getShapes()[i];
            if (!InGroups(*shape, activeGroups))
                continue;
            NxBounds3 bounds;
            shape->getWorldBounds(bounds);
            const bool overlaps = bounds.min.x <= worldBounds.max.x && bounds.max.x >= worldBounds.min.x &&
                                  bounds.min.y <= worldBounds.max.y && bounds.max.y >= worldBounds.min.y &&
                                  bounds.min.z <= worldBounds.max.z && bounds.max.z >= worldBounds.min.z;
            if (overlaps)
                shapes[written++] = shape;
        }
        return written < nbShapes;
    };
    BoxVisitor<decltype(visit)> visitor(visit);
    m_World->broadphase->aabbTest(ToBullet(worldBounds.min), ToBullet(worldBounds.max), visitor);
    return written;
}
