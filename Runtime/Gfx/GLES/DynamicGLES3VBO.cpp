#include "Runtime/Gfx/GLES/DynamicGLES3VBO.h"

#include "Runtime/Gfx/GLES/BufferPoolGLES30.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/ImmediateVerticesGLES.h"
#include "Runtime/Gfx/GLES/VertexAttributesGLES20.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GfxDeviceStats.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <algorithm>

namespace
{
constexpr uint32_t kBlockColorChannelBit = 1u << static_cast<int>(ShaderChannel::Color);

uint32_t RoundUpToBlockAlignment(uint64_t bytes)
{
    return static_cast<uint32_t>(std::min<uint64_t>((bytes + DynamicGLES3VBO::kBlockAlignment - 1) & ~uint64_t{DynamicGLES3VBO::kBlockAlignment - 1}, 0x7FFFFFC0u));
}

int DeviceTopologyOfBlockType(int type)
{
    switch (type)
    {
    case 1:
    case 3: return 1;
    case 4: return 3;
    case 5: return 5;
    default: return 0;
    }
}

bool DynamicBlockMappingOn()
{
    const GraphicsCaps::GLES& gles = GetGraphicsCaps().gles;
    return gles.hasBufferRangeMapping && !gles.excludeDynamicMapping;
}

const void* AsBlockOffset(uint64_t offset)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(offset));
}
} // namespace

DynamicGLES3VBO::~DynamicGLES3VBO()
{
    ResetBlock();
    ReleaseDataBufferGLES30(m_QuadIndexBuffer);
}

void DynamicGLES3VBO::ResetBlock()
{
    // A block acquired again before its release: its mappings end before the buffers go back.
    if (m_BlockOpen)
    {
        if (m_VertexBuffer != nullptr)
            m_VertexBuffer->Unmap();
        if (m_IndexBuffer != nullptr)
            m_IndexBuffer->Unmap();
        m_BlockOpen = false;
    }
    ReleaseDataBufferGLES30(m_VertexBuffer);
    ReleaseDataBufferGLES30(m_IndexBuffer);
    m_VertexCount = m_IndexCount = 0;
    m_VertexCapacity = m_IndexCapacity = 0;
    m_PrimitiveType = 0;
    m_ChannelMask = 0;
    m_Stride = 0;
    m_VertexMemory.clear();
    m_IndexMemory.clear();
}

bool DynamicGLES3VBO::AcquireBlock(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int blockType,
                                   void** outVertices, void** outIndices)
{
    ResetBlock();
    if (outVertices != nullptr)
        *outVertices = nullptr;
    if (outIndices != nullptr)
        *outIndices = nullptr;
    m_BlockOpen = true;
    const auto stride = static_cast<uint32_t>(GetDefaultVertexStride(channelMask));
    const uint32_t vertexBytes = RoundUpToBlockAlignment(static_cast<uint64_t>(stride) * maxVertices);
    const uint32_t indexBytes = RoundUpToBlockAlignment(static_cast<uint64_t>(maxIndices) * 2);

    BufferPoolGLES30& pool = GetBufferPoolGLES30();
    const bool mapping = DynamicBlockMappingOn();
    DataBufferGLES30* vertexBuffer = nullptr;
    DataBufferGLES30* indexBuffer = nullptr;
    if (mapping && vertexBytes >= kClientMemoryLimit)
        vertexBuffer = pool.Acquire(static_cast<int32_t>(vertexBytes), kDataBufferDynamicVertices);
    else
        m_VertexMemory.resize(vertexBytes);
    if (mapping && indexBytes != 0 && indexBytes >= kClientMemoryLimit)
        indexBuffer = pool.Acquire(static_cast<int32_t>(indexBytes), kDataBufferDynamicIndices);
    else
        m_IndexMemory.resize(indexBytes / 2);

    void* vertices = nullptr;
    void* indices = nullptr;
    bool mapped = true;
    if (vertexBuffer != nullptr)
    {
        vertices = vertexBuffer->Map(0, static_cast<int32_t>(vertexBytes), kMapWriteInvalidateFlushUnsynchronized);
        mapped = vertices != nullptr;
    }
    else if (vertexBytes != 0)
        vertices = m_VertexMemory.data();
    if (mapped && indexBuffer != nullptr)
    {
        indices = indexBuffer->Map(0, static_cast<int32_t>(indexBytes), kMapWriteInvalidateFlushUnsynchronized);
        mapped = indices != nullptr;
    }
    else if (indexBytes != 0)
        indices = m_IndexMemory.data();
    if (!mapped)
    {
        // A refused mapping: the block holds nothing and nothing of it is drawn.
        if (vertices != nullptr && vertexBuffer != nullptr)
            vertexBuffer->Unmap();
        ReleaseDataBufferGLES30(vertexBuffer);
        ReleaseDataBufferGLES30(indexBuffer);
        m_VertexMemory.clear();
        m_IndexMemory.clear();
        return false;
    }
    m_VertexBuffer = vertexBuffer;
    m_IndexBuffer = indexBuffer;
    m_PrimitiveType = blockType;
    m_ChannelMask = channelMask;
    m_Stride = static_cast<int32_t>(stride);
    m_VertexCapacity = maxVertices;
    m_IndexCapacity = maxIndices;
    if (outVertices != nullptr)
        *outVertices = vertices;
    if (outIndices != nullptr)
        *outIndices = indices;
    return true;
}

