#pragma once

#include "Kits/PhysicsKit/NxMath.h"
#include "Kits/PhysicsKit/NxStream.h"

#include <cstdint>

// Cooking turns mesh geometry into the kit's cooked form (NxCookedMesh.h), which the SDK builds
// its meshes from. It runs on any thread once NxInitCooking started it, and reports through the
// output stream given there.

// Points are read pointStrideBytes apart; triangles are three 32-bit point indices each.
struct NxTriangleMeshDesc
{
    uint32_t numVertices = 0;
    const void* points = nullptr;
    uint32_t pointStrideBytes = sizeof(NxVec3);
    uint32_t numTriangles = 0;
    const uint32_t* triangles = nullptr;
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
bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxMemoryStream& stream);
// Appends the convex hull of the points. False, with a report, when cooking is not started, a
// point is not finite, or the points span no more than a line.
bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxMemoryStream& stream);

// Null while cooking is not started.
class NxUserOutputStream;
NxUserOutputStream* NxGetCookingOutputStream();
