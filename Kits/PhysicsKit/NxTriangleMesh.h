#pragma once

#include "Kits/PhysicsKit/NxCookedMesh.h"

#include <cstdint>

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

// A triangle mesh built from a cooked stream: the cooked points and triangles, and the
// library's bounding-volume tree over them. Made and released by the SDK.
class NxTriangleMesh
{
public:
    explicit NxTriangleMesh(NxCookedMesh&& cooked);
    ~NxTriangleMesh();
    NxTriangleMesh(const NxTriangleMesh&) = delete;
    NxTriangleMesh& operator=(const NxTriangleMesh&) = delete;

    uint32_t getNbVertices() const { return static_cast<uint32_t>(m_Cooked.points.size()); }
    uint32_t getNbTriangles() const { return static_cast<uint32_t>(m_Cooked.triangles.size() / 3); }
    // The box the library's tree holds the mesh in.
    void getLocalBounds(NxVec3& low, NxVec3& high) const;
    // The nearest hit of the segment against either face of the triangles, as a fraction of the
    // way from `from` to `to`; false when the segment misses.
    bool raycast(const NxVec3& from, const NxVec3& to, float& fraction) const;
    btBvhTriangleMeshShape& getLibraryShape() const { return *m_Shape; }

private:
    NxCookedMesh m_Cooked;
    btTriangleIndexVertexArray* m_Triangles = nullptr;
    btBvhTriangleMeshShape* m_Shape = nullptr;
};
