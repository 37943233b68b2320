// MeshRenderer::RenderBatch: runs of mesh-renderer entries that share a pass, merged into
// static batches (consecutive sub-meshes of one combined mesh) or dynamic batches (small
// meshes transformed into the device's dynamic buffer), else drawn one by one.
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Renderers/DrawMesh.h"
#include "Runtime/Renderers/MeshRenderer.h"

#include <bit>

namespace
{
constexpr uint32_t kTangentBit = 1u << static_cast<int>(ShaderChannel::Tangent);
constexpr int32_t kTopologyStrip = static_cast<int32_t>(MeshTopology::TriangleStrip);
constexpr int32_t kTopologyLineStrip = static_cast<int32_t>(MeshTopology::LineStrip);
// Joining a strip onto a batch repeats two indices and may pad one.
constexpr uint32_t kStripJoinIndices = 3;
// The first strip of a batch may be padded by one index.
constexpr uint32_t kStripStartIndices = 1;
constexpr uint32_t kDynamicBatchFirstIndexLimit = 31999;

// What one entry draws, resolved once per visit.
struct EntryDraw
{
    MeshRenderer* renderer = nullptr;
    Mesh* mesh = nullptr;
    VBO* vbo = nullptr;
    const SubMesh* subMesh = nullptr;
    uint32_t channels = 0; // the buffer's channels the pass reads
};

EntryDraw Resolve(const BatchInstance& instance, uint32_t passChannels)
{
    EntryDraw draw;
    draw.renderer = static_cast<MeshRenderer*>(static_cast<Renderer*>(instance.renderer));
    draw.mesh = draw.renderer->GetMeshForRendering();
    if (draw.mesh == nullptr)
        return draw;
    draw.vbo = draw.mesh->GetVertexBuffer(passChannels);
    draw.subMesh = GetSubMeshClamped(*draw.mesh, instance.subMeshIndex);
    if (draw.vbo == nullptr || draw.subMesh == nullptr)
    {
        draw.vbo = nullptr;
        return draw;
    }
    draw.channels = draw.mesh->GetVertexBufferChannels() & passChannels;
    return draw;
}

uint32_t JoinedIndexCount(const SubMesh& subMesh)
{
    return subMesh.indexCount + (subMesh.topology == kTopologyStrip ? kStripJoinIndices : 0);
}

uint32_t FirstIndexCount(const SubMesh& subMesh)
{
    return subMesh.indexCount + (subMesh.topology == kTopologyStrip ? kStripStartIndices : 0);
}

const uint16_t* IndexBase(const Mesh& mesh)
{
    const std::vector<uint8_t>& indices = mesh.GetIndexBuffer();
    return indices.empty() ? nullptr : reinterpret_cast<const uint16_t*>(indices.data());
}

// The mesh's channels for the batch's vertex transform: every one must be stored in its
// default layout (the transform reads full-precision values), else the mesh is not batched.
bool DescribeBatchVertices(const Mesh& mesh, uint32_t channelMask, BatchVertexSource& out)
{
    const VertexData& data = mesh.GetVertexData();
    if (data.GetDataPtr() == nullptr)
        return false;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        out.channels[channel] = nullptr;
        out.strides[channel] = 0;
        if (((channelMask >> channel) & 1u) == 0)
            continue;
        const ChannelInfo& info = data.GetChannel(channel);
        if (!data.HasChannel(channel) || info.format != GetDefaultChannelFormat(channel) ||
            info.dimension != GetDefaultChannelDimension(channel))
            return false;
        const StreamInfo& stream = data.GetStream(info.stream);
        out.channels[channel] = data.GetDataPtr() + stream.offset + info.offset;
        out.strides[channel] = stream.stride;
    }
    return true;
}

bool DynamicBatchingEnabled()
{
    const BuildSettings* settings = GetBuildSettingsIfExists();
    return settings == nullptr || settings->enableDynamicBatching;
}

// Merged geometry carries its scale in its vertices, so its normals need renormalising.
uint32_t MergedTransformType(int32_t transformType)
{
    uint32_t type = static_cast<uint32_t>(transformType);
    if ((type & kUniformScaleTransform) != 0)
        type = (type & ~static_cast<uint32_t>(kScaleKindMask)) | kNonUniformScaleTransform;
    return type;
}

