#include "Runtime/Gfx/GLES/GLES3VBO.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/BufferPoolGLES30.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/VBOGLES20.h"
#include "Runtime/Gfx/GLES/VertexAttributesGLES20.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GfxDeviceStats.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint8_t kStreamColorBytesFormat = 2;
constexpr int kStreamColorChannel = static_cast<int>(ShaderChannel::Color);

void FreeStreamCopy(uint8_t*& copy)
{
    if (copy != nullptr)
        MemoryFree(copy, kMemVertexData);
    copy = nullptr;
}

bool StreamRangeMappingOn()
{
    return GetGraphicsCaps().gles.hasBufferRangeMapping;
}
} // namespace

GLES3VBO::~GLES3VBO()
{
    ReleaseBuffers();
}

uint32_t GLES3VBO::StreamBindingOf(int stream) const
{
    return m_StreamModes[stream] == static_cast<uint8_t>(VBOStreamMode::Dynamic) ? kDataBufferDynamicVertices
                                                                                 : kDataBufferStaticVertices;
}

void GLES3VBO::ReleaseStreamBuffers(Stream& stream)
{
    for (DataBufferGLES30*& buffer : stream.buffers)
        ReleaseDataBufferGLES30(buffer);
}

void GLES3VBO::UploadVertices(const VertexBufferData& data)
{
    BufferPoolGLES30& pool = GetBufferPoolGLES30();
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        Stream& stream = m_Streams3[s];
        ReleaseStreamBuffers(stream);
        FreeStreamCopy(stream.copy);
        const StreamInfo& source = data.streams[s];
        stream.channelMask = source.channelMask;
        stream.stride = source.stride;
        m_Streams[s] = source;
        const size_t bytes = static_cast<size_t>(source.stride) * data.vertexCount;
        if (source.channelMask == 0 || bytes == 0)
            continue;
        // Never read past the caller's data, whatever its stream table claims: such a stream
        // gets storage and a zeroed copy.
        const bool hasData = data.buffer != nullptr && source.offset <= data.bufferSize &&
                             bytes <= data.bufferSize - source.offset;
        const uint8_t* streamData = hasData ? data.buffer + source.offset : nullptr;
        DataBufferGLES30* buffer = pool.Acquire(static_cast<int32_t>(bytes), StreamBindingOf(s));
        stream.buffers[stream.current] = buffer;
        buffer->SetData(static_cast<int32_t>(bytes), streamData);
        stream.copy = static_cast<uint8_t*>(MemoryAllocate(bytes, 16, kMemVertexData, 0, "", __LINE__));
        if (streamData != nullptr)
            std::memcpy(stream.copy, streamData, bytes);
        else
            std::memset(stream.copy, 0, bytes);
    }
    std::memcpy(m_ChannelFormats, data.channels, sizeof(m_ChannelFormats));
    m_VertexCount = data.vertexCount;
}

void GLES3VBO::UploadIndices(const uint16_t* indices, int count)
{
    if (indices == nullptr || count < 0)
        count = 0;
    const int32_t bytes = count * 2;
    const uint32_t binding = m_IndicesDynamic ? kDataBufferDynamicIndices : kDataBufferStaticIndices;
    if (m_IndexBuffer != nullptr && m_IndexBuffer->IsRecentlyUsed())
        ReleaseDataBufferGLES30(m_IndexBuffer);
    if (m_IndexBuffer == nullptr)
        m_IndexBuffer = GetBufferPoolGLES30().Acquire(bytes, binding);
    m_IndexBuffer->SetData(bytes, count > 0 ? indices : nullptr);
    m_IndexCopy.assign(indices, indices + count);
}

void GLES3VBO::DrawIndexRange(const ShaderChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                              GfxPrimitiveType topology, uint32_t, uint32_t vertexCount)
{
    if (m_IndexBuffer == nullptr)
        return;
    // Never read indices the owner did not give.
    const uint32_t firstIndex = firstIndexByte / 2;
    const uint32_t available = firstIndex < m_IndexCopy.size() ? static_cast<uint32_t>(m_IndexCopy.size()) - firstIndex : 0;
    indexCount = std::min(indexCount, available);
    if (topology != GfxPrimitiveType::Quads)
    {
        DrawIndexedGLES3(*this, *m_IndexBuffer, channels, topology, indexCount, firstIndexByte, vertexCount);
        return;
    }
    const uint32_t quads = indexCount / 4;
    if (quads == 0)
        return;
    std::vector<uint16_t>& triangles = m_ExpandedQuads;
    triangles.resize(static_cast<size_t>(quads) * 6);
    ExpandQuadsToTriangles(triangles.data(), triangles.size() * 2, m_IndexCopy.data() + firstIndex, quads);
    DataBufferGLES30* expanded = GetBufferPoolGLES30().Acquire(static_cast<int32_t>(quads * 12), kDataBufferDynamicIndices);
    expanded->SetData(static_cast<int32_t>(quads * 12), triangles.data());
    DrawIndexedGLES3(*this, *expanded, channels, GfxPrimitiveType::Triangles, quads * 6, 0, vertexCount);
    expanded->Release();
}

