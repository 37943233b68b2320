#pragma once
// Meshes made in code for the renderer tests.
#include "Runtime/Gfx/ShaderChannelMap.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshGeometry.h"

#include <cstdint>
#include <memory>

// Bits of a mesh's channel mask.
constexpr uint32_t kVertexBit = 1u << static_cast<int>(ShaderChannel::Vertex);
constexpr uint32_t kNormalBit = 1u << static_cast<int>(ShaderChannel::Normal);
constexpr uint32_t kColorBit = 1u << static_cast<int>(ShaderChannel::Color);
constexpr uint32_t kUV0Bit = 1u << static_cast<int>(ShaderChannel::TexCoord0);
constexpr uint32_t kUV1Bit = 1u << static_cast<int>(ShaderChannel::TexCoord1);

struct MeshDeleter
{
    void operator()(Mesh* mesh) const { DeleteObject(mesh); }
};
using MeshPointer = std::unique_ptr<Mesh, MeshDeleter>;

inline MeshPointer NewMesh(const char* name = "Test Mesh")
{
    auto* mesh = static_cast<Mesh*>(ClassRegistry::CreateObject(Mesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    mesh->SetName(name);
    return MeshPointer(mesh);
}

// Two quads side by side as two sub-meshes, with colours and one UV set.
inline MeshGeometry TwoQuadGeometry()
{
    MeshGeometry g;
    for (int q = 0; q < 2; ++q)
    {
        const float x = q == 0 ? -1.0f : 0.0f;
        g.positions.insert(g.positions.end(), {{x, -0.5f, 0}, {x + 1, -0.5f, 0}, {x + 1, 0.5f, 0}, {x, 0.5f, 0}});
        g.normals.insert(g.normals.end(), 4, Vector3f(0, 0, -1));
        const ColorRGBA color = q == 0 ? ColorRGBA(255, 0, 0) : ColorRGBA(0, 0, 255);
        g.colors.insert(g.colors.end(), 4, color);
        g.uv.insert(g.uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        const uint16_t b = static_cast<uint16_t>(4 * q);
        g.subMeshes.push_back({b, uint16_t(b + 2), uint16_t(b + 1), b, uint16_t(b + 3), uint16_t(b + 2)});
    }
    return g;
}

inline MeshPointer NewTwoQuadMesh(const char* name = "Two Quads")
{
    MeshPointer mesh = NewMesh(name);
    AssignMeshGeometry(*mesh, TwoQuadGeometry());
    return mesh;
}
