#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Gfx/VBO.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshChannels.h"

namespace
{
using namespace MeshChannels;

template <class T>
void Fill(const VertexData& data, int channel, uint32_t first, uint32_t count, const T& value)
{
    const StridedChannel<T> values = data.ChannelBegin<T>(channel);
    if (!values)
        return;
    for (uint32_t v = first; v < first + count; ++v)
        values[v] = value;
}
} // namespace

VertexStreamLayout Mesh::ChooseStreamLayout() const
{
    return !m_Skin.empty() || !m_Shapes.vertices.empty() ? SplitSkinStreamLayout : SingleStreamLayout;
}

ChannelFormatSet Mesh::ChooseChannelFormats() const
{
    const bool halfVertices = GetGraphicsCaps().hasHighPrecisionVertexHalf;
    return GetChannelFormatSet(halfVertices ? m_StreamCompression : 0);
}

uint32_t Mesh::ReformatVertices(uint32_t vertexCount, uint32_t channelMask, const VertexStreamLayout& layout,
                                const ChannelFormatSet& formats)
{
    const uint32_t before = m_VertexData.GetChannelMask();
    if (vertexCount == m_VertexData.GetVertexCount() && channelMask == before &&
        m_VertexData.FitsStreamLayout(layout) && m_VertexData.HasChannelFormats(formats))
        return 0;
    WaitOnFence();
    m_VertexData.ChangeLayout(vertexCount, channelMask, layout, formats);
    if (!m_Skin.empty())
        m_Skin.resize(vertexCount);
    return m_VertexData.GetChannelMask() & ~before;
}

uint32_t Mesh::ResizeVertices(uint32_t vertexCount, uint32_t channelMask)
{
    return ReformatVertices(vertexCount, channelMask, ChooseStreamLayout(), ChooseChannelFormats());
}

void Mesh::InitChannelsToDefault(uint32_t firstVertex, uint32_t count, uint32_t channelMask)
{
    const VertexData& data = m_VertexData;
    if (firstVertex > data.GetVertexCount())
        return;
    count = std::min(count, data.GetVertexCount() - firstVertex);
    const auto has = [&](ShaderChannel channel) { return (channelMask >> static_cast<int>(channel)) & 1u; };
    if (has(ShaderChannel::Vertex))
        Fill(data, 0, firstVertex, count, Vector3f(0, 0, 0));
    if (has(ShaderChannel::Normal))
        Fill(data, 1, firstVertex, count, Vector3f(0, 0, 0));
    if (has(ShaderChannel::Color))
        Fill(data, 2, firstVertex, count, ColorRGBA(255, 255, 255, 255));
    if (has(ShaderChannel::TexCoord0))
        Fill(data, kTexCoord0, firstVertex, count, Vector2f(0, 0));
    if (has(ShaderChannel::Tangent))
        Fill(data, 5, firstVertex, count, Vector4f(0, 0, 0, 0));
    if (has(ShaderChannel::TexCoord1))
    {
        const StridedChannel<Vector2f> first = data.ChannelBegin<Vector2f>(kTexCoord0);
        const StridedChannel<Vector2f> second = data.ChannelBegin<Vector2f>(kTexCoord1);
        if (second)
            for (uint32_t v = firstVertex; v < firstVertex + count; ++v)
                second[v] = first ? first[v] : Vector2f(0, 0);
    }
}

void Mesh::EnsureColorChannel(uint32_t wantedChannels)
{
    if (m_VertexData.GetDataPtr() == nullptr || (wantedChannels & kColorBit) == 0 || (GetChannelMask() & kColorBit) != 0)
        return;
    ResizeVertices(GetVertexCount(), GetChannelMask() | kColorBit);
    InitChannelsToDefault(0, GetVertexCount(), kColorBit);
}

void Mesh::FillVertexBufferData(VertexBufferData& data, uint32_t wantedChannels)
{
    EnsureColorChannel(wantedChannels);
    std::copy(m_VertexData.GetChannels(), m_VertexData.GetChannels() + kShaderChannelCount, data.channels);
    std::copy(m_VertexData.GetStreams(), m_VertexData.GetStreams() + kMaxVertexStreams, data.streams);
    data.buffer = m_VertexData.GetDataPtr();
    data.bufferSize = m_VertexData.GetDataSize();
    data.vertexCount = m_VertexData.GetVertexCount();
    // A shader that reads the second UV set reads the first when there is no second.
    if (!m_VertexData.HasChannel(kTexCoord1) && m_VertexData.HasChannel(kTexCoord0))
    {
        data.channels[kTexCoord1] = data.channels[kTexCoord0];
        data.streams[data.channels[kTexCoord0].stream].channelMask |= 1u << kTexCoord1;
    }
}

