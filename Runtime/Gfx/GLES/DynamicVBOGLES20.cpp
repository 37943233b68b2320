#include "Runtime/Gfx/GLES/DynamicVBOGLES20.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/DeviceStateGLES.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GLES/VBOGLES20.h"
#include "Runtime/Gfx/GLES/VertexAttributesGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GfxDeviceStats.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <algorithm>

namespace
{
constexpr size_t kQuadIndexBytes = DynamicGLES2VBO::kQuadIndexBufferQuads * 6 * sizeof(uint16_t);
constexpr uint32_t kColorChannelBit = 1u << 2;

size_t RoundUpTo1024(size_t bytes)
{
    return (bytes + 1023) & ~static_cast<size_t>(1023);
}

bool IsIndexedType(int type)
{
    return type != 1 && type != 2;
}

int TopologyForBlockType(int type)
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

DynamicGLES2VBO& CurrentDynamicVBO()
{
    return static_cast<GfxDeviceGLES20*>(GetCurrentGfxDevice())->GetTransientVBOGLES2();
}
} // namespace

DynamicGLES2VBO::DynamicGLES2VBO()
{
    const GraphicsCaps::GLES& gles = GetGraphicsCaps().gles;
    if (gles.preferClientArrays)
    {
        GrowScratch(m_ScratchVertices, m_ScratchVertexCapacity, 8096);
        GrowScratch(m_ScratchIndices, m_ScratchIndexCapacity, 4096);
        if (gles.bufferUpdateQuirk)
            return;
    }
    if (gles.useMapBufferRingDynamic)
    {
        m_SmallVertexRing = std::make_unique<GLBufferRing>(GL_ARRAY_BUFFER, 32768, 1, true);
        m_SmallIndexRing = std::make_unique<GLBufferRing>(GL_ELEMENT_ARRAY_BUFFER, 8096, 1, true);
        return;
    }
    m_SmallVertexRing = std::make_unique<GLBufferRing>(GL_ARRAY_BUFFER, 8096, 32, false);
    m_SmallIndexRing = std::make_unique<GLBufferRing>(GL_ELEMENT_ARRAY_BUFFER, 4096, 16, false);
    m_LargeVertexRing = std::make_unique<GLBufferRing>(GL_ARRAY_BUFFER, 32768, 32, false);
    m_LargeIndexRing = std::make_unique<GLBufferRing>(GL_ELEMENT_ARRAY_BUFFER, 16384, 32, false);
}

DynamicGLES2VBO::~DynamicGLES2VBO()
{
    if (m_QuadIndexBuffer != 0)
    {
        DropGLBufferStorageRecord(m_QuadIndexBuffer);
        GLES().DeleteBuffers(1, &m_QuadIndexBuffer);
    }
    if (m_QuadIndices != nullptr)
        MemoryFree(m_QuadIndices, kMemDynamicGeometry);
    if (m_ScratchVertices != nullptr)
        MemoryFree(m_ScratchVertices, kMemDynamicGeometry);
    if (m_ScratchIndices != nullptr)
        MemoryFree(m_ScratchIndices, kMemDynamicGeometry);
}

void* DynamicGLES2VBO::GrowScratch(uint8_t*& area, size_t& capacity, size_t bytes)
{
    if (area == nullptr || capacity < bytes)
    {
        // The old contents are not wanted: a block is written after it is acquired.
        if (area != nullptr)
            MemoryFree(area, kMemDynamicGeometry);
        area = static_cast<uint8_t*>(MemoryAllocate(bytes, 32, kMemDynamicGeometry, 0, "", __LINE__));
        capacity = area != nullptr ? bytes : 0;
    }
    return area;
}

static GLBufferRing* ChooseRing(GLBufferRing* small, GLBufferRing* large, size_t size)
{
    if (large == nullptr)
        return small;
    if (small == nullptr)
        return large;
    const size_t twiceSmall = 2 * small->NextBufferSize();
    if (twiceSmall < size || twiceSmall >= large->NextBufferSize() / 2)
        return large;
    return small;
}

