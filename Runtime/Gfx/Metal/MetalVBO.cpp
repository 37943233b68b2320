#include "Runtime/Gfx/Metal/MetalVBO.h"

#include "Kits/Metal/MetalBuffer.h"
#include "Kits/Metal/MetalCommandEncoders.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Gfx/Metal/GfxDeviceMetal.h"
#include "Runtime/Gfx/Metal/MetalBufferFunctions.h"
#include "Runtime/Gfx/Metal/MetalDrawFunctions.h"
#include "Runtime/Gfx/Metal/RenderPassMetal.h"
#include "Runtime/Gfx/Metal/VertexDescriptorCacheMetal.h"

#include <algorithm>
#include <cstring>

MetalVBO::~MetalVBO()
{
    for (MTLBuffer*& buffer : m_StreamBuffers)
        MetalRelease(buffer);
    MetalRelease(m_IndexBuffer);
}

bool MetalVBO::MayBeInFlight() const
{
    return m_Drawn && m_LastDrawFrame > m_Device.GetCompletedFrame();
}

void MetalVBO::UploadVertices(const VertexBufferData& data)
{
    // Rewriting a buffer a frame on the GPU still reads would change what that frame draws.
    const bool forceNew = MayBeInFlight();
    std::copy(std::begin(data.streams), std::end(data.streams), std::begin(m_Streams));
    m_PackedStrides = 0;
    MTLDevice* device = m_Device.GetMetalDevice();
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        const StreamInfo& info = data.streams[stream];
        const uint64_t size = uint64_t(data.vertexCount) * info.stride;
        // A stream that would read past the data it was given is treated as empty.
        const bool inside = data.buffer != nullptr && uint64_t(info.offset) + size <= data.bufferSize;
        if (size == 0 || !inside || device == nullptr)
        {
            MetalRelease(m_StreamBuffers[stream]);
            m_StreamBuffers[stream] = nullptr;
            continue;
        }
        uint64_t length = 0;
        UpdateMetalBuffer(*device, m_StreamBuffers[stream], forceNew, data.buffer + info.offset, size, length);
        if (m_StreamBuffers[stream] != nullptr)
            m_StreamBuffers[stream]->setLabel("MeshVertices");
        if (m_StreamBuffers[stream] != nullptr)
            m_PackedStrides |= uint32_t(info.stride) << (8 * stream);
    }
    std::copy(std::begin(data.channels), std::end(data.channels), std::begin(m_Channels));
    m_VertexCount = data.vertexCount;
}

void MetalVBO::UploadIndices(const uint16_t* indices, int count)
{
    MTLDevice* device = m_Device.GetMetalDevice();
    if (indices == nullptr || count <= 0 || device == nullptr)
    {
        MetalRelease(m_IndexBuffer);
        m_IndexBuffer = nullptr;
        return;
    }
    uint64_t length = 0;
    UpdateMetalBuffer(*device, m_IndexBuffer, MayBeInFlight(), indices, uint64_t(count) * 2, length);
    if (m_IndexBuffer != nullptr)
        m_IndexBuffer->setLabel("MeshIndices");
    m_IndexBytes = length;
}

bool MetalVBO::BindForDraw(const ShaderChannelMap& channels)
{
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        if (m_StreamBuffers[stream] != nullptr)
            m_Device.SetVertexBuffer(m_StreamBuffers[stream], 0, stream);
    const VertexDescriptorEntryMetal* layout = m_Device.GetVertexDescriptor(channels, m_Channels, m_PackedStrides);
    if (layout != nullptr && layout->needsDefaultAttribute)
        m_Device.BindDefaultAttributeBuffer();
    if (!m_Device.PrepareDraw(layout, channels))
        return false;
    m_LastDrawFrame = m_Device.GetFrameNumber();
    m_Drawn = true;
    return true;
}

uint32_t MetalVBO::DrawFromRing(const uint16_t* indices, uint32_t indexCount, GfxPrimitiveType topology,
                                uint32_t& outDrawCalls)
{
    MTLRenderCommandEncoder* encoder = MetalCurrentRenderEncoder();
    MTLDevice* device = m_Device.GetMetalDevice();
    QuadIndexRingMetal& ring = m_Device.GetQuadIndexRing();
    const bool quads = topology == GfxPrimitiveType::Quads;
    uint32_t primitives = 0;
    outDrawCalls = 0;
    if (encoder == nullptr || device == nullptr)
        return 0;
    // Quads become six indices each, so a part holds whole quads.
    uint32_t remaining = quads ? indexCount / 4 : indexCount;
    while (remaining > 0)
    {
        const uint32_t part = std::min(remaining, quads ? kMaxRingQuads : kMaxRingIndices);
        const uint32_t partIndices = quads ? part * 6 : part;
        uint32_t granted = 0;
        uint8_t* destination = ring.Reserve(*device, partIndices, granted);
        if (destination == nullptr)
            break;
        if (quads)
            ExpandQuadsToTriangles(reinterpret_cast<uint16_t*>(destination), granted, indices, part);
        else
            std::memcpy(destination, indices, size_t(partIndices) * 2);
        encoder->drawIndexedPrimitives(MetalPrimitiveType(topology), partIndices, MTLIndexType::UInt16,
                                       ring.GetBuffer(), ring.GetOffset());
        ring.Advance(granted);
        primitives += MetalPrimitiveCount(topology, quads ? part * 4 : part);
        ++outDrawCalls;
        indices += quads ? part * 4 : part;
        remaining -= part;
    }
    return primitives;
}

