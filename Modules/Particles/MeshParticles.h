#pragma once

#include "Modules/Particles/ParticleRenderData.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/Vector4.h"

#include <cstddef>
#include <cstdint>

class ParticleBuffer;
class ParticleSystemRenderer;
class ShaderChannelMap;

// A channel of a mesh walked vertex by vertex; an absent channel is one default value with
// stride 0.
template <class T>
struct MeshParticleChannel
{
    const uint8_t* pointer = nullptr;
    uint32_t stride = 0;
    const T& operator[](size_t vertex) const { return *reinterpret_cast<const T*>(pointer + vertex * stride); }
};

// One drawable cached mesh of the renderer, read for one draw.
struct MeshParticleRecord
{
    uint32_t vertexCount = 0;
    MeshParticleChannel<Vector3f> position;
    MeshParticleChannel<Vector3f> normal;
    MeshParticleChannel<Vector4f> tangent;
    MeshParticleChannel<ColorRGBA> color;
    MeshParticleChannel<Vector2f> uv;
    uint32_t indexCount = 0;
    const uint16_t* indices = nullptr;
};

// Layouts of mesh-particle vertices: normals when the shader reads normals or tangents,
// tangents when it reads tangents.
constexpr uint32_t kMeshParticleBaseChannels = 13;
uint32_t MeshParticleNormalTangentMask(uint32_t shaderSourceChannels);
uint32_t MeshParticleVertexStride(uint32_t normalTangentMask);

// The renderer's drawable meshes in slot order, stopping at the first that cannot be drawn.
int BuildMeshParticleRecords(const ParticleSystemRenderer& renderer, MeshParticleRecord records[4]);
// The record a particle draws, from its random seed, so that it keeps its mesh all its life.
int ChooseMeshParticleRecord(uint32_t randomSeed, int recordCount);

// Writes the record's vertices placed by S (rotation, size and position) with normals and
// tangents turned by M, tinted by the particle colour; advances `out`. False (and nothing
// written, the error logged) for a mask that has no layout.
bool WriteMeshParticleVertices(uint32_t normalTangentMask, const MeshParticleRecord& record, ColorRGBA color,
                               const Matrix4x4f& scaled, const Matrix4x4f& rotation, uint8_t*& out);

// Draws particles [0, count) as mesh copies in as few blocks as the buffer limits allow.
// `world` is the device world matrix for the blocks; `view` is restored after each block.
void DrawMeshParticles(const ParticleSystemRenderer& renderer, const ParticleBuffer& particles,
                       const ParticleRenderData& renderData, size_t count, const ShaderChannelMap& channels,
                       const Matrix4x4f& view, const Matrix4x4f& world);