GLBufferRing* DynamicGLES2VBO::ChooseVertexRing(size_t size) const
{
    return ChooseRing(m_SmallVertexRing.get(), m_LargeVertexRing.get(), size);
}

GLBufferRing* DynamicGLES2VBO::ChooseIndexRing(size_t size) const
{
    return ChooseRing(m_SmallIndexRing.get(), m_LargeIndexRing.get(), size);
}

bool DynamicGLES2VBO::AcquireBlock(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int blockType,
                                   void** outVertices, void** outIndices)
{
    m_BlockOpen = true;
    m_LastChannelMask = channelMask;
    m_PrimitiveType = blockType;
    m_LastStride = static_cast<uint32_t>(GetDefaultVertexStride(channelMask));
    if (outVertices != nullptr)
        *outVertices = nullptr;
    if (outIndices != nullptr)
        *outIndices = nullptr;

    const size_t vertexBytes =
        RoundUpTo1024(static_cast<size_t>(m_LastStride) * (maxVertices == 0 ? 8 : static_cast<size_t>(maxVertices)));
    m_ReservedVertexBytes = vertexBytes;
    void* vertices = nullptr;
    if (m_ScratchVertices != nullptr)
    {
        m_VertexRingInUse = nullptr;
        vertices = GrowScratch(m_ScratchVertices, m_ScratchVertexCapacity, vertexBytes);
    }
    else
    {
        m_VertexRingInUse = ChooseVertexRing(vertexBytes);
        vertices = m_VertexRingInUse != nullptr ? m_VertexRingInUse->Acquire(vertexBytes) : nullptr;
    }
    if (vertices == nullptr)
        return false;
    if (outVertices != nullptr)
        *outVertices = vertices;

    m_IndexRingInUse = nullptr;
    if (maxIndices > 0 && IsIndexedType(blockType))
    {
        const size_t indexBytes = RoundUpTo1024(static_cast<size_t>(maxIndices) * 2);
        void* indices = nullptr;
        if (m_ScratchIndices != nullptr)
            indices = GrowScratch(m_ScratchIndices, m_ScratchIndexCapacity, indexBytes);
        else
        {
            m_IndexRingInUse = ChooseIndexRing(indexBytes);
            indices = m_IndexRingInUse != nullptr ? m_IndexRingInUse->Acquire(indexBytes) : nullptr;
        }
        if (outIndices != nullptr)
            *outIndices = indices;
        return indices != nullptr;
    }
    return true;
}

void DynamicGLES2VBO::ReleaseBlock(uint32_t vertexCount, uint32_t indexCount)
{
    m_BlockOpen = false;
    m_LastVertexCount = vertexCount;
    m_LastIndexCount = indexCount;
    if (m_ScratchVertices == nullptr && m_VertexRingInUse != nullptr)
        m_VertexRingInUse->Release(static_cast<size_t>(vertexCount) * m_LastStride);
    if (m_ScratchIndices == nullptr && m_IndexRingInUse != nullptr)
        m_IndexRingInUse->Release(static_cast<size_t>(indexCount) * 2);

    const bool drawable = vertexCount > 0 && (!IsIndexedType(m_PrimitiveType) || indexCount > 0);
    if (!drawable)
    {
        m_LastChannelMask = 0;
        return;
    }
    uintptr_t address = m_ScratchVertices != nullptr ? reinterpret_cast<uintptr_t>(m_ScratchVertices) : 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (m_LastChannelMask & (1u << channel))
        {
            m_ChannelPointers[channel] = reinterpret_cast<const void*>(address);
            address += static_cast<uintptr_t>(GetDefaultChannelByteSize(channel));
        }
        else
            m_ChannelPointers[channel] = nullptr;
    }
}

