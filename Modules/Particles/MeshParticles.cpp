#include "Modules/Particles/MeshParticles.h"

#include "Modules/Particles/ParticleBuffer.h"
#include "Modules/Particles/ParticleSystemRenderer.h"
#include "Modules/Particles/Rand.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/VBO.h"
#include "Runtime/Renderers/MeshChannels.h"

#include <cmath>
#include <cstring>

namespace
{
using namespace MeshChannels;

constexpr uint32_t kMeshChoiceRandomConstant = 0xBC524E5Fu;
// A block closes before a particle that would carry it past what 16-bit indices address.
constexpr uint32_t kMaxBlockVertices = 65536;
// Particles are added while the block's indices stay at or below this before adding.
constexpr uint32_t kMaxBlockIndicesBeforeAdding = 31999;
// The dynamic buffer's block of an indexed triangle list.
constexpr int kTrianglesBlock = 0;

const Vector3f kZeroVector3(0.0f, 0.0f, 0.0f);
const Vector4f kZeroVector4(0.0f, 0.0f, 0.0f, 0.0f);
const ColorRGBA kWhite(255, 255, 255, 255);
const Vector2f kZeroVector2(0.0f, 0.0f);

template <class T>
MeshParticleChannel<T> ChannelOf(const VertexData& data, int channel, const T& fallback)
{
    const ChannelInfo& info = data.GetChannel(channel);
    const StridedChannel<const uint8_t> begin = data.ChannelBegin<const uint8_t>(channel);
    const VertexChannelFormat wanted =
        channel == kColor ? VertexChannelFormat::Color : VertexChannelFormat::Float;
    const uint32_t dimension = channel == kColor ? 1 : sizeof(T) / sizeof(float);
    if (!begin || info.format != static_cast<uint8_t>(wanted) || info.dimension < dimension)
        return {reinterpret_cast<const uint8_t*>(&fallback), 0};
    return {begin.pointer, begin.stride};
}

template <uint32_t kMask>
void WriteVertices(const MeshParticleRecord& record, ColorRGBA color, const Matrix4x4f& scaled,
                   const Matrix4x4f& rotation, uint8_t*& out)
{
    constexpr bool kNormals = (kMask & 2) != 0;
    constexpr bool kTangents = (kMask & 32) != 0;
    for (uint32_t k = 0; k < record.vertexCount; ++k)
    {
        const Vector3f position = scaled.MultiplyPoint3(record.position[k]);
        std::memcpy(out, &position, 12);
        out += 12;
        if constexpr (kNormals)
        {
            const Vector3f normal = rotation.MultiplyVector3(record.normal[k]);
            std::memcpy(out, &normal, 12);
            out += 12;
        }
        const ColorRGBA mesh = record.color[k];
        const ColorRGBA tinted(static_cast<uint8_t>(((mesh.r + 1) * color.r) >> 8),
                               static_cast<uint8_t>(((mesh.g + 1) * color.g) >> 8),
                               static_cast<uint8_t>(((mesh.b + 1) * color.b) >> 8),
                               static_cast<uint8_t>(((mesh.a + 1) * color.a) >> 8));
        std::memcpy(out, &tinted, 4);
        out += 4;
        const Vector2f uv = record.uv[k];
        std::memcpy(out, &uv, 8);
        out += 8;
        if constexpr (kTangents)
        {
            const Vector4f& source = record.tangent[k];
            const Vector3f turned = rotation.MultiplyVector3(Vector3f(source.x, source.y, source.z));
            const Vector4f tangent(turned.x, turned.y, turned.z, source.w);
            std::memcpy(out, &tangent, 16);
            out += 16;
        }
    }
}

void ParticleMatrices(const ParticleBuffer& particles, const ParticleRenderData& renderData, size_t i,
                      Matrix4x4f& scaled, Matrix4x4f& rotation)
{
    Vector3f axis(0.0f, 1.0f, 0.0f);
    if (particles.GetUsesAxisOfRotation())
    {
        const float length = Magnitude(particles.axisOfRotation[i]);
        if (length > 1e-5f)
            axis = particles.axisOfRotation[i] / length;
    }
    const float half = 0.5f * particles.rotation[i];
    const float s = std::sin(half);
    const Quaternionf q(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
    rotation.SetTR(particles.position[i], q);
    scaled = rotation;
    const float size = renderData.sizes[i];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            scaled.Get(row, column) *= size;
}
} // namespace

uint32_t MeshParticleNormalTangentMask(uint32_t shaderSourceChannels)
{
    return (shaderSourceChannels & 0x22u) | ((shaderSourceChannels >> 4) & 2u);
}

uint32_t MeshParticleVertexStride(uint32_t normalTangentMask)
{
    switch (normalTangentMask)
    {
    case 0: return 24;
    case 2: return 36;
    case 34: return 52;
    default: return 0;
    }
}

int BuildMeshParticleRecords(const ParticleSystemRenderer& renderer, MeshParticleRecord records[4])
{
    using namespace MeshChannels;
    int count = 0;
    for (int slot = 0; slot < ParticleSystemRenderer::kMaxMeshes; ++slot)
    {
        const Mesh* mesh = renderer.GetCachedMesh(slot);
        const DynamicArray<uint16_t>& indices = renderer.GetMeshIndices(slot);
        if (mesh == nullptr || indices.empty())
            break;
        const VertexData& data = mesh->GetVertexData();
        const ChannelInfo& position = data.GetChannel(kVertex);
        if (!data.ChannelBegin<const uint8_t>(kVertex) ||
            position.format != static_cast<uint8_t>(VertexChannelFormat::Float) || position.dimension < 3)
            break;
        // Cached indices that reach past the vertices would read outside them.
        bool inRange = true;
        for (uint16_t index : indices)
            inRange = inRange && index < data.GetVertexCount();
        if (!inRange)
            break;
        MeshParticleRecord& record = records[count++];
        record.vertexCount = data.GetVertexCount();
        record.position = ChannelOf(data, kVertex, kZeroVector3);
        record.normal = ChannelOf(data, kNormal, kZeroVector3);
        record.tangent = ChannelOf(data, kTangent, kZeroVector4);
        record.color = ChannelOf(data, kColor, kWhite);
        record.uv = ChannelOf(data, kTexCoord0, kZeroVector2);
        record.indexCount = static_cast<uint32_t>(indices.size());
        record.indices = indices.data();
    }
    return count;
}

int ChooseMeshParticleRecord(uint32_t randomSeed, int recordCount)
{
    const float r = Rand(randomSeed + kMeshChoiceRandomConstant).GetFloat();
    const float step = 1.0f / static_cast<float>(recordCount);
    for (int a = 0; a < recordCount; ++a)
    {
        if (step * static_cast<float>(a) <= r && r <= step * static_cast<float>(a + 1))
            return a;
    }
    return recordCount - 1;
}

bool WriteMeshParticleVertices(uint32_t normalTangentMask, const MeshParticleRecord& record, ColorRGBA color,
                               const Matrix4x4f& scaled, const Matrix4x4f& rotation, uint8_t*& out)
{
    switch (normalTangentMask)
    {
    case 0: WriteVertices<0>(record, color, scaled, rotation, out); return true;
    case 2: WriteVertices<2>(record, color, scaled, rotation, out); return true;
    case 34: WriteVertices<34>(record, color, scaled, rotation, out); return true;
    default:
        ReportLogMessage("Invalid normalTangentMask", 0, __FILE__, __LINE__, kLogModeError, 0);
        return false;
    }
}

void DrawMeshParticles(const ParticleSystemRenderer& renderer, const ParticleBuffer& particles,
                       const ParticleRenderData& renderData, size_t count, const ShaderChannelMap& channels,
                       const Matrix4x4f& view, const Matrix4x4f& world)
{
    GfxDevice* device = GetCurrentGfxDevice();
    MeshParticleRecord records[ParticleSystemRenderer::kMaxMeshes];
    const int recordCount = BuildMeshParticleRecords(renderer, records);
    if (device == nullptr || recordCount == 0 || count == 0)
        return;
    const uint32_t normalTangentMask = MeshParticleNormalTangentMask(channels.sourceMask);
    DynamicVBO& vbo = device->GetDynamicVBO();
    size_t p = 0;
    while (p < count)
    {
        uint32_t vertexTotal = 0;
        uint32_t indexTotal = 0;
        size_t end = p;
        while (end < count)
        {
            const MeshParticleRecord& record = records[ChooseMeshParticleRecord(particles.randomSeed[end], recordCount)];
            const bool fits = vertexTotal + record.vertexCount <= kMaxBlockVertices &&
                              indexTotal <= kMaxBlockIndicesBeforeAdding;
            if (!fits && end > p)
                break;
            vertexTotal += record.vertexCount;
            indexTotal += record.indexCount;
            ++end;
        }
        void* vertices = nullptr;
        void* indices = nullptr;
        if (!vbo.AcquireBlock(normalTangentMask | kMeshParticleBaseChannels, vertexTotal, indexTotal, kTrianglesBlock,
                              &vertices, &indices) ||
            vertices == nullptr || (indexTotal > 0 && indices == nullptr))
            return;
        uint8_t* vertexOut = static_cast<uint8_t*>(vertices);
        uint16_t* indexOut = static_cast<uint16_t*>(indices);
        uint16_t offset = 0;
        for (size_t i = p; i < end; ++i)
        {
            const MeshParticleRecord& record = records[ChooseMeshParticleRecord(particles.randomSeed[i], recordCount)];
            Matrix4x4f scaled;
            Matrix4x4f rotation;
            ParticleMatrices(particles, renderData, i, scaled, rotation);
            WriteMeshParticleVertices(normalTangentMask, record, renderData.colors[i], scaled, rotation, vertexOut);
            for (uint32_t k = 0; k + 2 < record.indexCount; k += 3)
            {
                indexOut[k] = static_cast<uint16_t>(record.indices[k] + offset);
                indexOut[k + 1] = static_cast<uint16_t>(record.indices[k + 1] + offset);
                indexOut[k + 2] = static_cast<uint16_t>(record.indices[k + 2] + offset);
            }
            indexOut += record.indexCount;
            offset = static_cast<uint16_t>(offset + record.vertexCount);
        }
        vbo.ReleaseBlock(vertexTotal, indexTotal);
        device->SetViewMatrix(view);
        device->SetWorldMatrix(world);
        vbo.DrawBlock(channels);
        p = end;
    }
}
