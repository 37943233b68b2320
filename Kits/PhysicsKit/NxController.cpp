#include "Kits/PhysicsKit/NxController.h"

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxLibraryShapes.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Kits/PhysicsKit/NxSceneWorld.h"
#include "Kits/PhysicsKit/NxShape.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace controller_sweeps
{
// Slides tried within one pass before the rest of the displacement is dropped.
constexpr int kMaxSlides = 4;
constexpr float kNoMotion = 1e-6f;
// A slope as steep as the limit is still walkable, whatever the last bits of its normal say.
constexpr float kSlopeTolerance = 1e-3f;
// How far beside a touch, towards the capsule's axis, the face under it is probed, and how deep
// below: deep enough to meet a face sloping down at up to 89 degrees.
constexpr float kFaceProbe = 0.01f;
constexpr float kFaceProbeDepth = 100.0f * kFaceProbe;

NxVec3 Add(const NxVec3& a, const NxVec3& b)
{
    return NxVec3{a.x + b.x, a.y + b.y, a.z + b.z};
}

NxVec3 Scaled(const NxVec3& v, float s)
{
    return NxVec3{v.x * s, v.y * s, v.z * s};
}

float Dot(const NxVec3& a, const NxVec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float Length(const NxVec3& v)
{
    return std::sqrt(Dot(v, v));
}

NxVec3 ToFloat(const NxExtendedVec3& v)
{
    return NxVec3{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

bool Finite(float value)
{
    return std::isfinite(value);
}

// Every actor whose bounds the swept box meets.
template <class Visit>
struct SweptBoxVisitor final : btBroadphaseAabbCallback
{
    Visit& visit;
    explicit SweptBoxVisitor(Visit& v) : visit(v) {}
    bool process(const btBroadphaseProxy* proxy) override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (auto* actor = static_cast<NxActor*>(object->getUserPointer()))
            visit(*actor);
        return true;
    }
};
} // namespace controller_sweeps

using namespace controller_sweeps;

bool NxCapsuleControllerDesc::isValid() const
{
    return Finite(radius) && radius > 0.0f && Finite(height) && height > 0.0f && Finite(slopeLimit) &&
           slopeLimit >= 0.0f && Finite(stepOffset) && stepOffset >= 0.0f && Finite(skinWidth) && skinWidth >= 0.0f &&
           std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z);
}

struct NxController::SweepHit
{
    NxShape* shape = nullptr;
    float distance = 0.0f;
    NxVec3 point;
    NxVec3 normal;
};

bool NxController::Sweep(const NxVec3& from, const NxVec3& direction, float length, uint32_t groups, SweepHit& best)
{
    ++m_SweepCount;
    const btCapsuleShape capsule(m_Desc.radius, m_Desc.height);
    const btTransform start(btQuaternion::getIdentity(), ToBullet(from));
    const btTransform end(btQuaternion::getIdentity(), ToBullet(Add(from, Scaled(direction, length))));
    btVector3 min0, max0, min1, max1;
    capsule.getAabb(start, min0, max0);
    capsule.getAabb(end, min1, max1);
    min0.setMin(min1);
    max0.setMax(max1);
    bool found = false;
    auto visit = [&](NxActor& actor) {
        if (&actor == m_Actor || actor.readActorFlag(NX_AF_DISABLE_COLLISION))
            return;
        for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
        {
            NxShape& shape = *actor.getShapes()[i];
            const btCollisionShape* part = NxShapeLibraryPart(shape);
            if (part == nullptr || (shape.getDesc().shapeFlags & NX_TRIGGER_ENABLE) != 0 || shape.getGroup() >= 32 ||
                ((groups >> shape.getGroup()) & 1u) == 0)
                continue;
            const btTransform placed = ToBullet(shape.getGlobalPose());
            btCollisionObject object;
            object.setCollisionShape(const_cast<btCollisionShape*>(part));
            object.setWorldTransform(placed);
            btCollisionWorld::ClosestConvexResultCallback result(start.getOrigin(), end.getOrigin());
            btCollisionWorld::objectQuerySingle(&capsule, start, end, &object, part, placed, result, 0.0f);
            if (!result.hasHit())
                continue;
            const float distance = result.m_closestHitFraction * length;
            if (found && distance >= best.distance)
                continue;
            btVector3 normal = result.m_hitNormalWorld.normalized();
            if (normal.dot(ToBullet(direction)) > 0.0f)
                normal = -normal;
            best.shape = &shape;
            best.distance = distance;
            best.point = FromBullet(result.m_hitPointWorld);
            best.normal = FromBullet(normal);
            found = true;
        }
    };
    SweptBoxVisitor<decltype(visit)> visitor(visit);
    m_Scene->m_World->broadphase->aabbTest(min0, max0, visitor);
    return found;
}

void NxController::Report(const SweepHit& hit, const NxVec3& direction, float length)
{
    for (uint32_t i = 0; i < m_TouchedCount; ++i)
    {
        if (m_Touched[i] == hit.shape)
            return;
    }
    if (m_TouchedCount < sizeof(m_Touched) / sizeof(m_Touched[0]))
        m_Touched[m_TouchedCount++] = hit.shape;
    if (m_Desc.callback == nullptr)
        return;
    NxControllerShapeHit report;
    report.controller = this;
    report.shape = hit.shape;
    report.worldPos = NxExtendedVec3{hit.point.x, hit.point.y, hit.point.z};
    report.worldNormal = hit.normal;
    report.dir = direction;
    report.length = length;
    m_Desc.callback->onShapeHit(report);
}

bool NxController::Walkable(const NxVec3& normal) const
{
    return normal.y >= m_Desc.slopeLimit - kSlopeTolerance;
}

bool NxController::StandsOn(const SweepHit& hit) const
{
    const NxVec3 axis = ToFloat(m_Position);
    NxVec3 toAxis{axis.x - hit.point.x, 0.0f, axis.z - hit.point.z};
    const float across = Length(toAxis);
    toAxis = across > kNoMotion ? Scaled(toAxis, std::min(kFaceProbe, across) / across) : NxVec3{};
    const NxVec3 from{hit.point.x + toAxis.x, hit.point.y + kFaceProbe, hit.point.z + toAxis.z};
    const NxVec3 to{from.x, hit.point.y - kFaceProbeDepth, from.z};
    const btCollisionShape* part = hit.shape != nullptr ? NxShapeLibraryPart(*hit.shape) : nullptr;
    if (part == nullptr)
        return Walkable(hit.normal);
    btCollisionObject object;
    object.setCollisionShape(const_cast<btCollisionShape*>(part));
    const btTransform placed = ToBullet(hit.shape->getGlobalPose());
    object.setWorldTransform(placed);
    btCollisionWorld::ClosestRayResultCallback result(ToBullet(from), ToBullet(to));
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), ToBullet(from)),
                                    btTransform(btQuaternion::getIdentity(), ToBullet(to)), &object, part, placed,
                                    result);
    // Beside an edge the probe misses the face: the touch is on the edge of what it stands on.
    if (!result.hasHit())
        return true;
    return Walkable(FromBullet(result.m_hitNormalWorld.normalized()));
}

