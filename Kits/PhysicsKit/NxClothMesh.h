#pragma once

#include "Kits/PhysicsKit/NxMath.h"
#include "Kits/PhysicsKit/NxStream.h"

#include <cstdint>
#include <vector>

// Cloth-mesh flags: 16-bit triangle indices; the mesh may be torn.
enum NxClothMeshFlags : uint32_t
{
    NX_CLOTH_MESH_16_BIT_INDICES = 2,
    NX_CLOTH_MESH_TEARABLE = 0x100,
};

// The geometry a cloth is cooked from: points pointStrideBytes apart, triangles of three point
// indices triangleStrideBytes apart, 16-bit when flagged, 32-bit otherwise.
struct NxClothMeshDesc
{
    uint32_t numVertices = 0;
    const void* points = nullptr;
    uint32_t pointStrideBytes = sizeof(NxVec3);
    uint32_t numTriangles = 0;
    const void* triangles = nullptr;
    uint32_t triangleStrideBytes = 6;
    uint32_t flags = 0;
};

// Appends the cooked cloth mesh. False, with a report, when cooking is not started, there is
// no triangle, a point is not finite or an index names no point.
bool NxCookClothMesh(const NxClothMeshDesc& desc, NxStream& stream);

// The rest shape of one or more cloths: points and triangles as cooked. Made and released by
// the SDK; a cloth keeps a reference while it lives.
class NxClothMesh
{
public:
    const std::vector<NxVec3>& getPoints() const { return m_Points; }
    const std::vector<uint32_t>& getTriangles() const { return m_Triangles; }
    uint32_t getFlags() const { return m_Flags; }
    uint32_t getReferenceCount() const { return m_References; }

private:
    friend class NxPhysicsSDK;
    friend class NxCloth;
    std::vector<NxVec3> m_Points;
    std::vector<uint32_t> m_Triangles;
    uint32_t m_Flags = 0;
    uint32_t m_References = 0;
};
