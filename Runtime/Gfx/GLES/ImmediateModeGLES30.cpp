// The 3.0 device's immediate mode: its own vertex layout, drawn through pooled GL buffers.
#include "Runtime/Gfx/GLES/ImmediateModeGLES30.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GLES/BufferPoolGLES30.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES30.h"
#include "Runtime/Gfx/GLES/VertexAttributeSetGLES3.h"
#include "Runtime/Gfx/GfxDeviceStats.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace
{
// The quads' index buffer, from the pool.
DataBufferGLES30* MakeQuadIndexBuffer()
{
    constexpr uint32_t kQuads = ImmediateModeGLES30::kQuadCount;
    std::vector<uint16_t> indices(static_cast<size_t>(kQuads) * 6);
    FillQuadTriangleIndices(indices.data(), kQuads);
    const auto bytes = static_cast<int32_t>(indices.size() * sizeof(uint16_t));
    DataBufferGLES30* buffer = GetBufferPoolGLES30().Acquire(bytes, kDataBufferStaticIndices);
    if (buffer != nullptr)
        buffer->Update(0, bytes, indices.data());
    return buffer;
}
} // namespace

int GfxDeviceGLES30::ImmediateTexCoordAllCount() const
{
    return std::clamp(GetGraphicsCaps().maxTexCoords, 0, 32);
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
    const GraphicsCaps& caps = GetGraphicsCaps();
    ForEachImmediateAttribute<ImmediateVertexGLES30>(
        caps.maxTexUnits, caps.gles.maxAttributes, [&](int attribute, size_t offset, int components, bool bytes) {
            set.enabledMask |= 1u << attribute;
            set.buffers[attribute] = name;
            set.attributes[attribute] = VertexAttributeGLES3{base + offset, static_cast<uint8_t>(bytes ? 2 : 0),
                                                             static_cast<uint8_t>(components), kStride};
        });
    BindAttributeSetGLES3(set);

    // Quads read the pooled index buffer, bound for this draw only.
    const bool drawable = !quads || m_Immediate30.quadIndexBuffer != nullptr;
    if (quads && drawable)
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Immediate30.quadIndexBuffer->GetName());
    uint32_t primitives = 0;
    if (drawable && CanDraw() && DrawImmediateBatch(gl, m_Immediate30.type, n, primitives))
        m_Stats.AddDrawCall(primitives, n);
    if (quads && drawable)
    {
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        m_Immediate30.quadIndexBuffer->MarkUsedByGPU();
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
