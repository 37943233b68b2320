#include "Kits/PhysicsKit/NxCCDSkeleton.h"

#include "Kits/PhysicsKit/NxKitMemory.h"

#include <cstring>

bool NxSimpleTriangleMesh::isValid() const
{
    if (points == nullptr || triangles == nullptr || numVertices == 0 || numTriangles == 0)
        return false;
    if (pointStrideBytes < sizeof(NxVec3) || triangleStrideBytes < 3 * sizeof(uint32_t))
        return false;
    const auto* bytes = static_cast<const uint8_t*>(triangles);
    for (uint32_t t = 0; t < numTriangles; ++t)
    {
        uint32_t triple[3];
        std::memcpy(triple, bytes + static_cast<size_t>(t) * triangleStrideBytes, sizeof(triple));
        for (uint32_t index : triple)
        {
            if (index >= numVertices)
                return false;
        }
    }
    return true;
}

NxCCDSkeleton::NxCCDSkeleton(const NxSimpleTriangleMesh& mesh)
    : m_VertexCount(mesh.numVertices), m_TriangleCount(mesh.numTriangles)
{
    m_Vertices = static_cast<NxVec3*>(NxKitAllocate(sizeof(NxVec3) * m_VertexCount));
    m_Triangles = static_cast<uint32_t*>(NxKitAllocate(sizeof(uint32_t) * 3 * m_TriangleCount));
    const auto* points = static_cast<const uint8_t*>(mesh.points);
    for (uint32_t i = 0; i < m_VertexCount; ++i)
        std::memcpy(&m_Vertices[i], points + static_cast<size_t>(i) * mesh.pointStrideBytes, sizeof(NxVec3));
    const auto* triangles = static_cast<const uint8_t*>(mesh.triangles);
    for (uint32_t t = 0; t < m_TriangleCount; ++t)
        std::memcpy(&m_Triangles[3 * t], triangles + static_cast<size_t>(t) * mesh.triangleStrideBytes,
                    3 * sizeof(uint32_t));
}

NxCCDSkeleton::~NxCCDSkeleton()
{
    NxKitFree(m_Vertices);
    NxKitFree(m_Triangles);
}
