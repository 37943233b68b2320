#include "Kits/PhysicsKit/NxCooking.h"

#include "Kits/PhysicsKit/NxCookedMesh.h"
#include "Kits/PhysicsKit/NxUserOutputStream.h"

#include <LinearMath/btConvexHullComputer.h>

#include <cstring>
#include <utility>
#include <vector>

namespace
{
bool RefuseCooking(const char* message)
{
    if (NxUserOutputStream* output = NxGetCookingOutputStream())
        output->reportError(NXE_INVALID_PARAMETER, message, __FILE__, __LINE__);
    return false;
}

// The points as packed, finite values; false when one is not finite.
bool GatherCookingPoints(const void* points, uint32_t count, uint32_t stride, std::vector<NxVec3>& out)
{
    out.resize(count);
    const auto* bytes = static_cast<const uint8_t*>(points);
    for (uint32_t i = 0; i < count; ++i)
    {
        std::memcpy(&out[i], bytes + size_t(i) * stride, sizeof(NxVec3));
        if (!NxIsFinite(out[i]))
            return false;
    }
    return true;
}
} // namespace

bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream)
{
    if (NxGetCookingOutputStream() == nullptr)
        return false;
    if (desc.numVertices < 3 || desc.points == nullptr || desc.numTriangles == 0 || desc.triangles == nullptr ||
        desc.pointStrideBytes < sizeof(NxVec3) || desc.numVertices > kNxMaxCookedPoints ||
        desc.numTriangles > kNxMaxCookedTriangles)
        return RefuseCooking("cookTriangleMesh: the mesh has no triangles or too few points");
    std::vector<NxVec3> points;
    if (!GatherCookingPoints(desc.points, desc.numVertices, desc.pointStrideBytes, points))
        return RefuseCooking("cookTriangleMesh: a point is not finite");
    std::vector<uint32_t> triangles;
    triangles.reserve(size_t(desc.numTriangles) * 3);
    const bool sixteenBit = (desc.flags & NX_MF_16_BIT_INDICES) != 0;
    const size_t indexSize = sixteenBit ? sizeof(uint16_t) : sizeof(uint32_t);
    const size_t stride = desc.triangleStrideBytes != 0 ? desc.triangleStrideBytes : 3 * indexSize;
    if (stride < 3 * indexSize)
        return RefuseCooking("cookTriangleMesh: the triangle stride is shorter than a triangle");
    const auto* triangleBytes = static_cast<const uint8_t*>(desc.triangles);
    for (uint32_t t = 0; t < desc.numTriangles; ++t)
    {
        uint32_t corners[3];
        for (int c = 0; c < 3; ++c)
        {
            const uint8_t* at = triangleBytes + size_t(t) * stride + size_t(c) * indexSize;
            if (sixteenBit)
            {
                uint16_t index;
                std::memcpy(&index, at, sizeof(index));
                corners[c] = index;
            }
            else
                std::memcpy(&corners[c], at, sizeof(uint32_t));
        }
        if ((desc.flags & NX_MF_FLIPNORMALS) != 0)
            std::swap(corners[1], corners[2]);
        if (corners[0] >= desc.numVertices || corners[1] >= desc.numVertices || corners[2] >= desc.numVertices)
            return RefuseCooking("cookTriangleMesh: a triangle names a point past the points");
        if (corners[0] == corners[1] || corners[1] == corners[2] || corners[0] == corners[2])
            continue;
        triangles.insert(triangles.end(), corners, corners + 3);
    }
    if (triangles.empty())
        return RefuseCooking("cookTriangleMesh: every triangle repeats a point");
    NxWriteCookedMesh(NxCookedMeshKind::Triangle, points, triangles, stream);
    return true;
}

bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream)
{
    if (NxGetCookingOutputStream() == nullptr)
        return false;
    if (desc.numVertices < 3 || desc.points == nullptr || desc.pointStrideBytes < sizeof(NxVec3) ||
        desc.numVertices > kNxMaxCookedPoints)
        return RefuseCooking("cookConvexMesh: the mesh has too few points");
    std::vector<NxVec3> points;
    if (!GatherCookingPoints(desc.points, desc.numVertices, desc.pointStrideBytes, points))
        return RefuseCooking("cookConvexMesh: a point is not finite");
    btConvexHullComputer hull;
    hull.compute(&points[0].x, static_cast<int>(sizeof(NxVec3)), static_cast<int>(points.size()), 0.0f, 0.0f);
    if (hull.vertices.size() < 3)
        return RefuseCooking("cookConvexMesh: the points span no more than a line");
    std::vector<NxVec3> hullPoints(static_cast<size_t>(hull.vertices.size()));
    for (int i = 0; i < hull.vertices.size(); ++i)
        hullPoints[i] = NxVec3{hull.vertices[i].x(), hull.vertices[i].y(), hull.vertices[i].z()};
    NxWriteCookedMesh(NxCookedMeshKind::Convex, hullPoints, {}, stream);
    return true;
}
