#include "Kits/PhysicsKit/NxClothMesh.h"

#include "Kits/PhysicsKit/NxCooking.h"
#include "Kits/PhysicsKit/NxKitMemory.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Kits/PhysicsKit/NxUserOutputStream.h"

#include <cmath>
#include <cstring>

namespace
{
// "NXCL" and the layout's version: a stream of any other kind is refused.
constexpr uint32_t kClothMeshTag = 0x4C43584Eu;
constexpr uint32_t kClothMeshVersion = 1;
// Far more than a 16-bit cloth can hold: a count above it is a corrupt stream, not a big mesh.
constexpr uint32_t kMaxClothCount = 1u << 22;

void ReportClothCooking(const char* message)
{
    if (NxUserOutputStream* out = NxGetCookingOutputStream())
        out->reportError(NXE_INVALID_PARAMETER, message, __FILE__, __LINE__);
}

uint32_t ReadClothIndex(const NxClothMeshDesc& desc, uint32_t triangle, uint32_t corner)
{
    const uint32_t stride = desc.triangleStrideBytes != 0
                                ? desc.triangleStrideBytes
                                : ((desc.flags & NX_CLOTH_MESH_16_BIT_INDICES) != 0 ? 6u : 12u);
    const auto* base = static_cast<const uint8_t*>(desc.triangles) + static_cast<size_t>(triangle) * stride;
    if ((desc.flags & NX_CLOTH_MESH_16_BIT_INDICES) != 0)
    {
        uint16_t index;
        std::memcpy(&index, base + corner * 2, 2);
        return index;
    }
    uint32_t index;
    std::memcpy(&index, base + corner * 4, 4);
    return index;
}
} // namespace

bool NxCookClothMesh(const NxClothMeshDesc& desc, NxStream& stream)
{
    if (NxGetCookingOutputStream() == nullptr)
        return false;
    if (desc.numTriangles == 0 || desc.numVertices == 0 || desc.points == nullptr || desc.triangles == nullptr)
    {
        ReportClothCooking("cloth cooking: the mesh has no triangles");
        return false;
    }
    std::vector<NxVec3> points(desc.numVertices);
    for (uint32_t i = 0; i < desc.numVertices; ++i)
    {
        std::memcpy(&points[i], static_cast<const uint8_t*>(desc.points) + static_cast<size_t>(i) * desc.pointStrideBytes,
                    sizeof(NxVec3));
        if (!NxIsFinite(points[i]))
        {
            ReportClothCooking("cloth cooking: a point is not finite");
            return false;
        }
    }
    std::vector<uint32_t> triangles(static_cast<size_t>(desc.numTriangles) * 3);
    for (uint32_t t = 0; t < desc.numTriangles; ++t)
        for (uint32_t c = 0; c < 3; ++c)
        {
            const uint32_t index = ReadClothIndex(desc, t, c);
            if (index >= desc.numVertices)
            {
                ReportClothCooking("cloth cooking: an index names no point");
                return false;
            }
            triangles[t * 3 + c] = index;
        }
    stream.store(kClothMeshTag);
    stream.store(kClothMeshVersion);
    stream.store(desc.flags);
    stream.store(desc.numVertices);
    stream.store(desc.numTriangles);
    stream.storeBuffer(points.data(), points.size() * sizeof(NxVec3));
    stream.storeBuffer(triangles.data(), triangles.size() * sizeof(uint32_t));
    return true;
}

NxClothMesh* NxPhysicsSDK::createClothMesh(NxStream& stream)
{
    uint32_t header[5] = {};
    if (!stream.readBuffer(header, sizeof(header)) || header[0] != kClothMeshTag || header[1] != kClothMeshVersion ||
        header[3] == 0 || header[3] > kMaxClothCount || header[4] == 0 || header[4] > kMaxClothCount)
    {
        m_OutputStream->reportError(NXE_INVALID_PARAMETER, "createClothMesh: not a cooked cloth mesh", __FILE__, __LINE__);
        return nullptr;
    }
    auto* mesh = NxKitNew<NxClothMesh>();
    mesh->m_Flags = header[2];
    mesh->m_Points.resize(header[3]);
    mesh->m_Triangles.resize(static_cast<size_t>(header[4]) * 3);
    bool sound = stream.readBuffer(mesh->m_Points.data(), mesh->m_Points.size() * sizeof(NxVec3)) &&
                 stream.readBuffer(mesh->m_Triangles.data(), mesh->m_Triangles.size() * sizeof(uint32_t));
    for (size_t i = 0; sound && i < mesh->m_Points.size(); ++i)
        sound = NxIsFinite(mesh->m_Points[i]);
    for (size_t i = 0; sound && i < mesh->m_Triangles.size(); ++i)
        sound = mesh->m_Triangles[i] < header[3];
    if (!sound)
    {
        NxKitDelete(mesh);
        m_OutputStream->reportError(NXE_INVALID_PARAMETER, "createClothMesh: the cooked cloth mesh is damaged", __FILE__,
                                    __LINE__);
        return nullptr;
    }
    ++m_ClothMeshCount;
    return mesh;
}

void NxPhysicsSDK::releaseClothMesh(NxClothMesh& mesh)
{
    if (mesh.m_References != 0)
    {
        m_OutputStream->reportError(NXE_INVALID_OPERATION, "releaseClothMesh: a cloth still uses the mesh", __FILE__,
                                    __LINE__);
        return;
    }
    NxKitDelete(&mesh);
    --m_ClothMeshCount;
}