void DynamicGLES2VBO::MakeQuadIndexBuffer()
{
    if (m_QuadIndices == nullptr)
    {
        m_QuadIndices = static_cast<uint16_t*>(MemoryAllocate(kQuadIndexBytes, 16, kMemDynamicGeometry, 0, "", __LINE__));
        uint16_t* out = m_QuadIndices;
        for (int quad = 0; quad < kQuadIndexBufferQuads; ++quad)
        {
            const auto v = static_cast<uint16_t>(quad * 4);
            const uint16_t pattern[6] = {static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2), v,
                                         static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 3), v};
            out = std::copy(pattern, pattern + 6, out);
        }
    }
    const GLESDispatch& gl = GLES();
    gl.GenBuffers(1, &m_QuadIndexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, kQuadIndexBytes, m_QuadIndices, GL_STATIC_DRAW);
    RecordGLBufferStorage(m_QuadIndexBuffer, kQuadIndexBytes, this);
}

void DynamicGLES2VBO::DrawBlock(const ShaderChannelMap& channels)
{
    if (m_LastChannelMask == 0)
        return;
    auto* device = dynamic_cast<GfxDeviceGLES20*>(GetCurrentGfxDevice());
    if (device == nullptr || m_PrimitiveType > 6)
        return;
    const GLESDispatch& gl = GLES();
    const GLuint vertexBuffer =
        m_ScratchVertices != nullptr || m_VertexRingInUse == nullptr ? 0 : m_VertexRingInUse->CurrentBuffer();
    GLuint indexBuffer = 0;
    const void* indices = nullptr;
    if (m_PrimitiveType == 2)
    {
        if (m_QuadIndexBuffer == 0)
            MakeQuadIndexBuffer();
        indexBuffer = m_QuadIndexBuffer;
    }
    else if (m_ScratchIndices != nullptr)
        indices = m_ScratchIndices;
    else if (m_IndexRingInUse != nullptr)
        indexBuffer = m_IndexRingInUse->CurrentBuffer();
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);

    DeviceStateGLES& state = device->GetState();
    SetPrimitiveTopology(state, TopologyForBlockType(m_PrimitiveType));
    state.vertexColorsPresent = (m_LastChannelMask & kColorChannelBit) != 0 ? 1 : 0;
    device->ApplyFixedFunctionOrProgram(false);

    static constexpr int kDimensions[kShaderChannelCount] = {3, 3, 4, 2, 2, 4};
    static constexpr GLenum kTypes[kShaderChannelCount] = {GL_FLOAT, GL_FLOAT, GL_UNSIGNED_BYTE,
                                                           GL_FLOAT, GL_FLOAT, GL_FLOAT};
    const uint32_t missing = channels.sourceMask & ~m_LastChannelMask;
    if (m_PrimitiveType == 2)
    {
        DrawQuads(channels, vertexBuffer, kDimensions, kTypes, missing);
        return;
    }
    int strides[kShaderChannelCount];
    std::fill(strides, strides + kShaderChannelCount, static_cast<int>(m_LastStride));
    BindVertexAttributesGLES2(channels, m_ChannelPointers, strides, kDimensions, kTypes, missing);
    if (!device->CanDraw())
        return;

    const uint64_t start = GetGfxTicks();
    uint32_t primitives = 0;
    const auto count = static_cast<GLsizei>(m_LastIndexCount);
    switch (m_PrimitiveType)
    {
    case 1:
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(m_LastVertexCount));
        primitives = m_LastVertexCount >= 2 ? m_LastVertexCount - 2 : 0;
        break;
    case 3:
        gl.DrawElements(GL_TRIANGLE_STRIP, count, GL_UNSIGNED_SHORT, indices);
        primitives = m_LastIndexCount >= 2 ? m_LastIndexCount - 2 : 0;
        break;
    case 4:
        gl.DrawElements(GL_LINES, count, GL_UNSIGNED_SHORT, indices);
        primitives = m_LastIndexCount / 2;
        break;
    case 5:
        gl.DrawElements(GL_POINTS, count, GL_UNSIGNED_SHORT, indices);
        primitives = m_LastIndexCount;
        break;
    default:
        gl.DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, indices);
        primitives = m_LastIndexCount / 3;
        break;
    }
    device->GetFrameStats().AddDrawCallTicks(primitives, m_LastVertexCount, GetGfxTicks() - start);
}

