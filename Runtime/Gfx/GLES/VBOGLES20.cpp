#include "Runtime/Gfx/GLES/VBOGLES20.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/DeviceStateGLES.h"
#include "Runtime/Gfx/GLES/DynamicVBOGLES20.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GLES/VertexAttributesGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GfxDeviceStats.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kClientVertexBytesLimit = 1024;
constexpr int32_t kClientIndexCountLimit = 512;
constexpr uint8_t kColorByteFormat = 2;

const void* AsBufferOffset(uintptr_t offset)
{
    return reinterpret_cast<const void*>(offset);
}

GLenum GLTypeForChannelFormat(uint8_t format, bool& known)
{
    known = true;
    switch (format)
    {
    case 0: return GL_FLOAT;
    case 1: return GetGraphicsCaps().gles.halfFloatType;
    case 2: return GL_UNSIGNED_BYTE;
    case 3: return GL_BYTE;
    default: known = false; return 0;
    }
}
} // namespace

void RecordGLBufferStorage(GLuint name, size_t size, const void* owner)
{
    RegisterExternalAllocation(AsBufferOffset(name | 0xC0000000u), size, owner, "", __LINE__);
}

void DropGLBufferStorageRecord(GLuint name)
{
    if (name != 0)
        UnregisterExternalAllocation(AsBufferOffset(name | 0xC0000000u));
}

GLenum GLModeForTopology(GfxPrimitiveType topology)
{
    switch (topology)
    {
    case GfxPrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    case GfxPrimitiveType::Lines: return GL_LINES;
    case GfxPrimitiveType::LineStrip: return GL_LINE_STRIP;
    case GfxPrimitiveType::Points: return GL_POINTS;
    default: return GL_TRIANGLES;
    }
}

GLES2VBO::GLES2VBO() = default;

GLES2VBO::~GLES2VBO()
{
    ReleaseBuffers();
}

bool GLES2VBO::ShouldUseGLVertexBuffers() const
{
    const GraphicsCaps::GLES& gles = GetGraphicsCaps().gles;
    return !(IsDynamic() && gles.preferClientArrays && !gles.alwaysUseGPUBuffers &&
             m_VertexDataSize <= kClientVertexBytesLimit);
}

bool GLES2VBO::ShouldUseGLIndexBuffer() const
{
    return !(m_IndicesDynamic && GetGraphicsCaps().gles.preferClientArrays && m_IndexCount <= kClientIndexCountLimit);
}

void GLES2VBO::UploadVertices(const VertexBufferData& data)
{
    const uint32_t oldSize = m_VertexDataSize;
    CopyAllStreams(data);
    std::memcpy(m_Streams, data.streams, sizeof(m_Streams));
    std::memcpy(m_ChannelFormats, data.channels, sizeof(m_ChannelFormats));
    m_VertexDataSize = m_CopyUsedSize;
    UploadVertexBuffers(m_VertexDataSize > oldSize);
}

void GLES2VBO::UploadIndices(const uint16_t* indices, int count)
{
    m_IndexSource = indices;
    m_IndexCount = indices != nullptr ? std::max(count, 0) : 0;
    UploadIndexBuffer();
    m_QuadIndexSource = indices;
}

void GLES2VBO::DeleteVertexBuffers(int first, int count)
{
    for (int i = first; i < first + count; ++i)
    {
        if (m_VertexBuffers[i] == 0)
            continue;
        DropGLBufferStorageRecord(m_VertexBuffers[i]);
        GLES().DeleteBuffers(1, &m_VertexBuffers[i]);
        m_VertexBuffers[i] = 0;
    }
}

void GLES2VBO::DeleteIndexBuffer()
{
    if (m_IndexBuffer == 0)
        return;
    DropGLBufferStorageRecord(m_IndexBuffer);
    GLES().DeleteBuffers(1, &m_IndexBuffer);
    m_IndexBuffer = 0;
}