bool NxController::MoveAlong(NxVec3 remaining, uint32_t groups, bool slide, SweepHit& touched)
{
    bool found = false;
    NxVec3 position = ToFloat(m_Position);
    for (int i = 0; i < kMaxSlides; ++i)
    {
        const float length = Length(remaining);
        if (length <= kNoMotion)
            break;
        const NxVec3 direction = Scaled(remaining, 1.0f / length);
        SweepHit hit;
        if (!Sweep(position, direction, length + m_Desc.skinWidth, groups, hit))
        {
            position = Add(position, remaining);
            break;
        }
        // Stop the skin width short of what was met.
        const float travel = std::clamp(hit.distance - m_Desc.skinWidth, 0.0f, length);
        position = Add(position, Scaled(direction, travel));
        Report(hit, direction, length);
        if (!found || hit.normal.y > touched.normal.y)
            touched = hit;
        found = true;
        if (!slide)
            break;
        // What is left of the displacement, without the part into the surface. A slope too
        // steep to walk is slid along as a wall: sideways, never up it.
        NxVec3 normal = hit.normal;
        if (normal.y > 0.0f && !Walkable(normal))
        {
            const float across = std::sqrt(normal.x * normal.x + normal.z * normal.z);
            normal = across > kNoMotion ? NxVec3{normal.x / across, 0.0f, normal.z / across} : normal;
        }
        NxVec3 rest = Scaled(direction, length - travel);
        const float into = Dot(rest, normal);
        if (into < 0.0f)
            rest = Add(rest, Scaled(normal, -into));
        remaining = rest;
    }
    m_Position = NxExtendedVec3{position.x, position.y, position.z};
    return found;
}