void MetalVBO::DrawIndexRange(const ShaderChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                              GfxPrimitiveType topology, uint32_t, uint32_t vertexCount)
{
    if (m_IndexBytes == 0)
        return;
    if (m_StreamBuffers[0] == nullptr || m_IndexBuffer == nullptr)
    {
        ConsolePrintf("metal: VB or IB is null\n");
        return;
    }
    // The range is the caller's; indices past the buffer are not read.
    if (firstIndexByte >= m_IndexBytes)
        return;
    indexCount = static_cast<uint32_t>(std::min<uint64_t>(indexCount, (m_IndexBytes - firstIndexByte) / 2));
    if (!BindForDraw(channels))
        return;
    GfxDeviceStats& stats = m_Device.GetFrameStats();
    if (topology == GfxPrimitiveType::Quads)
    {
        const auto* quads = reinterpret_cast<const uint16_t*>(MetalBufferPointer(*m_IndexBuffer, firstIndexByte));
        uint32_t drawCalls = 0;
        const uint32_t primitives = DrawFromRing(quads, indexCount, topology, drawCalls);
        for (uint32_t call = 0; call < drawCalls; ++call)
            stats.AddDrawCall(call == 0 ? primitives : 0, call == 0 ? vertexCount : 0);
        return;
    }
    MTLRenderCommandEncoder* encoder = MetalCurrentRenderEncoder();
    if (encoder == nullptr)
        return;
    encoder->drawIndexedPrimitives(MetalPrimitiveType(topology), indexCount, MTLIndexType::UInt16, m_IndexBuffer,
                                   firstIndexByte);
    stats.AddDrawCall(MetalPrimitiveCount(topology, indexCount), vertexCount);
}

void MetalVBO::DrawWithIndices(const ShaderChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                               GfxPrimitiveType topology, uint32_t, uint32_t, uint32_t vertexCount)
{
    if (m_StreamBuffers[0] == nullptr)
    {
        ConsolePrintf("metal: VB is null\n");
        return;
    }
    if (indices == nullptr || indexCount == 0 || !BindForDraw(channels))
        return;
    uint32_t drawCalls = 0;
    const uint32_t primitives = DrawFromRing(indices, indexCount, topology, drawCalls);
    for (uint32_t call = 0; call < drawCalls; ++call)
        m_Device.GetFrameStats().AddDrawCall(call == 0 ? primitives : 0, call == 0 ? vertexCount : 0);
}

bool MetalVBO::MapStream(VertexStreamData& outData, int stream)
{
    if (stream < 0 || stream >= kMaxVertexStreams || m_StreamBuffers[stream] == nullptr)
    {
        ConsolePrintf("metal: attempt to map null vertex buffer\n");
        return false;
    }
    // The caller writes the stream in place (CPU skinning each frame): a buffer a frame on the GPU
    // may still read is replaced by a copy first, as an upload would replace it.
    if (MayBeInFlight())
    {
        MTLDevice* device = m_Device.GetMetalDevice();
        MTLBuffer* current = m_StreamBuffers[stream];
        MTLBuffer* copy = device != nullptr ? CreateMetalBuffer(*device, current->contents(), current->length()) : nullptr;
        if (copy != nullptr)
        {
            copy->setLabel("MeshVertices");
            MetalRelease(current);
            m_StreamBuffers[stream] = copy;
        }
    }
    outData.buffer = MetalBufferPointer(*m_StreamBuffers[stream], 0);
    outData.channelMask = m_Streams[stream].channelMask;
    outData.stride = m_Streams[stream].stride;
    outData.vertexCount = m_VertexCount;
    return true;
}

int MetalVBO::GetMemoryFootprint() const
{
    uint64_t strides = 0;
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        strides += (m_PackedStrides >> (8 * stream)) & 0xFF;
    return static_cast<int>(m_IndexBytes + uint64_t(m_VertexCount) * strides);
}