void GLES2VBO::UploadVertexBuffers(bool create)
{
    const GLESDispatch& gl = GLES();
    const bool dynamic = IsDynamic();
    int firstToGenerate = 0, countToGenerate = 0;
    if (m_VertexBuffers[0] == 0)
    {
        create = true;
        countToGenerate = dynamic ? 3 : 1;
    }
    else if (m_VertexBuffers[1] == 0 && dynamic)
    {
        create = true;
        firstToGenerate = 1;
        countToGenerate = 2;
    }
    else if (m_VertexBuffers[1] != 0 && !dynamic)
        DeleteVertexBuffers(1, 2);

    m_VertexUsage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    m_VerticesInGL = ShouldUseGLVertexBuffers();
    if (m_VerticesInGL)
    {
        if (create && countToGenerate > 0)
            gl.GenBuffers(countToGenerate, &m_VertexBuffers[firstToGenerate]);
        GfxDevice* device = GetCurrentGfxDevice();
        const bool wholeUploads = GetGraphicsCaps().gles.forceFullBufferUploads;
        for (int i = 0; i < VertexBufferCount(); ++i)
        {
            gl.BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[i]);
            if (create)
            {
                DropGLBufferStorageRecord(m_VertexBuffers[i]);
                gl.BufferData(GL_ARRAY_BUFFER, m_VertexDataSize, m_CopyData, m_VertexUsage);
                RecordGLBufferStorage(m_VertexBuffers[i], m_VertexDataSize, this);
            }
            else if (wholeUploads)
                gl.BufferData(GL_ARRAY_BUFFER, m_VertexDataSize, m_CopyData, m_VertexUsage);
            else
                gl.BufferSubData(GL_ARRAY_BUFFER, 0, m_VertexDataSize, m_CopyData);
            if (device != nullptr)
                device->GetFrameStats().AddUploadVB(m_VertexDataSize);
        }
        if (!HasStreamWithMode(VBOStreamMode::Writable) && !dynamic)
            FreeCpuCopy();
    }
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    m_CurrentVertexBuffer = 0;
}

void GLES2VBO::UploadIndexBuffer()
{
    const GLESDispatch& gl = GLES();
    m_IndexUsage = m_IndicesDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    m_IndicesInGL = ShouldUseGLIndexBuffer();
    if (m_IndicesInGL)
    {
        const int32_t size = m_IndexSource != nullptr ? m_IndexCount * 2 : 0;
        if (m_IndexBuffer == 0)
            gl.GenBuffers(1, &m_IndexBuffer);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
        DropGLBufferStorageRecord(m_IndexBuffer);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, size, m_IndexSource, m_IndexUsage);
        RecordGLBufferStorage(m_IndexBuffer, static_cast<size_t>(size), this);
        if (GfxDevice* device = GetCurrentGfxDevice())
            device->GetFrameStats().AddUploadIB(static_cast<uint32_t>(size));
        m_IndexBufferSize = size;
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    else
        DeleteIndexBuffer();
}

void GLES2VBO::DrawIndexRange(const ShaderChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                              GfxPrimitiveType topology, uint32_t, uint32_t vertexCount)
{
    const GLuint vertexBuffer = m_VerticesInGL ? m_VertexBuffers[m_CurrentVertexBuffer] : 0;
    // Never read indices the owner did not give.
    const uint32_t available =
        firstIndexByte / 2 < static_cast<uint32_t>(m_IndexCount) ? m_IndexCount - firstIndexByte / 2 : 0;
    indexCount = std::min(indexCount, available);
    if (topology != GfxPrimitiveType::Quads)
    {
        const void* indices = m_IndexBuffer != 0 ? AsBufferOffset(firstIndexByte)
                                                 : reinterpret_cast<const uint8_t*>(m_IndexSource) + firstIndexByte;
        if (m_IndexBuffer == 0 && m_IndexSource == nullptr)
            return;
        DrawIndexed(vertexBuffer, m_IndexBuffer, channels, indices, indexCount, topology, vertexCount);
        return;
    }

    if (m_QuadIndexSource == nullptr)
        return;
    const size_t quads = indexCount / 4;
    const size_t bytes = quads * 12;
    if (quads == 0)
        return;
    const uint16_t* source = m_QuadIndexSource + firstIndexByte / 2;
    if (GetGraphicsCaps().gles.preferClientArrays)
    {
        auto* expanded = static_cast<uint16_t*>(MemoryAllocate(bytes, 16, kMemDynamicGeometry, 0, "", __LINE__));
        ExpandQuadsToTriangles(expanded, bytes, source, quads);
        DrawIndexed(vertexBuffer, 0, channels, expanded, static_cast<uint32_t>(quads * 6), topology, vertexCount);
        MemoryFree(expanded, kMemDynamicGeometry);
        return;
    }
    auto* borrowed = static_cast<uint16_t*>(BorrowTransientGLMemory(GL_ELEMENT_ARRAY_BUFFER, bytes, false));
    if (borrowed == nullptr)
        return;
    ExpandQuadsToTriangles(borrowed, bytes, source, quads);
    const GLuint indexBuffer = ReturnTransientGLMemory(0, false);
    DrawIndexed(vertexBuffer, indexBuffer, channels, AsBufferOffset(0), static_cast<uint32_t>(quads * 6), topology,
                vertexCount);
}