uint32_t NxController::MoveOnce(const NxVec3& disp, uint32_t groups, float stepOffset, bool& landedSteep)
{
    uint32_t collisionFlags = 0;
    landedSteep = false;
    const NxVec3 side{disp.x, 0.0f, disp.z};
    const bool sideMoving = Length(side) > kNoMotion;
    // Stepping: up by the step offset before moving sideways, down again after.
    const float stepUp = sideMoving ? stepOffset : 0.0f;
    const float rise = std::max(disp.y, 0.0f);
    SweepHit touched;
    float stepped = 0.0f;
    if (rise + stepUp > 0.0f)
    {
        const double startY = m_Position.y;
        const bool hitAbove = MoveAlong(NxVec3{0.0f, rise + stepUp, 0.0f}, groups, false, touched);
        const float risen = static_cast<float>(m_Position.y - startY);
        if (hitAbove && risen < rise)
            collisionFlags |= NXCC_COLLISION_UP;
        stepped = std::max(risen - rise, 0.0f);
    }
    if (sideMoving && MoveAlong(side, groups, true, touched))
        collisionFlags |= NXCC_COLLISION_SIDES;
    const float fall = std::max(-disp.y, 0.0f) + stepped;
    if (fall > 0.0f && MoveAlong(NxVec3{0.0f, -fall, 0.0f}, groups, false, touched))
    {
        collisionFlags |= touched.normal.y >= m_Desc.slopeLimit ? NXCC_COLLISION_DOWN : NXCC_COLLISION_SIDES;
        landedSteep = !StandsOn(touched);
    }
    return collisionFlags;
}

void NxController::move(const NxVec3& disp, uint32_t activeGroups, float minDist, uint32_t& collisionFlags, float,
                        const void*)
{
    collisionFlags = 0;
    if (!NxIsFinite(disp) || Length(disp) < minDist)
        return;
    m_TouchedCount = 0;
    const NxExtendedVec3 start = m_Position;
    bool landedSteep = false;
    collisionFlags = MoveOnce(disp, activeGroups, m_Desc.stepOffset, landedSteep);
    // A step that came down higher on a slope too steep to stand on climbed the slope: the move
    // is made again without stepping, and the slope stops it as a wall.
    if (landedSteep && m_Position.y > start.y + kNoMotion && m_Desc.stepOffset > 0.0f)
    {
        m_Position = start;
        collisionFlags = MoveOnce(disp, activeGroups, 0.0f, landedSteep);
    }
    PlaceActor();
}

bool NxController::setPosition(const NxExtendedVec3& position)
{
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return false;
    m_Position = position;
    PlaceActor();
    return true;
}

void NxController::PlaceActor()
{
    if (m_Actor != nullptr)
        m_Actor->setGlobalPosition(ToFloat(m_Position));
}

