#pragma once

#include "Kits/PhysicsKit/NxStream.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <vector>

class Matrix4x4f;
class Mesh;
class NxConvexMesh;
class NxTriangleMesh;

// What the module hands the core for a mesh: the cooked bytes between the loading thread and
// the mesh's awake, and the kit mesh built from them.
struct CookedMeshStream
{
    NxMemoryStream bytes;
};

struct PhysicsMesh
{
    PhysicsMeshKind kind = PhysicsMeshKind::Triangle;
    NxTriangleMesh* triangleMesh = nullptr;
    NxConvexMesh* convexMesh = nullptr;
};

// Cooks the mesh's triangles (triangle, quad and strip sub-meshes; lines and points have none)
// or its points, moved by the matrix when one is given. False when the mesh has no CPU vertex
// data (logged with the mesh) or the kit refuses the geometry (reported by the kit).
bool CookMeshGeometry(const Mesh& mesh, PhysicsMeshKind kind, const Matrix4x4f* transform, NxMemoryStream& out);

// The mesh's positions as floats, moved by the matrix when one is given; false when the mesh
// keeps no CPU copy of them.
bool GatherMeshPositions(const Mesh& mesh, const Matrix4x4f* transform, std::vector<NxVec3>& out);
