#pragma once

#include "Kits/PhysicsKit/NxMath.h"

#include <cstdint>

// A closed triangle hull given by strided points and 32-bit index triples.
struct NxSimpleTriangleMesh
{
    uint32_t numVertices = 0;
    uint32_t numTriangles = 0;
    uint32_t pointStrideBytes = 0;
    uint32_t triangleStrideBytes = 0;
    const void* points = nullptr;
    const void* triangles = nullptr;
    uint32_t flags = 0;

    // Points and triangles present, strides that hold a point and a triple, every index in range.
    bool isValid() const;
};

// The hull a fast shape sweeps in continuous collision detection. The simulation library
// sweeps spheres of its own for flagged bodies, so the hull is kept for the shape and read back,
// nothing more.
class NxCCDSkeleton
{
public:
    // Made by NxPhysicsSDK::createCCDSkeleton only; copies the hull.
    explicit NxCCDSkeleton(const NxSimpleTriangleMesh& mesh);
    ~NxCCDSkeleton();
    NxCCDSkeleton(const NxCCDSkeleton&) = delete;
    NxCCDSkeleton& operator=(const NxCCDSkeleton&) = delete;

    uint32_t getNbVertices() const { return m_VertexCount; }
    uint32_t getNbTriangles() const { return m_TriangleCount; }
    const NxVec3* getVertices() const { return m_Vertices; }
    const uint32_t* getTriangles() const { return m_Triangles; }

private:
    NxVec3* m_Vertices = nullptr;
    uint32_t* m_Triangles = nullptr;
    uint32_t m_VertexCount = 0;
    uint32_t m_TriangleCount = 0;
};