void GLES3VBO::DrawWithIndices(const ShaderChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                               GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexEnd, uint32_t)
{
    if (indices == nullptr || indexCount == 0)
        return;
    const auto bytes = static_cast<int32_t>(indexCount * 2);
    DataBufferGLES30* buffer = GetBufferPoolGLES30().Acquire(bytes, kDataBufferDynamicIndices);
    buffer->SetData(bytes, indices);
    DrawIndexedGLES3(*this, *buffer, channels, topology, indexCount, 0,
                     vertexEnd > firstVertex ? vertexEnd - firstVertex : 0);
    buffer->Release();
}

void GLES3VBO::RestoreBuffers()
{
    if (m_IndexBuffer != nullptr)
    {
        const uint32_t binding = m_IndexBuffer->GetBinding();
        ForgetDataBufferGLES30(m_IndexBuffer);
        const auto bytes = static_cast<int32_t>(m_IndexCopy.size() * 2);
        m_IndexBuffer = GetBufferPoolGLES30().Acquire(bytes, binding);
        m_IndexBuffer->SetData(bytes, m_IndexCopy.empty() ? nullptr : m_IndexCopy.data());
    }
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        Stream& stream = m_Streams3[s];
        for (DataBufferGLES30*& buffer : stream.buffers)
            ForgetDataBufferGLES30(buffer);
        stream.current = 0;
        const uint32_t bytes = StreamBytes(s);
        if (bytes == 0 || stream.copy == nullptr)
            continue;
        stream.buffers[0] = GetBufferPoolGLES30().Acquire(static_cast<int32_t>(bytes), StreamBindingOf(s));
        stream.buffers[0]->SetData(static_cast<int32_t>(bytes), stream.copy);
    }
}

bool GLES3VBO::MapStream(VertexStreamData& outData, int stream)
{
    if (stream < 0 || stream >= kMaxVertexStreams)
        return false;
    Stream& s = m_Streams3[stream];
    const uint32_t bytes = StreamBytes(stream);
    if (s.buffers[s.current] == nullptr || bytes == 0)
        return false;
    if (s.buffers[s.current]->IsRecentlyUsed())
    {
        s.current = (s.current + 1) % kBuffersPerStream;
        if (s.buffers[s.current] == nullptr)
            s.buffers[s.current] = GetBufferPoolGLES30().Acquire(static_cast<int32_t>(bytes), StreamBindingOf(stream));
    }
    void* pointer = nullptr;
    if (StreamRangeMappingOn())
        pointer = s.buffers[s.current]->Map(0, static_cast<int32_t>(bytes), kMapWriteInvalidateUnsynchronized);
    else
        pointer = s.copy;
    if (pointer == nullptr)
        return false;
    outData.buffer = static_cast<uint8_t*>(pointer);
    outData.channelMask = s.channelMask;
    outData.stride = s.stride;
    outData.vertexCount = m_VertexCount;
    m_StreamMapped[stream] = 1;
    return true;
}

void GLES3VBO::UnmapStream(int stream)
{
    if (stream < 0 || stream >= kMaxVertexStreams || !m_StreamMapped[stream])
        return;
    m_StreamMapped[stream] = 0;
    Stream& s = m_Streams3[stream];
    DataBufferGLES30* buffer = s.buffers[s.current];
    if (buffer == nullptr)
        return;
    if (StreamRangeMappingOn())
        buffer->Unmap();
    else if (s.copy != nullptr)
        buffer->SetData(static_cast<int32_t>(StreamBytes(stream)), s.copy);
}

