#include "Kits/PhysicsKit/NxTriangleMesh.h"

#include "Kits/PhysicsKit/NxKitMemory.h"
#include "Kits/PhysicsKit/NxSceneWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <utility>

namespace
{
struct NearestTriangleHit final : btTriangleRaycastCallback
{
    NearestTriangleHit(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
    btScalar reportHit(const btVector3&, btScalar hitFraction, int, int) override
    {
        hit = true;
        // Answering the fraction makes later triangles report only nearer hits.
        return hitFraction;
    }
    bool hit = false;
};
} // namespace

NxTriangleMesh::NxTriangleMesh(NxCookedMesh&& cooked) : m_Cooked(std::move(cooked))
{
    static_assert(sizeof(btScalar) == sizeof(float), "cooked points are single precision");
    m_Triangles = NxKitNew<btTriangleIndexVertexArray>(
        static_cast<int>(getNbTriangles()), reinterpret_cast<int*>(m_Cooked.triangles.data()),
        static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(getNbVertices()), &m_Cooked.points[0].x,
        static_cast<int>(sizeof(NxVec3)));
    m_Shape = NxKitNew<btBvhTriangleMeshShape>(m_Triangles, true, ToBullet(m_Cooked.boundsMin),
                                               ToBullet(m_Cooked.boundsMax), true);
}

NxTriangleMesh::~NxTriangleMesh()
{
    NxKitDelete(m_Shape);
    NxKitDelete(m_Triangles);
}

void NxTriangleMesh::getLocalBounds(NxVec3& low, NxVec3& high) const
{
    btVector3 treeLow, treeHigh;
    m_Shape->getAabb(btTransform::getIdentity(), treeLow, treeHigh);
    // The shape's box carries the collision margin; the kit answers the mesh's own box.
    const btVector3 margin(m_Shape->getMargin(), m_Shape->getMargin(), m_Shape->getMargin());
    low = FromBullet(treeLow + margin);
    high = FromBullet(treeHigh - margin);
}

bool NxTriangleMesh::raycast(const NxVec3& from, const NxVec3& to, float& fraction) const
{
    NearestTriangleHit callback(ToBullet(from), ToBullet(to));
    m_Shape->performRaycast(&callback, ToBullet(from), ToBullet(to));
    if (callback.hit)
        fraction = callback.m_hitFraction;
    return callback.hit;
}