void GLES2VBO::DrawWithIndices(const ShaderChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                               GfxPrimitiveType topology, uint32_t, uint32_t, uint32_t vertexCount)
{
    if (indices == nullptr || indexCount == 0)
        return;
    const GLuint vertexBuffer = m_VerticesInGL ? m_VertexBuffers[m_CurrentVertexBuffer] : 0;
    if (GetGraphicsCaps().gles.bufferUpdateQuirk)
    {
        DrawIndexed(vertexBuffer, 0, channels, indices, indexCount, topology, vertexCount);
        return;
    }
    const size_t bytes = static_cast<size_t>(indexCount) * 2;
    void* borrowed = BorrowTransientGLMemory(GL_ELEMENT_ARRAY_BUFFER, bytes, true);
    if (borrowed == nullptr)
        return;
    std::memcpy(borrowed, indices, bytes);
    const GLuint indexBuffer = ReturnTransientGLMemory(bytes, true);
    DrawIndexed(vertexBuffer, indexBuffer, channels, AsBufferOffset(0), indexCount, topology, vertexCount);
}

void GLES2VBO::DrawIndexed(GLuint vertexBuffer, GLuint indexBuffer, const ShaderChannelMap& channels,
                           const void* indices, uint32_t indexCount, GfxPrimitiveType topology, uint32_t vertexCount)
{
    auto* device = dynamic_cast<GfxDeviceGLES20*>(GetCurrentGfxDevice());
    if (device == nullptr || indexCount == 0)
        return;
    // Vertices in client memory whose copy is gone (mapped, or lost with the context) cannot be
    // drawn until the owner uploads them again.
    if (vertexBuffer == 0 && m_CopyData == nullptr)
        return;

    uint32_t present = 0;
    for (const StreamInfo& stream : m_Streams)
        present |= stream.channelMask;
    const uint32_t missing = channels.sourceMask & ~present;
    DeviceStateGLES& state = device->GetState();
    state.vertexColorsPresent = channels.sourceForTarget[kVertexInputColor] == 2 ? 1 : 0;

    const GLESDispatch& gl = GLES();
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);

    uint32_t offsets[kShaderChannelCount];
    int strides[kShaderChannelCount];
    GetChannelOffsets(offsets, strides);
    const void* pointers[kShaderChannelCount];
    int dimensions[kShaderChannelCount];
    GLenum types[kShaderChannelCount];
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& channel = m_ChannelFormats[c];
        if (vertexBuffer != 0)
            pointers[c] = AsBufferOffset(offsets[c]);
        else if (channel.dimension == 0)
        {
            pointers[c] = nullptr;
            strides[c] = 0;
        }
        else
            pointers[c] = m_CopyData + offsets[c];
        dimensions[c] = channel.format == kColorByteFormat && c == 2 ? 4 : channel.dimension;
        bool known = true;
        types[c] = GLTypeForChannelFormat(channel.format, known);
        if (!known && channel.dimension != 0)
            ReportLogMessage("Vertex channel has invalid type for GLES", 0, "", __LINE__, kLogModeError, 0);
    }
    BindVertexAttributesGLES2(channels, pointers, strides, dimensions, types, missing);

    SetPrimitiveTopology(state, static_cast<int>(topology));
    device->ApplyFixedFunctionOrProgram(false);
    if (!device->CanDraw())
        return;
    const uint64_t start = GetGfxTicks();
    gl.DrawElements(GLModeForTopology(topology), static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
    const uint64_t ticks = GetGfxTicks() - start;
    const uint32_t primitives = topology == GfxPrimitiveType::Quads ? indexCount / 3 : GetPrimitiveCount(indexCount, topology);
    device->GetFrameStats().AddDrawCallTicks(primitives, vertexCount, ticks);
}