int GLES3VBO::GetMemoryFootprint() const
{
    int total = m_IndexBuffer != nullptr ? m_IndexBuffer->GetSize() : 0;
    for (const Stream& stream : m_Streams3)
        for (const DataBufferGLES30* buffer : stream.buffers)
            if (buffer != nullptr)
                total += buffer->GetSize();
    return total;
}

void GLES3VBO::ReleaseBuffers()
{
    ReleaseDataBufferGLES30(m_IndexBuffer);
    for (Stream& stream : m_Streams3)
    {
        ReleaseStreamBuffers(stream);
        FreeStreamCopy(stream.copy);
    }
}

GLuint GLES3VBO::GetFeedbackTargetBuffer()
{
    Stream& stream = m_Streams3[0];
    const auto bytes = static_cast<int32_t>(StreamBytes(0));
    BufferPoolGLES30& pool = GetBufferPoolGLES30();
    const auto feedbackBuffer = [&]() {
        DataBufferGLES30* buffer = pool.Acquire(bytes, kDataBufferFeedbackOutput);
        buffer->EnsureStorage(bytes);
        return buffer;
    };
    DataBufferGLES30*& current = stream.buffers[stream.current];
    if (current == nullptr || current->GetBinding() != kDataBufferFeedbackOutput)
    {
        ReleaseDataBufferGLES30(current);
        current = feedbackBuffer();
    }
    if (current->IsRecentlyUsed())
    {
        stream.current = (stream.current + 1) % kBuffersPerStream;
        DataBufferGLES30*& next = stream.buffers[stream.current];
        if (next != nullptr && next->GetBinding() != kDataBufferFeedbackOutput)
            ReleaseDataBufferGLES30(next);
        if (next == nullptr)
            next = feedbackBuffer();
    }
    return stream.buffers[stream.current]->GetName();
}

void BuildAttributeSetGLES3(const GLES3VBO& buffer, VertexAttributeSetGLES3& set, const ShaderChannelMap& channels)
{
    uint32_t present = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        present |= buffer.GetStream(s).channelMask;
    VertexChannelSourceGLES3 sources[kShaderChannelCount];
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& channel = buffer.GetChannel(c);
        if (!(present & (1u << c)) || channel.stream >= kMaxVertexStreams)
            continue;
        const GLES3VBO::Stream& stream = buffer.GetStream(channel.stream);
        const DataBufferGLES30* glBuffer = stream.buffers[stream.current];
        // A stream without a GL buffer has nothing to draw from (an offset is no address).
        if (glBuffer == nullptr || glBuffer->GetName() == 0)
            continue;
        VertexChannelSourceGLES3& source = sources[c];
        source.present = true;
        source.buffer = glBuffer->GetName();
        source.attribute.pointer = channel.offset;
        source.attribute.format = channel.format;
        source.attribute.components = channel.format == kStreamColorBytesFormat ? 4 : channel.dimension;
        source.attribute.stride = static_cast<uint16_t>(stream.stride);
    }
    FillAttributeSetGLES3(set, channels, sources);
}

void MarkStreamsUsedByGPU(GLES3VBO& buffer)
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const GLES3VBO::Stream& stream = buffer.GetStream(s);
        if (DataBufferGLES30* current = stream.buffers[stream.current])
            current->MarkUsedByGPU();
    }
}

void DrawIndexedGLES3(GLES3VBO& buffer, DataBufferGLES30& indexBuffer, const ShaderChannelMap& channels,
                      GfxPrimitiveType topology, uint32_t indexCount, uint32_t firstIndexByte, uint32_t vertexCount)
{
    if (indexCount == 0)
        return;
    const bool colors = channels.sourceForTarget[kVertexInputColor] == kStreamColorChannel;
    GfxDevice* device = PrepareDrawGLES3(static_cast<int>(topology), colors);
    if (device == nullptr)
        return;
    VertexAttributeSetGLES3 set;
    BuildAttributeSetGLES3(buffer, set, channels);
    BindAttributeSetGLES3(set);

    const GLESDispatch& gl = GLES();
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.GetName());
    const uint64_t start = GetGfxTicks();
    gl.DrawElements(GLModeForTopology(topology), static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT,
                    reinterpret_cast<const void*>(static_cast<uintptr_t>(firstIndexByte)));
    const uint64_t ticks = GetGfxTicks() - start;
    device->GetFrameStats().AddDrawCallTicks(GetPrimitiveCount(indexCount, topology), vertexCount, ticks);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    MarkStreamsUsedByGPU(buffer);
    indexBuffer.MarkUsedByGPU();
}
