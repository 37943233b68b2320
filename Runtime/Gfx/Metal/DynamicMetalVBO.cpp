#include "Runtime/Gfx/Metal/DynamicMetalVBO.h"

#include "Kits/Metal/MetalBuffer.h"
#include "Kits/Metal/MetalCommandEncoders.h"
#include "Runtime/Gfx/Metal/GfxDeviceMetal.h"
#include "Runtime/Gfx/Metal/MetalBufferFunctions.h"
#include "Runtime/Gfx/Metal/MetalDrawFunctions.h"
#include "Runtime/Gfx/Metal/RenderPassMetal.h"
#include "Runtime/Gfx/Metal/VertexDescriptorCacheMetal.h"
#include "Runtime/Gfx/VertexData.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// A segment or buffer larger than this is refused: its byte offsets would not fit 32 bits.
constexpr uint64_t kLargestDynamicBuffer = 0x40000000;

uint32_t AlignDynamicOffset(uint32_t offset)
{
    return (offset + DynamicMetalVBO::kSegmentAlignment - 1) & ~(DynamicMetalVBO::kSegmentAlignment - 1);
}
} // namespace

DynamicMetalVBO::DynamicMetalVBO(GfxDeviceMetal& device, uint32_t vertexCapacity, uint32_t indexCapacity)
    : m_Device(device), m_VertexCapacity(vertexCapacity), m_IndexCapacity(indexCapacity)
{
    if (MTLDevice* metal = m_Device.GetMetalDevice())
    {
        m_VertexBuffer = CreateMetalBuffer(*metal, nullptr, m_VertexCapacity);
        m_IndexBuffer = CreateMetalBuffer(*metal, nullptr, m_IndexCapacity);
        for (MTLBuffer* buffer : {m_VertexBuffer, m_IndexBuffer})
            if (buffer != nullptr)
                buffer->setLabel(buffer == m_VertexBuffer ? "DynamicVertices" : "DynamicIndices");
    }
}

DynamicMetalVBO::~DynamicMetalVBO()
{
    MetalRelease(m_VertexBuffer);
    MetalRelease(m_IndexBuffer);
    MetalRelease(m_QuadIndexBuffer);
}

uint8_t* DynamicMetalVBO::Reserve(MTLBuffer*& buffer, uint32_t& capacity, uint32_t& offset, uint64_t need)
{
    if (need > kLargestDynamicBuffer)
        return nullptr;
    if (buffer == nullptr || uint64_t(offset) + need > capacity)
    {
        MTLDevice* metal = m_Device.GetMetalDevice();
        if (metal == nullptr)
            return nullptr;
        if (need > capacity)
            capacity = static_cast<uint32_t>(need * 2);
        // Draws already encoded keep the old buffer alive through their command buffer.
        const std::string label = buffer != nullptr ? buffer->label() : std::string();
        MetalRelease(buffer);
        buffer = CreateMetalBuffer(*metal, nullptr, capacity);
        offset = 0;
        if (buffer == nullptr)
            return nullptr;
        buffer->setLabel(label);
    }
    return MetalBufferPointer(*buffer, offset);
}

bool DynamicMetalVBO::AcquireBlock(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int blockType,
                                   void** outVertices, void** outIndices)
{
    if (m_BlockOpen)
        return false;
    m_LastChannelMask = channelMask;
    m_RenderMode = blockType;
    m_LastStride = static_cast<uint32_t>(GetDefaultVertexStride(channelMask));
    m_VertexWriteOffset = AlignDynamicOffset(m_VertexWriteOffset);
    const uint64_t vertexNeed = uint64_t(m_LastStride) * (maxVertices != 0 ? maxVertices : kMinSegmentVertices);
    uint8_t* vertices = Reserve(m_VertexBuffer, m_VertexCapacity, m_VertexWriteOffset, vertexNeed);
    uint8_t* indices = nullptr;
    const bool indexed = maxIndices != 0 && blockType != 1 && blockType != 2;
    if (indexed)
        indices = Reserve(m_IndexBuffer, m_IndexCapacity, m_IndexWriteOffset, uint64_t(maxIndices) * 2);
    if (vertices == nullptr || (indexed && indices == nullptr))
    {
        m_LastChannelMask = 0;
        return false;
    }
    m_BlockOpen = true;
    m_SegmentVertexOffset = m_VertexWriteOffset;
    m_SegmentIndexOffset = m_IndexWriteOffset;
    *outVertices = vertices;
    if (outIndices != nullptr)
        *outIndices = indices;
    return true;
}

void DynamicMetalVBO::ReleaseBlock(uint32_t vertexCount, uint32_t indexCount)
{
    m_BlockOpen = false;
    m_LastVertexCount = vertexCount;
    m_LastIndexCount = indexCount;
    const bool vertexOnlyMode = m_RenderMode == 1 || m_RenderMode == 2;
    if (vertexCount != 0 && (vertexOnlyMode || indexCount != 0))
    {
        m_VertexWriteOffset += vertexCount * m_LastStride;
        m_IndexWriteOffset += indexCount * 2;
    }
    else
        m_LastChannelMask = 0;
}

