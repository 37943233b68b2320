#include "Runtime/Gfx/GLES/ImmediateModeGLES20.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GLES/DynamicVBOGLES20.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GLES/QuadIndices.h"
#include "Runtime/Gfx/GLES/VertexAttributesGLES20.h"
#include "Runtime/Gfx/GfxDeviceStats.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace
{
uint8_t ColorByte(float component)
{
    if (!(component >= 0.0f))
        return 0;
    if (component > 1.0f)
        return 255;
    return static_cast<uint8_t>(component * 255.0f);
}
} // namespace

ImmediateModeGLES::ImmediateModeGLES() : quadIndices(new uint16_t[kQuadCount * 6])
{
    WriteQuadIndices(quadIndices.get(), kQuadCount);
    vertices.reserve(kFlushVertexCount + 4);
}

void GfxDeviceGLES20::ImmediateBegin(GfxPrimitiveType type)
{
    m_Immediate.type = static_cast<int32_t>(type);
    m_Immediate.vertices.clear();
}

void GfxDeviceGLES20::ImmediateVertex(float x, float y, float z)
{
    const size_t count = m_Immediate.vertices.size();
    const size_t primitiveSize = m_Immediate.type == 0 ? 3 : 4;
    if (count >= ImmediateModeGLES::kFlushVertexCount && count % primitiveSize == 0)
    {
        const auto type = static_cast<GfxPrimitiveType>(m_Immediate.type);
        ImmediateEnd();
        ImmediateBegin(type);
    }
    m_Immediate.current.position[0] = x;
    m_Immediate.current.position[1] = y;
    m_Immediate.current.position[2] = z;
    m_Immediate.vertices.push_back(m_Immediate.current);
}

void GfxDeviceGLES20::ImmediateNormal(float x, float y, float z)
{
    m_Immediate.current.normal[0] = x;
    m_Immediate.current.normal[1] = y;
    m_Immediate.current.normal[2] = z;
}

void GfxDeviceGLES20::ImmediateColor(float r, float g, float b, float a)
{
    m_Immediate.current.color = static_cast<uint32_t>(ColorByte(r)) | static_cast<uint32_t>(ColorByte(g)) << 8 |
                                static_cast<uint32_t>(ColorByte(b)) << 16 | static_cast<uint32_t>(ColorByte(a)) << 24;
}

void GfxDeviceGLES20::ImmediateTexCoordAll(float x, float y, float z)
{
    for (float(&coordinate)[3] : m_Immediate.current.texCoords)
    {
        coordinate[0] = x;
        coordinate[1] = y;
        coordinate[2] = z;
    }
}

void GfxDeviceGLES20::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (unit < 0 || unit > 7)
    {
        ReportLogMessage("Invalid unit for texcoord", 0, "", __LINE__, kLogModeError, 0);
        return;
    }
    m_Immediate.current.texCoords[unit][0] = x;
    m_Immediate.current.texCoords[unit][1] = y;
    m_Immediate.current.texCoords[unit][2] = z;
}

void GfxDeviceGLES20::ImmediateEnd()
{
    std::vector<ImmediateVertexGLES>& list = m_Immediate.vertices;
    const auto n = static_cast<uint32_t>(list.size());
    if (n == 0)
        return;
    DisableAllVertexAttributes();
    const size_t bytes = list.size() * sizeof(ImmediateVertexGLES);
    void* memory = BorrowTransientGLMemory(GL_ARRAY_BUFFER, bytes, false);
    if (memory == nullptr)
    {
        ReturnTransientGLMemory(0, false);
        list.clear();
        return;
    }
    std::memcpy(memory, list.data(), bytes);

    const GLESDispatch& gl = GLES();
    const bool quads = m_Immediate.type == 2;
    if (quads && m_Immediate.quadIndexBuffer == 0)
    {
        gl.GenBuffers(1, &m_Immediate.quadIndexBuffer);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Immediate.quadIndexBuffer);
        // Half the pattern: a batch never holds more than 1024 quads.
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, 0x3000, m_Immediate.quadIndices.get(), GL_STATIC_DRAW);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    const GLuint vertexBuffer = ReturnTransientGLMemory(0, false);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quads ? m_Immediate.quadIndexBuffer : 0);
    // From a GL buffer the attribute pointers are offsets into it: counted as integers, since
    // an offset added to a null pointer is undefined.
    const uintptr_t base = vertexBuffer != 0 ? 0 : reinterpret_cast<uintptr_t>(memory);
    const auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };

    constexpr GLsizei kStride = sizeof(ImmediateVertexGLES);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, at(offsetof(ImmediateVertexGLES, position)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, kStride, at(offsetof(ImmediateVertexGLES, normal)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, at(offsetof(ImmediateVertexGLES, color)));
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int units = std::min(8, caps.maxTexUnits);
    int enabledCoordinates = 0;
    for (int unit = 0; unit < units; ++unit)
    {
        if (3 + unit >= caps.gles.maxAttributes)
            continue;
        const auto attribute = static_cast<GLuint>(3 + unit);
        gl.EnableVertexAttribArray(attribute);
        gl.VertexAttribPointer(attribute, 3, GL_FLOAT, GL_FALSE, kStride,
                               at(offsetof(ImmediateVertexGLES, texCoords) + 12 * enabledCoordinates));
        ++enabledCoordinates;
    }

    // Every immediate vertex carries a colour.
    m_State.vertexColorsPresent = 1;
    ApplyFixedFunctionOrProgram(true);
    if (CanDraw())
    {
        uint32_t primitives = 0;
        bool drawn = true;
        switch (m_Immediate.type)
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
            gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(6 * (n / 4)), GL_UNSIGNED_SHORT, nullptr);
            primitives = n / 2;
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
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    DisableAllVertexAttributes();
    list.clear();
}

void GfxDeviceGLES20::ResetImmediateMode()
{
    if (m_Immediate.quadIndexBuffer != 0)
        GLES().DeleteBuffers(1, &m_Immediate.quadIndexBuffer);
    m_Immediate.quadIndexBuffer = 0;
    m_Immediate.vertices.clear();
    m_Immediate.current = ImmediateVertexGLES{};
}
