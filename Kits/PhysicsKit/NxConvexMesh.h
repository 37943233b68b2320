#pragma once

#include "Kits/PhysicsKit/NxCookedMesh.h"

#include <cstdint>

class btConvexHullShape;

// A convex mesh built from a cooked stream: the library's hull shape over the cooked hull
// points. Made and released by the SDK.
class NxConvexMesh
{
public:
    explicit NxConvexMesh(NxCookedMesh&& cooked);
    ~NxConvexMesh();
    NxConvexMesh(const NxConvexMesh&) = delete;
    NxConvexMesh& operator=(const NxConvexMesh&) = delete;

    uint32_t getNbVertices() const;
    // The box around the hull points.
    void getLocalBounds(NxVec3& low, NxVec3& high) const;
    btConvexHullShape& getLibraryShape() const { return *m_Shape; }

private:
    btConvexHullShape* m_Shape = nullptr;
};