MTLBuffer* DynamicMetalVBO::QuadIndexBuffer()
{
    if (m_QuadIndexBuffer != nullptr)
        return m_QuadIndexBuffer;
    MTLDevice* metal = m_Device.GetMetalDevice();
    if (metal == nullptr)
        return nullptr;
    std::vector<uint16_t> indices;
    indices.reserve(kQuadIndexBufferQuads * 6);
    for (uint32_t quad = 0; quad < kQuadIndexBufferQuads; ++quad)
    {
        const auto a = static_cast<uint16_t>(quad * 4);
        for (uint16_t index : {uint16_t(a + 1), uint16_t(a + 2), a, uint16_t(a + 2), uint16_t(a + 3), a})
            indices.push_back(index);
    }
    m_QuadIndexBuffer = CreateMetalBuffer(*metal, indices.data(), indices.size() * sizeof(uint16_t));
    if (m_QuadIndexBuffer != nullptr)
        m_QuadIndexBuffer->setLabel("QuadIndices");
    return m_QuadIndexBuffer;
}

void DynamicMetalVBO::DrawBlock(const ShaderChannelMap& channels)
{
    if (m_LastChannelMask == 0 || m_VertexBuffer == nullptr)
        return;
    m_Device.SetVertexBuffer(m_VertexBuffer, m_SegmentVertexOffset, 0);
    const VertexDescriptorEntryMetal* layout = m_Device.GetVertexDescriptorForDefaultLayout(channels, m_LastChannelMask);
    if (layout != nullptr && layout->needsDefaultAttribute)
        m_Device.BindDefaultAttributeBuffer();
    if (!m_Device.PrepareDraw(layout, channels))
        return;
    MTLRenderCommandEncoder* encoder = MetalCurrentRenderEncoder();
    if (encoder == nullptr)
        return;
    uint32_t primitives = 0;
    const auto drawIndexed = [&](MTLPrimitiveType primitive) {
        encoder->drawIndexedPrimitives(primitive, m_LastIndexCount, MTLIndexType::UInt16, m_IndexBuffer,
                                       m_SegmentIndexOffset);
    };
    switch (m_RenderMode)
    {
    case 0:
    case 6:
        drawIndexed(MTLPrimitiveType::Triangle);
        primitives = m_LastIndexCount / 3;
        break;
    case 1:
        encoder->drawPrimitives(MTLPrimitiveType::TriangleStrip, 0, m_LastVertexCount);
        primitives = m_LastVertexCount >= 2 ? m_LastVertexCount - 2 : 0;
        break;
    case 2:
    {
        MTLBuffer* quadIndices = QuadIndexBuffer();
        if (quadIndices == nullptr)
            return;
        encoder->drawIndexedPrimitives(MTLPrimitiveType::Triangle, m_LastVertexCount / 4 * 6, MTLIndexType::UInt16,
                                       quadIndices, 0);
        primitives = m_LastVertexCount / 2;
        break;
    }
    case 3:
        drawIndexed(MTLPrimitiveType::TriangleStrip);
        primitives = m_LastIndexCount >= 2 ? m_LastIndexCount - 2 : 0;
        break;
    case 4:
        drawIndexed(MTLPrimitiveType::Line);
        primitives = m_LastIndexCount / 2;
        break;
    case 5:
        drawIndexed(MTLPrimitiveType::Point);
        primitives = m_LastIndexCount;
        break;
    default:
        drawIndexed(MTLPrimitiveType::Triangle);
        break;
    }
    m_Device.GetFrameStats().AddDrawCall(primitives, m_LastVertexCount);
}

void DynamicMetalVBO::DrawImmediateVertices(GfxPrimitiveType topology, int texCoordCount, uint32_t channelMask,
                                            const ShaderChannelMap& channels, uint32_t vertexCount,
                                            const void* vertices)
{
    if (vertexCount == 0 || vertices == nullptr)
        return;
    m_VertexWriteOffset = AlignDynamicOffset(m_VertexWriteOffset);
    const uint64_t bytes = uint64_t(kImmediateStride) * vertexCount;
    uint8_t* destination = Reserve(m_VertexBuffer, m_VertexCapacity, m_VertexWriteOffset, bytes);
    if (destination == nullptr)
        return;
    std::memcpy(destination, vertices, bytes);
    const uint32_t segmentOffset = m_VertexWriteOffset;
    m_VertexWriteOffset += static_cast<uint32_t>(bytes);
    m_Device.SetVertexBuffer(m_VertexBuffer, segmentOffset, 0);
    const VertexDescriptorEntryMetal* layout =
        m_Device.GetImmediateVertexDescriptor(texCoordCount, channelMask, m_Device.IsShaderActive(1) ? &channels : nullptr);
    if (layout != nullptr && layout->needsDefaultAttribute)
        m_Device.BindDefaultAttributeBuffer();
    if (!m_Device.PrepareDraw(layout, channels))
        return;
    MTLRenderCommandEncoder* encoder = MetalCurrentRenderEncoder();
    if (encoder == nullptr)
        return;
    uint32_t primitives = 0;
    switch (topology)
    {
    case GfxPrimitiveType::Triangles:
    case GfxPrimitiveType::TriangleStrip:
    case GfxPrimitiveType::Lines:
        encoder->drawPrimitives(MetalPrimitiveType(topology), 0, vertexCount);
        primitives = MetalPrimitiveCount(topology, vertexCount);
        break;
    case GfxPrimitiveType::Quads:
        if (MTLBuffer* quadIndices = QuadIndexBuffer())
        {
            // The quad index buffer covers a fixed number of quads; more are not drawn.
            const uint32_t quads = std::min<uint32_t>(vertexCount / 4, kQuadIndexBufferQuads);
            encoder->drawIndexedPrimitives(MTLPrimitiveType::Triangle, quads * 6, MTLIndexType::UInt16, quadIndices,
                                           0);
            primitives = quads * 2;
        }
        break;
    default:
        break;
    }
    m_Device.GetFrameStats().AddDrawCall(primitives, vertexCount);
}
