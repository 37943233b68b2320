#include "Runtime/Gfx/GLES/ImmediateModeGLES20.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GLES/DynamicVBOGLES20.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GLES/VertexAttributesGLES20.h"
#include "Runtime/Gfx/GfxDeviceStats.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

ImmediateModeGLES::ImmediateModeGLES() : quadIndices(new uint16_t[kQuadCount * 6])
{
    FillQuadTriangleIndices(quadIndices.get(), kQuadCount);
    vertices.reserve(kFlushVertexCount + 4);
}

void GfxDeviceGLES20::ImmediateBegin(GfxPrimitiveType type)
{
    m_ImmediateCollection->Begin(static_cast<int32_t>(type));
}

void GfxDeviceGLES20::ImmediateVertex(float x, float y, float z)
{
    if (m_ImmediateCollection->IsFull())
    {
        const auto type = static_cast<GfxPrimitiveType>(m_ImmediateCollection->type);
        ImmediateEnd();
        ImmediateBegin(type);
    }
    m_ImmediateCollection->Add(x, y, z);
}

void GfxDeviceGLES20::ImmediateNormal(float x, float y, float z)
{
    m_ImmediateCollection->SetNormal(x, y, z);
}

void GfxDeviceGLES20::ImmediateColor(float r, float g, float b, float a)
{
    m_ImmediateCollection->SetColor(r, g, b, a);
}

void GfxDeviceGLES20::ImmediateTexCoordAll(float x, float y, float z)
{
    m_ImmediateCollection->SetFirstTexCoords(ImmediateTexCoordAllCount(), x, y, z);
}

void GfxDeviceGLES20::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (!m_ImmediateCollection->SetTexCoord(unit, x, y, z))
        ReportLogMessage("Invalid unit for texcoord", 0, "", __LINE__, kLogModeError, 0);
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
    const GraphicsCaps& caps = GetGraphicsCaps();
    ForEachImmediateAttribute<ImmediateVertexGLES>(
        caps.maxTexUnits, caps.gles.maxAttributes, [&](int attribute, size_t offset, GLint components, bool bytes) {
            gl.EnableVertexAttribArray(static_cast<GLuint>(attribute));
            gl.VertexAttribPointer(static_cast<GLuint>(attribute), components, bytes ? GL_UNSIGNED_BYTE : GL_FLOAT,
                                   bytes ? GL_TRUE : GL_FALSE, kStride, at(offset));
        });

    // Every immediate vertex carries a colour.
    m_State.vertexColorsPresent = 1;
    ApplyFixedFunctionOrProgram(true);
    uint32_t primitives = 0;
    if (CanDraw() && DrawImmediateBatch(gl, m_Immediate.type, n, primitives))
        m_Stats.AddDrawCall(primitives, n);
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