void Mesh::FillIndexBufferData(IndexBufferData& data) const
{
    data.indices = m_IndexBuffer.empty() ? nullptr : reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
    data.count = static_cast<uint32_t>(m_IndexBuffer.size() / 2);
    data.topologyMask = 0;
    for (const SubMesh& subMesh : m_SubMeshes)
        if (subMesh.topology >= 0 && subMesh.topology < 32)
            data.topologyMask |= 1u << subMesh.topology;
}

VBO* Mesh::GetVertexBuffer(uint32_t wanted)
{
    if (!m_IsReadable && !m_KeepVertices && m_VertexBuffer != nullptr)
        return m_VertexBuffer;
    if (m_Dynamic && m_VertexBuffer != nullptr && m_VertexBuffer->IsVertexStorageLost())
        m_VerticesChanged = true;
    if (wanted == 0)
        wanted = kVertexBit;
    if ((wanted & ~m_VertexBufferChannels) != 0 || m_VerticesChanged || m_IndicesChanged)
        UpdateVertexBuffer(wanted);
    return m_VertexBuffer;
}

void Mesh::UpdateVertexBuffer(uint32_t channels)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (m_IndexBuffer.empty())
    {
        if (m_VertexBuffer != nullptr && device != nullptr)
            device->DeleteVBO(m_VertexBuffer);
        m_VertexBuffer = nullptr;
        return;
    }
    // Without a device (tools, tests of the data alone) the buffer waits for the first draw.
    if (device == nullptr)
        return;
    if (m_VertexBuffer == nullptr)
    {
        m_VertexBuffer = device->CreateVBO();
        m_VertexBufferChannels = 0;
        if (m_VertexBuffer == nullptr)
            return;
    }
    const uint32_t all = channels | m_VertexBufferChannels;
    if (m_VerticesChanged || all != m_VertexBufferChannels)
    {
        if (m_Dynamic)
            m_VertexBuffer->SetStreamMode(0, VBOStreamMode::Dynamic);
        VertexBufferData data;
        FillVertexBufferData(data, all);
        m_VertexBuffer->UploadVertices(data);
    }
    if (m_IndicesChanged)
    {
        if (m_Dynamic)
            m_VertexBuffer->SetIndicesDynamic(true);
        IndexBufferData indices;
        FillIndexBufferData(indices);
        m_VertexBuffer->UploadIndices(indices.indices, static_cast<int>(indices.count));
    }
    m_VerticesChanged = m_IndicesChanged = false;
    m_VertexBufferChannels = all;
}

bool Mesh::UploadToVertexBuffer(uint32_t channels, VBO& vbo)
{
    if (m_IndexBuffer.empty())
        return false;
    VertexBufferData data;
    FillVertexBufferData(data, channels);
    vbo.UploadVertices(data);
    IndexBufferData indices;
    FillIndexBufferData(indices);
    vbo.UploadIndices(indices.indices, static_cast<int>(indices.count));
    return true;
}

void Mesh::UploadAtAwake()
{
    // Skinned meshes are uploaded by their renderers.
    if (!m_Skin.empty())
        return;
    if (m_IsReadable)
    {
        UpdateVertexBuffer(GetChannelMask());
        return;
    }
    // Colours cannot be added once the vertices are gone.
    UpdateVertexBuffer(GetChannelMask() | (m_KeepVertices ? 0u : kColorBit));
    if (!m_KeepVertices && m_VertexBuffer != nullptr && !m_VertexBuffer->NeedsSourceVertices())
    {
        m_VertexData.Deallocate();
        m_VertexBuffer->DropCpuVertexCopy();
    }
    if (!m_KeepIndices && m_VertexBuffer != nullptr && !m_VertexBuffer->NeedsSourceIndices())
    {
        m_IndexBuffer.clear();
        m_IndexBuffer.shrink_to_fit();
    }
}