class BatchDrawer
{
public:
    BatchDrawer(GfxDevice& device, const BatchInstance* instances, const ShaderChannelMap& channels)
        : m_Device(device), m_Instances(instances), m_Channels(channels)
    {
        m_SavedInverseScale = device.GetBuiltinParamValues().scale[3];
        MeshRenderer& first = *static_cast<MeshRenderer*>(static_cast<Renderer*>(instances[0].renderer));
        m_Properties = first.GetCustomProperties();
        if (m_Properties != nullptr)
            ApplyCustomPropertiesToDevice(*m_Properties);
    }

    // Draws the run starting at `begin`; answers where the next run starts.
    size_t DrawRunAt(size_t begin, size_t count)
    {
        const BatchInstance& instance = m_Instances[begin];
        const EntryDraw first = Resolve(instance, m_Channels.sourceMask);
        if (first.vbo == nullptr)
            return begin + 1;
        if (first.renderer->GetStaticBatchKey() != 0)
            return DrawStaticRun(begin, count, first);
        if (DynamicBatchingEnabled())
            return DrawDynamicRun(begin, count, first);
        DrawSingly(begin, begin + 1);
        return begin + 1;
    }

private:
    size_t DrawStaticRun(size_t begin, size_t count, const EntryDraw& first)
    {
        const BatchInstance& instance = m_Instances[begin];
        const uintptr_t key = first.renderer->GetStaticBatchKey();
        const int32_t topology = first.subMesh->topology;
        const uint32_t limit = GfxDevice::GetStaticBatchIndexCapacity();
        uint32_t indexCount = FirstIndexCount(*first.subMesh);
        size_t end = begin + 1;
        for (; end < count; ++end)
        {
            const BatchInstance& next = m_Instances[end];
            if (next.transformType != instance.transformType)
                break;
            const EntryDraw draw = Resolve(next, m_Channels.sourceMask);
            if (draw.vbo == nullptr || draw.renderer->GetStaticBatchKey() != key || draw.subMesh->topology != topology ||
                draw.vbo != first.vbo || draw.channels != first.channels)
                break;
            const uint32_t joined = indexCount + JoinedIndexCount(*draw.subMesh);
            if (joined > limit)
                break;
            indexCount = joined;
        }
        const uint16_t* indices = IndexBase(*first.mesh);
        if (end - begin < 2 || indices == nullptr)
        {
            DrawSingly(begin, end);
            return end;
        }
        m_Device.BeginStaticBatching(m_Channels, static_cast<GfxPrimitiveType>(topology));
        for (size_t i = begin; i < end; ++i)
        {
            const SubMesh& subMesh = *GetSubMeshClamped(*first.mesh, m_Instances[i].subMeshIndex);
            m_Device.StaticBatchMesh(subMesh.firstVertex, subMesh.vertexCount, indices, subMesh.firstByte,
                                     subMesh.indexCount);
        }
        m_Device.EndStaticBatching(*first.vbo, instance.world, static_cast<uint32_t>(instance.transformType),
                                   static_cast<int>(first.mesh->GetVertexBufferChannels()));
        first.mesh->SetCPUFence(m_Device.InsertCPUFence());
        return end;
    }