void NxController::setCollision(bool enabled)
{
    if (m_Actor == nullptr)
        return;
    if (enabled)
        m_Actor->clearActorFlag(NX_AF_DISABLE_COLLISION);
    else
        m_Actor->raiseActorFlag(NX_AF_DISABLE_COLLISION);
}

bool NxController::setRadius(float radius)
{
    if (!Finite(radius) || radius <= 0.0f)
        return false;
    m_Desc.radius = radius;
    if (m_Actor != nullptr && m_Actor->getNbShapes() > 0)
        m_Actor->getShapes()[0]->setRadius(radius);
    return true;
}

bool NxController::setHeight(float height)
{
    if (!Finite(height) || height <= 0.0f)
        return false;
    m_Desc.height = height;
    if (m_Actor != nullptr && m_Actor->getNbShapes() > 0)
        m_Actor->getShapes()[0]->setHeight(height);
    return true;
}

NxControllerManager::~NxControllerManager()
{
    purgeControllers();
    if (m_Controllers != nullptr)
        m_Allocator->free(m_Controllers);
}

NxController* NxControllerManager::createController(NxScene* scene, const NxCapsuleControllerDesc& desc)
{
    if (scene == nullptr || !desc.isValid())
        return nullptr;
    NxShapeDesc capsule;
    capsule.type = NxShapeType::Capsule;
    capsule.radius = desc.radius;
    capsule.height = desc.height;
    NxBodyDesc body;
    body.flags = NX_BF_KINEMATIC;
    NxActorDesc actorDesc;
    actorDesc.globalPose.position = ToFloat(desc.position);
    actorDesc.body = &body;
    actorDesc.shapes = &capsule;
    actorDesc.shapeCount = 1;
    NxActor* actor = scene->createActor(actorDesc);
    if (actor == nullptr)
        return nullptr;
    if (m_Count == m_Capacity)
    {
        const uint32_t capacity = std::max(8u, m_Capacity * 2);
        void* grown = m_Allocator->realloc(m_Controllers, capacity * sizeof(NxController*));
        if (grown == nullptr)
        {
            scene->releaseActor(*actor);
            return nullptr;
        }
        m_Controllers = static_cast<NxController**>(grown);
        m_Capacity = capacity;
    }
    void* storage = m_Allocator->malloc(sizeof(NxController), NxMemoryType::Persistent);
    if (storage == nullptr)
    {
        scene->releaseActor(*actor);
        return nullptr;
    }
    auto* controller = new (storage) NxController();
    controller->m_Scene = scene;
    controller->m_Actor = actor;
    controller->m_Desc = desc;
    controller->m_Position = desc.position;
    m_Controllers[m_Count++] = controller;
    return controller;
}

void NxControllerManager::releaseController(NxController& controller)
{
    for (uint32_t i = 0; i < m_Count; ++i)
    {
        if (m_Controllers[i] != &controller)
            continue;
        m_Controllers[i] = m_Controllers[--m_Count];
        if (controller.m_Actor != nullptr)
            controller.m_Scene->releaseActor(*controller.m_Actor);
        controller.~NxController();
        m_Allocator->free(&controller);
        return;
    }
}

void NxControllerManager::purgeControllers()
{
    while (m_Count > 0)
        releaseController(*m_Controllers[m_Count - 1]);
}

NxControllerManager* NxCreateControllerManager(NxUserAllocator* allocator)
{
    if (allocator == nullptr)
        return nullptr;
    void* storage = allocator->malloc(sizeof(NxControllerManager), NxMemoryType::Persistent);
    return storage != nullptr ? new (storage) NxControllerManager(allocator) : nullptr;
}

void NxReleaseControllerManager(NxControllerManager* manager)
{
    if (manager == nullptr)
        return;
    NxUserAllocator* allocator = manager->m_Allocator;
    manager->~NxControllerManager();
    allocator->free(manager);
}
