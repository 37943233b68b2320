#pragma once

#include "Kits/PhysicsKit/NxMath.h"
#include "Kits/PhysicsKit/NxStream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The kit's cooked form of a collision mesh, little-endian:
//   "KCMS", version, kind, point count, triangle count (all uint32),
//   bounds minimum and maximum (six floats),
//   the points (three floats each), the triangles (three uint32 point indices each).
// A triangle mesh has at least one triangle; a convex mesh holds the points of its hull and no
// triangles.

enum class NxCookedMeshKind : uint32_t
{
    Triangle = 0,
    Convex = 1,
};

constexpr uint32_t kNxCookedMeshVersion = 1;
constexpr size_t kNxCookedMeshHeaderSize = 44;
// Far above what a mesh with 16-bit indices gives; guards the arithmetic on the counts.
constexpr uint32_t kNxMaxCookedPoints = 1u << 22;
constexpr uint32_t kNxMaxCookedTriangles = 1u << 22;

struct NxCookedMesh
{
    NxCookedMeshKind kind = NxCookedMeshKind::Triangle;
    NxVec3 boundsMin;
    NxVec3 boundsMax;
    std::vector<NxVec3> points;
    // Three per triangle.
    std::vector<uint32_t> triangles;
};

// Appends the mesh in the cooked form; the bounds are computed from the points.
void NxWriteCookedMesh(NxCookedMeshKind kind, const std::vector<NxVec3>& points, const std::vector<uint32_t>& triangles,
                       NxStream& out);

// Reads a whole cooked stream of the expected kind. False, with the reason, when the bytes are
// short or long for their counts, of another kind or version, or hold a non-finite point, a
// point outside the bounds or an index past the points.
bool NxReadCookedMesh(const uint8_t* bytes, size_t size, NxCookedMeshKind expected, NxCookedMesh& out,
                      const char** reason);
// Reads one cooked mesh from the stream's front: the header, then as many bytes as its counts
// (within the limits) ask for. False, with the reason, as above or when the stream runs short.
bool NxReadCookedMesh(NxStream& stream, NxCookedMeshKind expected, NxCookedMesh& out, const char** reason);
