// The 3.0 device's immediate mode: its own vertex layout, drawn through pooled GL buffers.
#include "Runtime/Gfx/GLES/ImmediateModeGLES30.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GLES/BufferPoolGLES30.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES30.h"
#include "Runtime/Gfx/GLES/ImmediateModeGLES20.h"
#include "Runtime/Gfx/GLES/VertexAttributeSetGLES3.h"
#include "Runtime/Gfx/GfxDeviceStats.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace
{
// The quads' indices: for the quad at vertex v, v+1, v+2, v, v+2, v+3, v.
DataBufferGLES30* MakeQuadIndexBuffer()
{
    constexpr int kQuads = ImmediateModeGLES30::kQuadCount;
    std::vector<uint16_t> indices(static_cast<size_t>(kQuads) * 6);
    for (int quad = 0; quad < kQuads; ++quad)
    {
        const auto v = static_cast<uint16_t>(quad * 4);
        uint16_t* out = &indices[static_cast<size_t>(quad) * 6];
        out[0] = static_cast<uint16_t>(v + 1);
        out[1] = static_cast<uint16_t>(v + 2);
        out[2] = v;
        out[3] = static_cast<uint16_t>(v + 2);
        out[4] = static_cast<uint16_t>(v + 3);
        out[5] = v;
    }
    const auto bytes = static_cast<int32_t>(indices.size() * sizeof(uint16_t));
    DataBufferGLES30* buffer = GetBufferPoolGLES30().Acquire(bytes, kDataBufferStaticIndices);
    if (buffer != nullptr)
        buffer->Update(0, bytes, indices.data());
    return buffer;
}
} // namespace

void GfxDeviceGLES30::ImmediateBegin(GfxPrimitiveType type)
{
    m_Immediate30.type = static_cast<int32_t>(type);
    m_Immediate30.vertices.clear();
}

void GfxDeviceGLES30::ImmediateVertex(float x, float y, float z)
{
    const size_t count = m_Immediate30.vertices.size();
    const size_t primitiveSize = m_Immediate30.type == 0 ? 3 : 4;
    if (count >= ImmediateModeGLES30::kFlushVertexCount && count % primitiveSize == 0)
    {
        const auto type = static_cast<GfxPrimitiveType>(m_Immediate30.type);
        ImmediateEnd();
        ImmediateBegin(type);
    }
    m_Immediate30.current.position[0] = x;
    m_Immediate30.current.position[1] = y;
    m_Immediate30.current.position[2] = z;
    m_Immediate30.vertices.push_back(m_Immediate30.current);
}

void GfxDeviceGLES30::ImmediateNormal(float x, float y, float z)
{
    m_Immediate30.current.normal[0] = x;
    m_Immediate30.current.normal[1] = y;
    m_Immediate30.current.normal[2] = z;
}

void GfxDeviceGLES30::ImmediateColor(float r, float g, float b, float a)
{
    m_Immediate30.current.color = static_cast<uint32_t>(ImmediateColorByte(r)) | static_cast<uint32_t>(ImmediateColorByte(g)) << 8 |
                                  static_cast<uint32_t>(ImmediateColorByte(b)) << 16 | static_cast<uint32_t>(ImmediateColorByte(a)) << 24;
}

void GfxDeviceGLES30::ImmediateTexCoordAll(float x, float y, float z)
{
    const int count = std::clamp(GetGraphicsCaps().maxTexCoords, 0, 32);
    for (int unit = 0; unit < count; ++unit)
    {
        m_Immediate30.current.texCoords[unit][0] = x;
        m_Immediate30.current.texCoords[unit][1] = y;
        m_Immediate30.current.texCoords[unit][2] = z;
    }
}

void GfxDeviceGLES30::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (unit < 0 || unit > 7)
    {
        ReportLogMessage("Invalid unit for texcoord", 0, "", __LINE__, kLogModeError, 0);
        return;
    }
    m_Immediate30.current.texCoords[unit][0] = x;
    m_Immediate30.current.texCoords[unit][1] = y;
    m_Immediate30.current.texCoords[unit][2] = z;
}

