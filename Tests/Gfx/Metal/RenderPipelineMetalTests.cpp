// Render pipelines of the Metal device: one per key of programs, layout, blend state and
// targets; blending per attachment; fixed-function keys without fog; a refused key reported
// once and its draws skipped.
#include "Kits/Metal/MetalPipeline.h"
#include "Tests/Gfx/Metal/MetalDrawFixture.h"
#include "Tests/Support/ConsoleCapture.h"

namespace RenderPipelineMetalTests
{
const MTLRenderPipelineState* LastPipeline(const std::vector<MTLCommandRecord>& pipelines)
{
    return pipelines.empty() ? nullptr : static_cast<const MTLRenderPipelineState*>(pipelines.back().object);
}

TEST_F(MetalDrawTest, ThePipelineIsMadeOncePerKey)
{
    const QuadMeshFixture mesh(1, true);
    MetalVBO& vbo = UploadMesh(mesh);
    GfxDepthState writing;
    GfxDepthState notWriting;
    notWriting.depthWrite = false;
    BeginShellFrame();
    BindProgramPass();
    const auto draw = [&] { vbo.DrawIndexRange(PositionAndColorInputs(), 0, 4, GfxPrimitiveType::Quads, 0, 4); };
    Device().SetDepthState(Device().CreateDepthState(writing));
    draw();
    draw();
    EXPECT_EQ(Device().GetRenderPipelineCount(), 1u);
    EXPECT_EQ(Records(MTLCommandKind::SetRenderPipelineState).size(), 1u) << "set again only on change";

    Device().SetDepthState(Device().CreateDepthState(notWriting));
    draw();
    EXPECT_EQ(Device().GetRenderPipelineCount(), 2u) << "the depth-write flag is part of the key";
    GfxFogParams fog;
    fog.mode = FogMode::Exp2;
    Device().EnableFog(fog);
    draw();
    EXPECT_EQ(Device().GetRenderPipelineCount(), 3u) << "a user program's fog mode is part of the key";
    EXPECT_EQ(Device().GetLastPipelineKey().fogMode, 3);
    EXPECT_EQ(Records(MTLCommandKind::SetRenderPipelineState).size(), 3u);

    // A pass without programs draws with the fixed-function pair, whose fog is in its programs.
    BindFixedFunctionPass();
    draw();
    EXPECT_EQ(Device().GetLastPipelineKey().fogMode, 0);
    EXPECT_NE(Device().GetLastPipelineKey().vertexProgram, m_Vertex.get());
    EXPECT_EQ(Device().GetRenderPipelineCount(), 4u);
    Device().DisableFog();
    draw();
    EXPECT_EQ(Device().GetLastPipelineKey().fogMode, 0);
    EXPECT_EQ(Device().GetRenderPipelineCount(), 5u) << "without fog other generated programs draw";
    EndShellFrame();
}

TEST_F(MetalDrawTest, BlendingFollowsTheBlendStateAndThePixelFormat)
{
    const QuadMeshFixture mesh(1, true);
    MetalVBO& vbo = UploadMesh(mesh);
    const struct
    {
        const char* name;
        GfxBlendState blend;
        bool enabled;
        uint32_t writeMask;
        MTLBlendFactor sourceRGB, destinationRGB;
    } cases[] = {
        {"identity", GfxBlendState{}, false, 15, MTLBlendFactor::One, MTLBlendFactor::Zero},
        {"identity without alpha", GfxBlendState{1, 0, 1, 0, 0, 0, 14, 0, 0}, true, 14, MTLBlendFactor::One,
         MTLBlendFactor::Zero},
        {"alpha blending", GfxBlendState{5, 10, 1, 0, 0, 0, 15, 0, 0}, true, 15, MTLBlendFactor::SourceAlpha,
         MTLBlendFactor::OneMinusSourceAlpha},
    };
    BeginShellFrame();
    BindProgramPass();
    for (const auto& row : cases)
    {
        Device().SetBlendState(Device().CreateBlendState(row.blend), 0.0f);
        vbo.DrawIndexRange(PositionAndColorInputs(), 0, 4, GfxPrimitiveType::Quads, 0, 4);
        const MTLRenderPipelineState* pipeline = LastPipeline(Records(MTLCommandKind::SetRenderPipelineState));
        ASSERT_NE(pipeline, nullptr) << row.name;
        const MTLRenderPipelineColorAttachment& color = pipeline->settings().colorAttachments[0];
        EXPECT_EQ(color.pixelFormat, MTLPixelFormatBGRA8Unorm) << row.name;
        EXPECT_EQ(color.blendingEnabled, row.enabled) << row.name;
        EXPECT_EQ(color.writeMask, row.writeMask) << row.name;
        EXPECT_EQ(color.sourceRGBBlendFactor, row.sourceRGB) << row.name;
        EXPECT_EQ(color.destinationRGBBlendFactor, row.destinationRGB) << row.name;
        EXPECT_EQ(pipeline->settings().depthAttachmentPixelFormat, MTLPixelFormatDepth32Float) << row.name;
    }

    // A colour surface without a texture of its own: format 0, no blending, every channel written.
    RenderSurfaceHandle bare =
        Device().CreateRenderColorSurface(0, 16, 16, 1, 1, TextureDimension::Tex2D, 0, kMetalSurfaceNoStorage);
    Device().SetRenderTargets(1, &bare, nullptr, 0, 0);
    vbo.DrawIndexRange(PositionAndColorInputs(), 0, 4, GfxPrimitiveType::Quads, 0, 4);
    const MTLRenderPipelineState* pipeline = LastPipeline(Records(MTLCommandKind::SetRenderPipelineState));
    ASSERT_NE(pipeline, nullptr);
    EXPECT_EQ(pipeline->settings().colorAttachments[0].pixelFormat, MTLPixelFormatInvalid);
    EXPECT_FALSE(pipeline->settings().colorAttachments[0].blendingEnabled);
    EXPECT_EQ(pipeline->settings().colorAttachments[0].writeMask, 15u);
    EndShellFrame();
    Device().DestroyRenderSurface(bare);
}

TEST_F(MetalDrawTest, ARefusedPipelineIsReportedOnceAndItsDrawsAreSkipped)
{
    m_ExpectValidationErrors = true;
    // A half-precision colour of one component has no Metal format.
    QuadMeshFixture mesh(1, true);
    mesh.data.channels[2] = ChannelInfo{0, 12, 1, 1};
    MetalVBO& vbo = UploadMesh(mesh);
    BeginShellFrame();
    BindProgramPass();
    std::string printed;
    for (int i = 0; i < 2; ++i)
    {
        ConsoleCapture console;
        vbo.DrawIndexRange(PositionAndColorInputs(), 0, 4, GfxPrimitiveType::Quads, 0, 4);
        printed += console.Text();
    }
    EXPECT_EQ(printed,
              "Metal: Error creating pipeline state: Pipeline creation failed\nvertex attribute 1 has an invalid format\n");
    EXPECT_EQ(Device().GetRenderPipelineCount(), 1u);
    EXPECT_TRUE(Records(MTLCommandKind::DrawIndexedPrimitives).empty());
    EXPECT_TRUE(Records(MTLCommandKind::SetRenderPipelineState).empty());
    EXPECT_EQ(Device().GetFrameStats().drawCalls, 0);
    EndShellFrame();
}
} // namespace RenderPipelineMetalTests

namespace RenderPipelineMetalTests
{
// A deleted program takes its pipelines with it: one made later at its address must not find them.
TEST_F(MetalDrawTest, ADeletedProgramsPipelinesGoWithIt)
{
    const QuadMeshFixture mesh(1, true);
    MetalVBO& vbo = UploadMesh(mesh);
    BeginShellFrame();
    BindProgramPass();
    vbo.DrawIndexRange(PositionAndColorInputs(), 0, 4, GfxPrimitiveType::Quads, 0, 4);
    BindFixedFunctionPass();
    vbo.DrawIndexRange(PositionAndColorInputs(), 0, 4, GfxPrimitiveType::Quads, 0, 4);
    EXPECT_EQ(Device().GetRenderPipelineCount(), 2u);
    Device().DeleteGpuProgram(m_Vertex.release());
    EXPECT_EQ(Device().GetRenderPipelineCount(), 1u) << "the fixed-function pipeline stays";
    EndShellFrame();
}
} // namespace RenderPipelineMetalTests
