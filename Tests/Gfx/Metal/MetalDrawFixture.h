#pragma once
// What the drawing tests share: meshes of quads built in code, a pass of Metal programs bound
// through the shader helper, and the records of the frame being drawn.

#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/Metal/DynamicMetalVBO.h"
#include "Runtime/Gfx/Metal/GpuProgramMetal.h"
#include "Runtime/Gfx/Metal/MetalVBO.h"
#include "Tests/Gfx/Metal/MetalDeviceFixture.h"
#include "Tests/Gfx/Metal/MetalProgramTexts.h"

#include <cstring>
#include <memory>
#include <vector>

// A mesh of quadCount quads side by side: float3 positions and, when asked, colours in
// stream 0; the indices list each quad's corners in order.
struct QuadMeshFixture
{
    std::vector<uint8_t> bytes;
    VertexBufferData data;
    std::vector<uint16_t> indices;

    QuadMeshFixture(uint32_t quadCount, bool withColors)
    {
        const uint32_t vertexCount = quadCount * 4;
        const uint8_t stride = withColors ? 16 : 12;
        bytes.assign(size_t(vertexCount) * stride, 0);
        for (uint32_t v = 0; v < vertexCount; ++v)
        {
            const float position[3] = {float(v / 4) + float(v & 1), float((v >> 1) & 1), 0.0f};
            std::memcpy(bytes.data() + size_t(v) * stride, position, sizeof(position));
            if (withColors)
                std::memset(bytes.data() + size_t(v) * stride + 12, 0xFF, 4);
        }
        data.channels[0] = ChannelInfo{0, 0, 0, 3};
        if (withColors)
            data.channels[2] = ChannelInfo{0, 12, 2, 1};
        data.streams[0].channelMask = withColors ? 5u : 1u;
        data.streams[0].stride = stride;
        data.buffer = bytes.data();
        data.bufferSize = static_cast<uint32_t>(bytes.size());
        data.vertexCount = vertexCount;
        // Vertex indices wrap at 16 bits; what is drawn does not matter here.
        for (uint32_t i = 0; i < vertexCount; ++i)
            indices.push_back(static_cast<uint16_t>(i));
    }
};

// Position into input 1 and colour into input 2, as the test programs read them.
inline ShaderChannelMap PositionAndColorInputs()
{
    ShaderChannelMap channels;
    channels.Bind(static_cast<int>(ShaderChannel::Vertex), 1);
    channels.Bind(static_cast<int>(ShaderChannel::Color), 2);
    return channels;
}

class MetalDrawTest : public MetalDeviceTest
{
protected:
    void TearDown() override
    {
        m_Meshes.clear();
        m_Vertex.reset();
        m_Fragment.reset();
        MetalDeviceTest::TearDown();
    }

    MetalVBO& UploadMesh(const QuadMeshFixture& mesh)
    {
        m_Meshes.emplace_back(static_cast<MetalVBO*>(Device().CreateVBO()));
        MetalVBO& vbo = *m_Meshes.back();
        vbo.UploadVertices(mesh.data);
        vbo.UploadIndices(mesh.indices.data(), static_cast<int>(mesh.indices.size()));
        return vbo;
    }

    // The pass of the two test programs: the vertex program reads "glstate_matrix_mvp" at 0 of
    // its 64-byte buffer, the fragment program "_Color" at 0 of its 16 bytes and "_MainTex".
    void BindProgramPass(const ShaderPropertySheet* properties = nullptr)
    {
        if (!m_Vertex)
        {
            m_Vertex.reset(GpuProgramMetal::CreateFromSource(m_MetalDevice, MetalProgramTexts::kVertex));
            m_Fragment.reset(GpuProgramMetal::CreateFromSource(m_MetalDevice, MetalProgramTexts::kFragment));
            m_VertexTable.AddConstantBuffer("$Globals", 64);
            m_VertexTable.AddMatrixParam(0, 0, "glstate_matrix_mvp", 4, 4, 0, nullptr);
            m_VertexTable.Finalize();
            m_FragmentTable.AddConstantBuffer("$Globals", 16);
            m_FragmentTable.AddVectorParam(0, 0, 4, "_Color", 0, nullptr);
            m_FragmentTable.AddTextureParam("_MainTex", 0, 0, TextureDimension::Tex2D, nullptr);
            m_FragmentTable.Finalize();
        }
        GpuProgram* programs[kShaderTypeCount] = {nullptr, m_Vertex.get(), m_Fragment.get()};
        GpuProgramParamTable* tables[kShaderTypeCount] = {nullptr, &m_VertexTable, &m_FragmentTable};
        GraphicsHelper::SetShaders(programs, tables, properties);
    }

    // Binds a pass without programs: draws use the fixed-function pair.
    void BindFixedFunctionPass()
    {
        GpuProgram* programs[kShaderTypeCount] = {};
        GpuProgramParamTable* tables[kShaderTypeCount] = {};
        GraphicsHelper::SetShaders(programs, tables, nullptr);
    }

    std::vector<MTLCommandRecord> Records(MTLCommandKind kind) const { return OfKind(CurrentRecords(), kind); }

    std::vector<std::unique_ptr<MetalVBO>> m_Meshes;
    std::unique_ptr<GpuProgramMetal> m_Vertex, m_Fragment;
    GpuProgramParamTable m_VertexTable, m_FragmentTable;
};
