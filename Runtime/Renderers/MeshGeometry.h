#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>
#include <vector>

class Mesh;

// Geometry made in code (built-in shapes, tests, tools): per-vertex arrays of one length or
// empty, and one triangle index list per sub-mesh.
struct MeshGeometry
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<ColorRGBA> colors;
    std::vector<Vector2f> uv;
    std::vector<std::vector<uint16_t>> subMeshes;
};

// Gives the mesh the geometry in full precision: channels, one index buffer with a triangle
// sub-mesh per list, sub-mesh and mesh bounds; then marks it modified.
void AssignMeshGeometry(Mesh& mesh, const MeshGeometry& geometry);