void DynamicGLES2VBO::DrawQuads(const ShaderChannelMap& channels, GLuint vertexBuffer, const int dimensions[],
                                const GLenum types[], uint32_t missing)
{
    auto* device = static_cast<GfxDeviceGLES20*>(GetCurrentGfxDevice());
    int strides[kShaderChannelCount];
    std::fill(strides, strides + kShaderChannelCount, static_cast<int>(m_LastStride));
    // The shared index buffer covers a fixed number of quads; a larger block is drawn in parts,
    // each with the attributes moved on to its first vertex, so no index reads past the buffer.
    const uint32_t quads = m_LastVertexCount / 4;
    constexpr uint32_t kQuadsPerDraw = kQuadIndexBufferQuads;
    uint32_t drawn = 0;
    do
    {
        const uint32_t part = std::min(quads - drawn, kQuadsPerDraw);
        const void* pointers[kShaderChannelCount];
        const uintptr_t shift = static_cast<uintptr_t>(drawn) * 4 * m_LastStride;
        for (int c = 0; c < kShaderChannelCount; ++c)
            pointers[c] = m_ChannelPointers[c] == nullptr && vertexBuffer == 0
                              ? nullptr
                              : reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(m_ChannelPointers[c]) + shift);
        for (int c = 0; c < kShaderChannelCount; ++c)
            if (!(m_LastChannelMask & (1u << c)))
                pointers[c] = nullptr;
        BindVertexAttributesGLES2(channels, pointers, strides, dimensions, types, missing);
        if (!device->CanDraw())
            return;
        const uint64_t start = GetGfxTicks();
        GLES().DrawElements(GL_TRIANGLES, static_cast<GLsizei>(part * 6), GL_UNSIGNED_SHORT, nullptr);
        const uint32_t vertices = drawn + part == quads ? m_LastVertexCount - drawn * 4 : part * 4;
        device->GetFrameStats().AddDrawCallTicks(part * 2, vertices, GetGfxTicks() - start);
        drawn += part;
    } while (drawn < quads);
}

void DynamicGLES2VBO::RestoreBuffers()
{
    if (m_QuadIndexBuffer != 0)
        DropGLBufferStorageRecord(m_QuadIndexBuffer);
    m_QuadIndexBuffer = 0;
    for (GLBufferRing* ring : {m_SmallVertexRing.get(), m_LargeVertexRing.get(), m_SmallIndexRing.get(),
                               m_LargeIndexRing.get()})
        if (ring != nullptr)
            ring->RecreateBuffers();
}

void* DynamicGLES2VBO::BorrowTransient(GLenum target, size_t size, bool mustBeGLBuffer)
{
    if (GetGraphicsCaps().gles.preferClientArrays && !mustBeGLBuffer)
    {
        if (target == GL_ARRAY_BUFFER)
            return GrowScratch(m_ScratchVertices, m_ScratchVertexCapacity, size);
        if (target == GL_ELEMENT_ARRAY_BUFFER)
            return GrowScratch(m_ScratchIndices, m_ScratchIndexCapacity, size);
        return nullptr;
    }
    if (target == GL_ARRAY_BUFFER)
        m_BorrowingRing = ChooseVertexRing(size);
    else if (target == GL_ELEMENT_ARRAY_BUFFER)
        m_BorrowingRing = ChooseIndexRing(size);
    return m_BorrowingRing != nullptr ? m_BorrowingRing->Acquire(size) : nullptr;
}

GLuint DynamicGLES2VBO::ReturnTransient(size_t used, bool mustBeGLBuffer)
{
    if (GetGraphicsCaps().gles.preferClientArrays && !mustBeGLBuffer)
        return 0;
    GLBufferRing* ring = m_BorrowingRing;
    m_BorrowingRing = nullptr;
    if (ring == nullptr)
        return 0;
    ring->Release(used);
    return ring->CurrentBuffer();
}

void* BorrowTransientGLMemory(GLenum target, size_t size, bool mustBeGLBuffer)
{
    return CurrentDynamicVBO().BorrowTransient(target, size, mustBeGLBuffer);
}

GLuint ReturnTransientGLMemory(size_t used, bool mustBeGLBuffer)
{
    return CurrentDynamicVBO().ReturnTransient(used, mustBeGLBuffer);
}