void GfxDeviceGLES30::ImmediateEnd()
{
    std::vector<ImmediateVertexGLES30>& list = m_Immediate30.vertices;
    const auto n = static_cast<uint32_t>(list.size());
    if (n == 0)
        return;
    const GLESDispatch& gl = GLES();
    const auto bytes = static_cast<int32_t>(list.size() * sizeof(ImmediateVertexGLES30));
    // Large batches go through a pooled buffer; small ones are read from the list itself.
    DataBufferGLES30* vertexBuffer = nullptr;
    if (bytes >= ImmediateModeGLES30::kClientMemoryLimit)
    {
        vertexBuffer = GetBufferPoolGLES30().Acquire(bytes, kDataBufferDynamicVertices);
        if (vertexBuffer == nullptr)
        {
            list.clear();
            return;
        }
        vertexBuffer->Update(0, bytes, list.data());
    }
    const bool quads = m_Immediate30.type == 2;
    if (quads && m_Immediate30.quadIndexBuffer == nullptr)
        m_Immediate30.quadIndexBuffer = MakeQuadIndexBuffer();

    // Every immediate vertex carries a colour.
    m_State.vertexColorsPresent = 1;
    ApplyFixedFunctionOrProgram(true);

    constexpr uint16_t kStride = sizeof(ImmediateVertexGLES30);
    const GLuint name = vertexBuffer != nullptr ? vertexBuffer->GetName() : 0;
    const uint64_t base = vertexBuffer != nullptr ? 0 : reinterpret_cast<uintptr_t>(list.data());
    VertexAttributeSetGLES3 set;
    const auto add = [&](int attribute, size_t offset, uint8_t format, uint8_t components) {
        set.enabledMask |= 1u << attribute;
        set.buffers[attribute] = name;
        set.attributes[attribute] = VertexAttributeGLES3{base + offset, format, components, kStride};
    };
    add(0, offsetof(ImmediateVertexGLES30, position), 0, 3);
    add(2, offsetof(ImmediateVertexGLES30, normal), 0, 3);
    add(1, offsetof(ImmediateVertexGLES30, color), 2, 4);
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int units = std::min(8, caps.maxTexUnits);
    int enabledCoordinates = 0;
    for (int unit = 0; unit < units; ++unit)
    {
        if (3 + unit >= caps.gles.maxAttributes)
            continue;
        add(3 + unit, offsetof(ImmediateVertexGLES30, texCoords) + 12 * static_cast<size_t>(enabledCoordinates), 0, 3);
        ++enabledCoordinates;
    }
    BindAttributeSetGLES3(set);

    if (CanDraw())
    {
        uint32_t primitives = 0;
        bool drawn = true;
        switch (m_Immediate30.type)
        {
        case 0:
            gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(n));
            primitives = n / 3;
            break;
        case 1:
            gl.DrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(n));
            primitives = n >= 2 ? n - 2 : 0;
            break;
        case 2:
            if (m_Immediate30.quadIndexBuffer != nullptr)
            {
                // The index buffer is bound for this call only.
                gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Immediate30.quadIndexBuffer->GetName());
                gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(6 * (n / 4)), GL_UNSIGNED_SHORT, nullptr);
                gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
                m_Immediate30.quadIndexBuffer->MarkUsedByGPU();
                primitives = n / 2;
            }
            else
                drawn = false;
            break;
        case 3:
            gl.DrawArrays(GL_LINES, 0, static_cast<GLsizei>(n));
            primitives = n / 2;
            break;
        default: drawn = false; break;
        }
        if (drawn)
            m_Stats.AddDrawCall(primitives, n);
    }
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    DisableAllVertexAttributesGLES3();
    if (vertexBuffer != nullptr)
    {
        vertexBuffer->MarkUsedByGPU();
        ReleaseDataBufferGLES30(vertexBuffer);
    }
    list.clear();
}

void GfxDeviceGLES30::ResetImmediateMode30()
{
    m_Immediate30.vertices.clear();
    m_Immediate30.current = ImmediateVertexGLES30{};
}