    size_t DrawDynamicRun(size_t begin, size_t count, const EntryDraw& first)
    {
        const BatchInstance& instance = m_Instances[begin];
        const uint32_t passChannels = m_Channels.sourceMask;
        const int32_t topology = first.subMesh->topology;
        uint32_t indexCount = FirstIndexCount(*first.subMesh);
        if (!MeshRenderer::CanDynamicBatch(*first.mesh, passChannels, first.subMesh->vertexCount) ||
            indexCount > kDynamicBatchFirstIndexLimit || topology == kTopologyLineStrip ||
            Describe(*first.mesh, first.channels) == nullptr)
        {
            DrawSingly(begin, begin + 1);
            return begin + 1;
        }
        uint32_t vertexCount = first.subMesh->vertexCount;
        size_t end = begin + 1;
        for (; end < count; ++end)
        {
            const BatchInstance& next = m_Instances[end];
            if (next.transformType != instance.transformType)
                break;
            const EntryDraw draw = Resolve(next, passChannels);
            if (draw.vbo == nullptr || draw.renderer->IsStaticBatched() || draw.subMesh->topology != topology ||
                draw.channels != first.channels ||
                !MeshRenderer::CanDynamicBatch(*draw.mesh, passChannels, draw.subMesh->vertexCount) ||
                Describe(*draw.mesh, first.channels) == nullptr)
                break;
            const uint32_t vertices = vertexCount + draw.subMesh->vertexCount;
            const uint32_t indices = indexCount + JoinedIndexCount(*draw.subMesh);
            if (vertices >= MeshRenderer::kDynamicBatchVertexLimit || indices > MeshRenderer::kDynamicBatchIndexLimit)
                break;
            vertexCount = vertices;
            indexCount = indices;
        }
        if (vertexCount == 0 || indexCount == 0)
            return end;
        const bool tangentsForbidden =
            (passChannels & kTangentBit) != 0 && GetGraphicsCaps().noDynamicBatchingWithTangents;
        if (end - begin == 1 || tangentsForbidden)
        {
            DrawSingly(begin, end);
            return end;
        }
        const uint32_t fence = m_Device.GetNextCPUFence();
        m_Device.BeginDynamicBatching(m_Channels, first.channels, vertexCount, indexCount,
                                      static_cast<GfxPrimitiveType>(topology));
        for (size_t i = begin; i < end; ++i)
        {
            // The scan above resolved and checked every entry of the run: only the mesh, its
            // sub-mesh and its description are needed again.
            const BatchInstance& entry = m_Instances[i];
            Mesh& mesh = *static_cast<MeshRenderer*>(static_cast<Renderer*>(entry.renderer))->GetMeshForRendering();
            const SubMesh& subMesh = *GetSubMeshClamped(mesh, entry.subMeshIndex);
            mesh.SetCPUFence(fence);
            m_Device.DynamicBatchMesh(entry.world, *Describe(mesh, first.channels), subMesh.firstVertex,
                                      subMesh.vertexCount, IndexBase(mesh), subMesh.firstByte, subMesh.indexCount);
        }
        m_Device.SetBuiltinScale(1.0f);
        m_Device.EndDynamicBatching(MergedTransformType(m_Instances[end - 1].transformType));
        m_Device.InsertCPUFence();
        return end;
    }

    void DrawSingly(size_t begin, size_t end)
    {
        for (size_t i = begin; i < end; ++i)
        {
            const BatchInstance& entry = m_Instances[i];
            const EntryDraw draw = Resolve(entry, m_Channels.sourceMask);
            if (draw.vbo == nullptr)
                continue;
            if (m_Properties != nullptr)
                ApplyCustomPropertiesToDevice(*m_Properties);
            m_Device.SetBuiltinScale(m_SavedInverseScale);
            m_Device.SetWorldMatrixAndType(entry.world, static_cast<uint32_t>(entry.transformType));
            DrawVertexBufferSubMesh(*draw.vbo, *draw.mesh, m_Channels, entry.subMeshIndex);
        }
    }

    // The batch description of a mesh, or null when it cannot be batched; the last one is kept,
    // since the entries of a run mostly draw the same mesh.
    const BatchVertexSource* Describe(const Mesh& mesh, uint32_t channels)
    {
        const uint8_t* data = mesh.GetVertexData().GetDataPtr();
        if (&mesh != m_DescribedMesh || data != m_DescribedData || channels != m_DescribedChannels)
        {
            m_DescribedMesh = &mesh;
            m_DescribedData = data;
            m_DescribedChannels = channels;
            m_DescribedBatchable = DescribeBatchVertices(mesh, channels, m_Described);
        }
        return m_DescribedBatchable ? &m_Described : nullptr;
    }

    GfxDevice& m_Device;
    const BatchInstance* m_Instances;
    const ShaderChannelMap& m_Channels;
    const CustomPropertyBlock* m_Properties = nullptr;
    float m_SavedInverseScale = 1.0f;
    const Mesh* m_DescribedMesh = nullptr;
    const uint8_t* m_DescribedData = nullptr;
    uint32_t m_DescribedChannels = 0;
    bool m_DescribedBatchable = false;
    BatchVertexSource m_Described;
};
} // namespace

bool MeshRenderer::CanDynamicBatch(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount)
{
    if (mesh.GetStreamCompression() != 0 || mesh.GetIndexBuffer().empty() || vertexCount > kMaxDynamicBatchMeshVertices)
        return false;
    const uint32_t channelCount = static_cast<uint32_t>(std::popcount(channelMask & 63u));
    return vertexCount * channelCount <= kMaxDynamicBatchMeshChannelValues;
}

void MeshRenderer::RenderBatch(const BatchInstance* instances, size_t count, const MaterialPass& pass)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr || instances == nullptr || count == 0 || pass.channels == nullptr)
        return;
    BatchDrawer drawer(*device, instances, *pass.channels);
    for (size_t position = 0; position < count;)
        position = drawer.DrawRunAt(position, count);
}