void DynamicGLES3VBO::ReleaseBlock(uint32_t vertexCount, uint32_t indexCount)
{
    // Released twice, or never acquired: its buffers are not mapped and keep what they hold.
    if (!m_BlockOpen)
        return;
    m_BlockOpen = false;
    // A block never holds more than it reserved.
    vertexCount = std::min(vertexCount, m_VertexCapacity);
    indexCount = std::min(indexCount, m_IndexCapacity);
    BufferPoolGLES30& pool = GetBufferPoolGLES30();
    const uint64_t usedVertexBytes = static_cast<uint64_t>(m_Stride) * vertexCount;
    const uint32_t vertexBytes = RoundUpToBlockAlignment(usedVertexBytes);
    if (m_VertexBuffer != nullptr)
    {
        m_VertexBuffer->FlushMappedRange(0, static_cast<int32_t>(vertexBytes));
        m_VertexBuffer->Unmap();
    }
    else if (usedVertexBytes >= kClientMemoryLimit)
    {
        m_VertexBuffer = pool.Acquire(static_cast<int32_t>(vertexBytes), kDataBufferDynamicVertices);
        m_VertexBuffer->Update(0, static_cast<int32_t>(vertexBytes), m_VertexMemory.data());
    }
    const uint64_t usedIndexBytes = static_cast<uint64_t>(indexCount) * 2;
    const uint32_t indexBytes = RoundUpToBlockAlignment(usedIndexBytes);
    if (m_IndexBuffer != nullptr)
    {
        m_IndexBuffer->FlushMappedRange(0, static_cast<int32_t>(indexBytes));
        m_IndexBuffer->Unmap();
    }
    else if (usedIndexBytes >= kClientMemoryLimit)
    {
        m_IndexBuffer = pool.Acquire(static_cast<int32_t>(indexBytes), kDataBufferDynamicIndices);
        m_IndexBuffer->Update(0, static_cast<int32_t>(indexBytes), m_IndexMemory.data());
    }
    m_VertexCount = vertexCount;
    m_IndexCount = indexCount;
    m_LastVertexCount = vertexCount;
    m_LastIndexCount = indexCount;
    m_LastChannelMask = m_ChannelMask;
    m_LastStride = static_cast<uint32_t>(m_Stride);
}

DataBufferGLES30* DynamicGLES3VBO::GetQuadIndexBuffer(uint32_t vertices)
{
    const uint32_t quads = std::min(vertices / 4, kMaxQuads);
    const auto bytes = static_cast<int32_t>(quads * 12);
    if (m_QuadIndexBuffer != nullptr && m_QuadIndexBuffer->GetSize() >= bytes)
        return m_QuadIndexBuffer;
    std::vector<uint16_t> indices(static_cast<size_t>(quads) * 6);
    FillQuadTriangleIndices(indices.data(), quads);
    if (m_QuadIndexBuffer != nullptr && m_QuadIndexBuffer->IsRecentlyUsed())
        ReleaseDataBufferGLES30(m_QuadIndexBuffer);
    if (m_QuadIndexBuffer == nullptr)
        m_QuadIndexBuffer = GetBufferPoolGLES30().Acquire(bytes, kDataBufferStaticIndices);
    m_QuadIndexBuffer->SetData(bytes, indices.data());
    return m_QuadIndexBuffer;
}

