#include "Kits/PhysicsKit/NxLibraryShapes.h"

#include "Kits/PhysicsKit/NxConvexMesh.h"
#include "Kits/PhysicsKit/NxHeightFieldLibraryShape.h"
#include "Kits/PhysicsKit/NxKitMemory.h"
#include "Kits/PhysicsKit/NxSceneWorld.h"
#include "Kits/PhysicsKit/NxShape.h"
#include "Kits/PhysicsKit/NxTriangleMesh.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace
{
bool IsIdentity(const NxPose& pose)
{
    return pose.position.x == 0.0f && pose.position.y == 0.0f && pose.position.z == 0.0f &&
           pose.orientation.x == 0.0f && pose.orientation.y == 0.0f && pose.orientation.z == 0.0f &&
           pose.orientation.w == 1.0f;
}

// The nearest hit of one shape; the library calls it once per hit it finds.
struct NearestHit : btCollisionWorld::RayResultCallback
{
    btVector3 normal{0.0f, 0.0f, 0.0f};
    int32_t triangle = 0;
    const btTransform* world = nullptr;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        if (result.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        normal = normalInWorldSpace ? result.m_hitNormalLocal : world->getBasis() * result.m_hitNormalLocal;
        triangle = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : 0;
        return m_closestHitFraction;
    }
};
} // namespace

btCollisionShape* NxMakeLibraryShape(const NxShapeDesc& desc)
{
    switch (desc.type)
    {
    case NxShapeType::Sphere:
        return NxKitNew<btSphereShape>(desc.radius);
    case NxShapeType::Box:
        return NxKitNew<btBoxShape>(ToBullet(desc.dimensions));
    case NxShapeType::Capsule:
        return NxKitNew<btCapsuleShape>(desc.radius, desc.height);
    case NxShapeType::Wheel:
        // A speck at the hub keeps the shape's place among the actor's parts; the ground is
        // met by the suspension ray.
        return NxKitNew<btSphereShape>(0.0001f);
    case NxShapeType::Convex:
    {
        // Each shape holds its own copy of the hull; the mesh stays the SDK's.
        const btConvexHullShape& hull = static_cast<const NxConvexMesh*>(desc.mesh)->getLibraryShape();
        return NxKitNew<btConvexHullShape>(&hull.getUnscaledPoints()->x(), hull.getNumPoints(), sizeof(btVector3));
    }
    case NxShapeType::TriangleMesh:
    {
        // A view of the mesh's shared tree, which the shape's release leaves alone.
        btBvhTriangleMeshShape& tree = static_cast<const NxTriangleMesh*>(desc.mesh)->getLibraryShape();
        return NxKitNew<btScaledBvhTriangleMeshShape>(&tree, btVector3(1.0f, 1.0f, 1.0f));
    }
    case NxShapeType::HeightField:
        return NxKitNew<NxHeightFieldLibraryShape>(*desc.heightField, desc);
    }
    return nullptr;
}

void NxDeleteLibraryShape(btCollisionShape* shape)
{
    if (shape == nullptr)
        return;
    if (shape->isCompound())
    {
        auto* compound = static_cast<btCompoundShape*>(shape);
        for (int i = compound->getNumChildShapes() - 1; i >= 0; --i)
        {
            btCollisionShape* child = compound->getChildShape(i);
            compound->removeChildShapeByIndex(i);
            NxKitDelete(child);
        }
    }
    NxKitDelete(shape);
}

namespace
{
template <class DescOf, class Learn>
btCollisionShape* MakeActorShapeOf(uint32_t count, DescOf descOf, Learn learn)
{
    if (count == 1 && IsIdentity(descOf(0).localPose))
    {
        btCollisionShape* shape = NxMakeLibraryShape(descOf(0));
        learn(0, shape);
        return shape;
    }
    auto* compound = NxKitNew<btCompoundShape>(true, static_cast<int>(count));
    for (uint32_t i = 0; i < count; ++i)
    {
        btCollisionShape* child = NxMakeLibraryShape(descOf(i));
        if (child == nullptr)
        {
            NxDeleteLibraryShape(compound);
            return nullptr;
        }
        compound->addChildShape(ToBullet(descOf(i).localPose), child);
        learn(i, child);
    }
    return compound;
}
} // namespace

btCollisionShape* NxMakeActorShape(NxShape* const* shapes, uint32_t count)
{
    btCollisionShape* made = MakeActorShapeOf(
        count, [shapes](uint32_t i) -> const NxShapeDesc& { return shapes[i]->getDesc(); },
        [](uint32_t, btCollisionShape*) {});
    if (made != nullptr)
        NxAssignLibraryParts(*made, shapes, count);
    return made;
}

void NxAssignLibraryParts(btCollisionShape& made, NxShape* const* shapes, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        shapes[i]->m_LibraryShape =
            made.isCompound() ? static_cast<btCompoundShape&>(made).getChildShape(static_cast<int>(i)) : &made;
}

const btCollisionShape* NxShapeLibraryPart(const NxShape& shape)
{
    return shape.m_LibraryShape;
}

btCollisionShape* NxMakeActorShape(const NxShapeDesc* descs, uint32_t count)
{
    return MakeActorShapeOf(
        count, [descs](uint32_t i) -> const NxShapeDesc& { return descs[i]; }, [](uint32_t, btCollisionShape*) {});
}

bool NxRaycastLibraryShape(const btCollisionShape& shape, const btTransform& world, const btVector3& from,
                           const btVector3& to, float& fraction, btVector3& normal, int32_t& triangle)
{
    NearestHit hit;
    hit.world = &world;
    // The library's default convex ray test; it also meets flat boxes, which its other one misses.
    // Height fields are walked through their own triangles, which leave their holes out.
    hit.m_flags = btTriangleRaycastCallback::kF_DisableHeightfieldAccelerator;
    // The library wants an object to name in the hit; a bare one is enough, nothing reads it.
    btCollisionObject object;
    object.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    object.setWorldTransform(world);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &object, &shape, world, hit);
    if (!hit.hasHit())
        return false;
    fraction = hit.m_closestHitFraction;
    normal = hit.normal;
    triangle = hit.triangle;
    return true;
}