void GLES2VBO::RestoreBuffers()
{
    ForgetBuffers();
    if (m_VertexDataSize >= 1)
        UploadVertexBuffers(true);
    if (m_IndexBufferSize >= 1)
        UploadIndexBuffer();
}

bool GLES2VBO::MapStream(VertexStreamData& outData, int stream)
{
    if (stream < 0 || stream >= kMaxVertexStreams)
        return false;
    m_CurrentVertexBuffer = IsDynamic() ? (m_CurrentVertexBuffer + 1) % 3 : 0;
    const StreamInfo& layout = m_CopyStreams[stream];
    const uint32_t streamBytes = layout.stride * m_CopyVertexCount;
    const bool whole = layout.offset == 0 && streamBytes == m_VertexDataSize;
    const GraphicsCaps::GLES& gles = GetGraphicsCaps().gles;
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    const bool rangeMapping = gles.hasMapBufferRange && entries.MapBufferRange != nullptr;
    const bool bufferMapping = gles.hasMapBuffer && entries.MapBuffer != nullptr;
    if (!m_VerticesInGL || !(rangeMapping || (whole && bufferMapping)))
        return BufferedVBO::MapStream(outData, stream);

    GLES().BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentVertexBuffer]);
    uint8_t* start = nullptr;
    bool usedBufferMapping = false;
    if (rangeMapping)
        start = static_cast<uint8_t*>(
            entries.MapBufferRange(GL_ARRAY_BUFFER, layout.offset, streamBytes, whole ? 0x0A : 0x06));
    else
    {
        auto* base = static_cast<uint8_t*>(entries.MapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES));
        start = base != nullptr ? base + layout.offset : nullptr;
        usedBufferMapping = true;
    }
    if (start == nullptr)
        return false;
    outData.buffer = start;
    outData.channelMask = layout.channelMask;
    outData.stride = layout.stride;
    outData.vertexCount = m_CopyVertexCount;
    // The GPU data no longer matches the copy.
    FreeCpuCopy();
    m_StreamMapped[stream] = 1;
    m_MappedWholeBuffer = usedBufferMapping && whole;
    return true;
}

void GLES2VBO::UnmapStream(int stream)
{
    if (stream < 0 || stream >= kMaxVertexStreams)
        return;
    m_StreamMapped[stream] = 0;
    if (!m_VerticesInGL)
        return;
    const GLESDispatch& gl = GLES();
    const GraphicsCaps::GLES& gles = GetGraphicsCaps().gles;
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    gl.BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentVertexBuffer]);
    if ((gles.hasMapBufferRange || (gles.hasMapBuffer && m_MappedWholeBuffer)) && entries.UnmapBuffer != nullptr)
        entries.UnmapBuffer(GL_ARRAY_BUFFER);
    else if (m_CopyData != nullptr)
    {
        if (gles.forceFullBufferUploads)
            gl.BufferData(GL_ARRAY_BUFFER, m_VertexDataSize, m_CopyData, m_VertexUsage);
        else
            gl.BufferSubData(GL_ARRAY_BUFFER, 0, m_VertexDataSize, m_CopyData);
    }
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    m_MappedWholeBuffer = false;
}

bool GLES2VBO::IsVertexStorageLost() const
{
    return m_VertexBuffers[m_CurrentVertexBuffer] == 0 && m_VerticesInGL;
}

bool GLES2VBO::IsIndexStorageLost() const
{
    return m_IndexBuffer == 0 && m_IndicesInGL;
}

void GLES2VBO::ForgetBuffers()
{
    // The names died with the context: only the memory records go, no GL call is made.
    for (GLuint& name : m_VertexBuffers)
    {
        DropGLBufferStorageRecord(name);
        name = 0;
    }
    DropGLBufferStorageRecord(m_IndexBuffer);
    m_IndexBuffer = 0;
    if (!m_VerticesInGL)
    {
        FreeCpuCopy();
        m_VerticesInGL = true;
    }
    m_IndicesInGL = true;
}

void GLES2VBO::ReleaseBuffers()
{
    const bool hadBuffers = m_VertexBuffers[0] != 0 || m_VertexBuffers[1] != 0 || m_IndexBuffer != 0;
    DeleteVertexBuffers(0, 3);
    DeleteIndexBuffer();
    if (!hadBuffers)
        return;
    const GLESDispatch& gl = GLES();
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}
