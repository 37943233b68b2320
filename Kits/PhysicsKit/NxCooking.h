#pragma once

#include "Kits/PhysicsKit/NxMath.h"
#include "Kits/PhysicsKit/NxStream.h"

#include <cstdint>

// Cooking turns mesh geometry into the kit's cooked form (NxCookedMesh.h), which the SDK builds
// its meshes from. It runs on any thread once NxInitCooking started it, and reports through the
// output stream given there.

// Mesh flags: every triangle's winding turned over; 16-bit point indices.
enum NxMeshFlags : uint32_t
{
    NX_MF_FLIPNORMALS = 1,
    NX_MF_16_BIT_INDICES = 2,
};

// Points are read pointStrideBytes apart; triangles are three point indices each,
// triangleStrideBytes apart (0: packed), 32-bit unless flagged 16-bit.
struct NxTriangleMeshDesc
{
    uint32_t numVertices = 0;
    const void* points = nullptr;
    uint32_t pointStrideBytes = sizeof(NxVec3);
    uint32_t numTriangles = 0;
    const void* triangles = nullptr;
    uint32_t triangleStrideBytes = 0;
    uint32_t flags = 0;
    float convexEdgeThreshold = 0.001f;
};

struct NxConvexMeshDesc
{
    uint32_t numVertices = 0;
    const void* points = nullptr;
    uint32_t pointStrideBytes = sizeof(NxVec3);
};

// Appends the cooked triangle mesh. Triangles that repeat a point are dropped. False, with a
// report, when cooking is not started, a point is not finite, an index names no point, or no
// triangle is left.
bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream);
// Appends the convex hull of the points. False, with a report, when cooking is not started, a
// point is not finite, or the points span no more than a line.
bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream);

// Null while cooking is not started.
class NxUserOutputStream;
NxUserOutputStream* NxGetCookingOutputStream();
