#include "Kits/PhysicsKit/NxConvexMesh.h"

#include "Kits/PhysicsKit/NxKitMemory.h"
#include "Kits/PhysicsKit/NxSceneWorld.h"

NxConvexMesh::NxConvexMesh(NxCookedMesh&& cooked)
{
    static_assert(sizeof(btScalar) == sizeof(float), "cooked points are single precision");
    m_Shape = NxKitNew<btConvexHullShape>(&cooked.points[0].x, static_cast<int>(cooked.points.size()),
                                          static_cast<int>(sizeof(NxVec3)));
}

NxConvexMesh::~NxConvexMesh()
{
    NxKitDelete(m_Shape);
}

uint32_t NxConvexMesh::getNbVertices() const
{
    return static_cast<uint32_t>(m_Shape->getNumPoints());
}

void NxConvexMesh::getLocalBounds(NxVec3& low, NxVec3& high) const
{
    // From the hull's own points: the library's boxes carry its collision margin.
    const btVector3* points = m_Shape->getUnscaledPoints();
    btVector3 shapeLow = points[0];
    btVector3 shapeHigh = points[0];
    for (int i = 1; i < m_Shape->getNumPoints(); ++i)
    {
        shapeLow.setMin(points[i]);
        shapeHigh.setMax(points[i]);
    }
    low = FromBullet(shapeLow);
    high = FromBullet(shapeHigh);
}