void DynamicGLES3VBO::DrawBlock(const ShaderChannelMap& channels)
{
    if (m_VertexCount == 0 || m_PrimitiveType > 6)
        return;
    VertexAttributeSetGLES3 set;
    BuildDynamicAttributeSetGLES3(*this, set, channels);
    GfxDevice* device =
        PrepareDrawGLES3(DeviceTopologyOfBlockType(m_PrimitiveType), (m_ChannelMask & kBlockColorChannelBit) != 0);
    if (device == nullptr)
        return;
    BindAttributeSetGLES3(set);

    const GLESDispatch& gl = GLES();
    const void* indices = nullptr;
    if (m_IndexBuffer != nullptr)
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer->GetName());
    else
        indices = m_IndexMemory.empty() ? nullptr : m_IndexMemory.data();
    const auto indexCount = static_cast<GLsizei>(m_IndexCount);
    uint32_t primitives = 0;
    switch (m_PrimitiveType)
    {
    case 1:
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(m_VertexCount));
        primitives = m_VertexCount >= 2 ? m_VertexCount - 2 : 0;
        break;
    case 2:
    {
        const uint32_t quads = std::min(m_VertexCount / 4, kMaxQuads);
        DataBufferGLES30* quadBuffer = GetQuadIndexBuffer(m_VertexCount);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadBuffer->GetName());
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, AsBlockOffset(0));
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        quadBuffer->MarkUsedByGPU();
        primitives = m_VertexCount / 2;
        break;
    }
    case 3:
        gl.DrawElements(GL_TRIANGLE_STRIP, indexCount, GL_UNSIGNED_SHORT, indices);
        primitives = m_IndexCount >= 2 ? m_IndexCount - 2 : 0;
        break;
    case 4:
        gl.DrawElements(GL_LINES, indexCount, GL_UNSIGNED_SHORT, indices);
        primitives = m_IndexCount;
        break;
    case 5:
        gl.DrawElements(GL_POINTS, indexCount, GL_UNSIGNED_SHORT, indices);
        primitives = m_IndexCount * 2;
        break;
    default:
        gl.DrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, indices);
        primitives = m_IndexCount / 3;
        break;
    }
    if (m_VertexBuffer != nullptr)
        m_VertexBuffer->MarkUsedByGPU();
    if (m_IndexBuffer != nullptr)
    {
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        m_IndexBuffer->MarkUsedByGPU();
    }
    device->GetFrameStats().AddDrawCall(primitives, m_VertexCount);
}

void DynamicGLES3VBO::RestoreBuffers()
{
    // The names died with the context: given back to the pool they would be drawn from again.
    ForgetDataBufferGLES30(m_VertexBuffer);
    ForgetDataBufferGLES30(m_IndexBuffer);
    ForgetDataBufferGLES30(m_QuadIndexBuffer);
    ResetBlock();
}

void BuildDynamicAttributeSetGLES3(const DynamicGLES3VBO& buffer, VertexAttributeSetGLES3& set,
                                   const ShaderChannelMap& channels)
{
    const DataBufferGLES30* glBuffer = buffer.GetBlockVertexBuffer();
    const GLuint name = glBuffer != nullptr ? glBuffer->GetName() : 0;
    uint64_t offset = glBuffer != nullptr ? 0 : reinterpret_cast<uintptr_t>(buffer.GetVertexMemory().data());
    VertexChannelSourceGLES3 sources[kShaderChannelCount];
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (!(buffer.GetChannelMask() & (1u << c)))
            continue;
        VertexChannelSourceGLES3& source = sources[c];
        source.present = true;
        source.buffer = name;
        source.attribute.pointer = offset;
        source.attribute.format = static_cast<uint8_t>(GetDefaultChannelFormat(c));
        source.attribute.components =
            static_cast<uint8_t>(source.attribute.format == 2 ? 4 : GetDefaultChannelDimension(c));
        source.attribute.stride = static_cast<uint16_t>(buffer.GetStride());
        offset += static_cast<uint64_t>(GetDefaultChannelByteSize(c));
    }
    FillAttributeSetGLES3(set, channels, sources);
}
