// The Metal device's creation, capabilities, frame cycle and render passes.
#include "Runtime/Gfx/GfxDeviceTypes.h"
#include "Tests/Gfx/Metal/MetalDeviceFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <memory>

namespace
{
constexpr uint32_t kMipmapped = 1u << 1;
constexpr uint32_t kGenerateMips = 1u << 7;

TEST(MetalDeviceCreation, WithoutAShellDeviceNothingIsMadeAfterTheSizeIsPrintedAndTheRectSet)
{
    static int rect[4];
    AppShellMetalHooks hooks;
    hooks.renderingSize = [](int& w, int& h) {
        w = 800;
        h = 600;
    };
    hooks.setWindowRect = [](int x, int y, int w, int h) {
        rect[0] = x;
        rect[1] = y;
        rect[2] = w;
        rect[3] = h;
    };
    SetAppShellMetalHooks(hooks);
    ConsoleCapture console;
    EXPECT_EQ(CreateGfxDeviceMetal(), nullptr);
    SetAppShellMetalHooks(AppShellMetalHooks());
    EXPECT_TRUE(console.Contains("Init: screen size 800x600\n"));
    EXPECT_FALSE(console.Contains("Initializing Metal device caps"));
    EXPECT_EQ(rect[2], 800);
    EXPECT_EQ(rect[3], 600);
}

TEST_F(MetalDeviceTest, CreationPrintsTheSizeSetsTheWindowAndFillsTheCaps)
{
    EXPECT_NE(m_CreationText.find("Init: screen size 800x600\nInitializing Metal device caps\n"), std::string::npos)
        << m_CreationText;
    EXPECT_EQ(m_WindowRect[0], 0);
    EXPECT_EQ(m_WindowRect[1], 0);
    EXPECT_EQ(m_WindowRect[2], 800);
    EXPECT_EQ(m_WindowRect[3], 600);
    EXPECT_EQ(Device().GetRenderer(), GfxDeviceRenderer::Metal);
    EXPECT_TRUE(Device().IsThreadable());
    EXPECT_FALSE(Device().UsesOpenGLTextureCoords());
    EXPECT_EQ(Device().GetFramebufferDepthFormat(), 2);
    EXPECT_TRUE(Device().IsValidState());

    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_EQ(caps.rendererString, "Test GPU");
    EXPECT_EQ(caps.vendorString, "Apple");
    EXPECT_EQ(caps.versionString, "Metal");
    EXPECT_EQ(caps.driverVersionString, "Metal");
    const struct
    {
        const char* name;
        int actual, expected;
    } numbers[] = {
        {"shader level", caps.shaderCaps, 30},           {"memory MB", int(caps.videoMemoryMB), 128},
        {"lights", caps.maxLights, 8},                   {"anisotropy", caps.maxAnisoLevel, 16},
        {"image units", caps.maxTexImageUnits, 16},      {"coordinates", caps.maxTexCoords, 16},
        {"stages", caps.maxTexUnits, 16},                {"texture size", caps.maxTextureSize, 4096},
        {"cube size", caps.maxCubeMapSize, 4096},        {"render texture size", caps.maxRenderTextureSize, 4096},
        {"colour targets", caps.maxMRTs, 4},             {"npot", caps.npot, 2},
        {"npot render textures", caps.npotRT, 2},
    };
    for (const auto& row : numbers)
        EXPECT_EQ(row.actual, row.expected) << row.name;
    for (bool flag : {caps.hasAnisoFilter, caps.hasMipLevelBias, caps.hasMipMaxLevel, caps.hasBlendMinMax,
                      caps.hasMultiSampleRT, caps.hasRenderToCubemap, caps.hasSRGBReadWrite,
                      caps.hasHighPrecisionVertexHalf, caps.hasNativeDepthTexture, caps.hasNativeDepthCubemap,
                      caps.hasNativeShadowMap})
        EXPECT_TRUE(flag);
    for (int format : {14, 30, 31, 32, 33, 41, 42, 43, 44, 45, 46, 47})
        EXPECT_TRUE(caps.supportsTextureFormat[format]) << format;
    EXPECT_FALSE(caps.supportsTextureFormat[9]);
    for (int format : {0, 1, 2, 3, 4, 5, 6, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        EXPECT_TRUE(caps.supportsRenderTextureFormat[format]) << format;
}

// The scripted frame: the first clear becomes the pass's load actions, the second draws a quad.
TEST_F(MetalDeviceTest, FirstClearIsTheLoadActionAndASecondOneDrawsAQuad)
{
    BeginShellFrame();
    const float red[4] = {1, 0, 0, 1};
    Device().Clear(kGfxClearColor | kGfxClearDepth, red, 1.0f, 0);
    Device().Clear(kGfxClearColor, red, 1.0f, 0);
    const std::vector<MTLCommandRecord> records = EndShellFrame();

    const std::vector<MTLCommandRecord> passes = OfKind(records, MTLCommandKind::BeginRenderPass);
    ASSERT_EQ(passes.size(), 1u);
    const MTLRenderPassSettings& pass = passes[0].pass;
    EXPECT_EQ(pass.colorAttachments[0].texture, m_ShellColor.texture);
    EXPECT_EQ(pass.colorAttachments[0].loadAction, MTLLoadAction::Clear);
    EXPECT_EQ(pass.colorAttachments[0].storeAction, MTLStoreAction::Store);
    EXPECT_EQ(pass.depthAttachment.loadAction, MTLLoadAction::Clear);
    // The drawn clear is an immediate quad: six indices from the quad index buffer.
    const std::vector<MTLCommandRecord> draws = OfKind(records, MTLCommandKind::DrawIndexedPrimitives);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].count, 6u);
    EXPECT_EQ(OfKind(records, MTLCommandKind::PresentDrawable).size(), 0u) << "this shell presents nothing";
    EXPECT_EQ(records.back().kind, MTLCommandKind::Commit);
    // The clear load action filled the back buffer (blue, green, red, alpha).
    uint8_t pixel[4] = {};
    m_ShellColor.texture->getBytes(pixel, 4, MTLRegionMake2D(799, 599, 1, 1), 0);
    EXPECT_EQ(pixel[2], 255);
    EXPECT_EQ(pixel[3], 255);
    EXPECT_EQ(Device().GetFrameNumber(), m_Frame);
    EXPECT_EQ(Device().GetCompletedFrame(), m_Frame);
}

TEST_F(MetalDeviceTest, BackBufferIsNeverLoadedAndEachFrameTakesANewCommandBuffer)
{
    BeginShellFrame();
    MTLCommandBuffer* first = MetalCurrentCommandBuffer();
    ASSERT_NE(first, nullptr);
    MetalRetain(first);
    Device().ImmediateBegin(GfxPrimitiveType::Quads);
    for (int i = 0; i < 4; ++i)
        Device().ImmediateVertex(float(i & 1), float(i >> 1), 0.0f);
    Device().ImmediateEnd();
    const std::vector<MTLCommandRecord> passes = OfKind(CurrentRecords(), MTLCommandKind::BeginRenderPass);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].pass.colorAttachments[0].loadAction, MTLLoadAction::DontCare);
    EXPECT_EQ(passes[0].pass.depthAttachment.loadAction, MTLLoadAction::DontCare);
    EndShellFrame();
    EXPECT_EQ(MetalCurrentCommandBuffer(), nullptr);
    Device().BeginFrame();
    EXPECT_NE(MetalCurrentCommandBuffer(), nullptr);
    EXPECT_NE(MetalCurrentCommandBuffer(), first);
    EXPECT_EQ(first->status(), MTLCommandBufferStatus::Completed);
    MetalRelease(first);
}

// What a pass does with contents that were discarded, cleared or neither.
TEST_F(MetalDeviceTest, LoadActionsFollowClearsAndDiscards)
{
    const struct
    {
        bool discardColor, discardDepth;
        uint32_t clearFlags;
        MTLLoadAction color, depth;
    } rows[] = {
        {false, false, kGfxClearColor, MTLLoadAction::Clear, MTLLoadAction::Load},
        {true, false, kGfxClearDepth, MTLLoadAction::DontCare, MTLLoadAction::Clear},
        {false, true, kGfxClearColor, MTLLoadAction::Clear, MTLLoadAction::DontCare},
        {true, true, 0, MTLLoadAction::DontCare, MTLLoadAction::DontCare},
    };
    BeginShellFrame();
    for (const auto& row : rows)
    {
        RenderSurfaceHandle color = Device().CreateRenderColorSurface(0, 32, 32, 1, 1, TextureDimension::Tex2D, 0, 0);
        RenderSurfaceHandle depth = Device().CreateRenderDepthSurface(0, 32, 32, 1, TextureDimension::Tex2D, 1, 0);
        if (row.discardColor)
            Device().DiscardContents(color);
        if (row.discardDepth)
            Device().DiscardContents(depth);
        Device().SetRenderTargets(1, &color, depth, 0, 0);
        const float black[4] = {};
        if (row.clearFlags != 0)
            Device().Clear(row.clearFlags, black, 1.0f, 0);
        else
            MetalEnsureRenderPass();
        MetalEndRenderPass();
        const MTLCommandRecord pass = OfKind(CurrentRecords(), MTLCommandKind::BeginRenderPass).back();
        EXPECT_EQ(pass.pass.colorAttachments[0].loadAction, row.color);
        EXPECT_EQ(pass.pass.depthAttachment.loadAction, row.depth);
        Device().DestroyRenderSurface(color);
        Device().DestroyRenderSurface(depth);
        EXPECT_EQ(color, nullptr);
    }
    EndShellFrame();
}

TEST_F(MetalDeviceTest, MultisampledColourAlwaysResolvesAndMultisampledDepthIsNeverStored)
{
    BeginShellFrame();
    RenderSurfaceHandle color = Device().CreateRenderColorSurface(0, 16, 16, 4, 1, TextureDimension::Tex2D, 0, 0);
    RenderSurfaceHandle depth = Device().CreateRenderDepthSurface(0, 16, 16, 4, TextureDimension::Tex2D, 1, 0);
    RenderSurfaceMetal* colorMetal = static_cast<RenderSurfaceMetal*>(color);
    colorMetal->storeAction = kMetalStoreDontCare;
    Device().SetRenderTargets(1, &color, depth, 0, 0);
    MetalEnsureRenderPass();
    const MTLCommandRecord pass = OfKind(CurrentRecords(), MTLCommandKind::BeginRenderPass).back();
    EXPECT_EQ(pass.pass.colorAttachments[0].storeAction, MTLStoreAction::MultisampleResolve);
    EXPECT_EQ(pass.pass.colorAttachments[0].resolveTexture, colorMetal->secondTexture);
    EXPECT_EQ(pass.pass.depthAttachment.storeAction, MTLStoreAction::DontCare);
    EndShellFrame();
    Device().DestroyRenderSurface(color);
    Device().DestroyRenderSurface(depth);
}

TEST_F(MetalDeviceTest, MipsAreGeneratedAtPassEndOnlyWhenAskedFor)
{
    const struct
    {
        uint32_t flags;
        size_t generations;
    } rows[] = {{kMipmapped | kGenerateMips, 1}, {kMipmapped, 0}, {kGenerateMips, 0}};
    for (const auto& row : rows)
    {
        BeginShellFrame();
        RenderSurfaceHandle color =
            Device().CreateRenderColorSurface(0, 64, 64, 1, 1, TextureDimension::Tex2D, 0, row.flags);
        Device().SetRenderTargets(1, &color, nullptr, 0, 0);
        const float white[4] = {1, 1, 1, 1};
        Device().Clear(kGfxClearColor, white, 1.0f, 0);
        const std::vector<MTLCommandRecord> records = EndShellFrame();
        const std::vector<MTLCommandRecord> generated = OfKind(records, MTLCommandKind::GenerateMipmaps);
        EXPECT_EQ(generated.size(), row.generations) << row.flags;
        if (!generated.empty())
        {
            EXPECT_EQ(generated[0].object, static_cast<RenderSurfaceMetal*>(color)->texture);
            uint8_t smallest[4] = {};
            static_cast<RenderSurfaceMetal*>(color)->texture->getBytes(smallest, 4, MTLRegionMake2D(0, 0, 1, 1), 6);
            EXPECT_EQ(smallest[0], 255) << "the cleared level 0 reaches the last level";
        }
        Device().DestroyRenderSurface(color);
    }
}

TEST_F(MetalDeviceTest, RedundantTargetChangesSplitNoPass)
{
    BeginShellFrame();
    RenderSurfaceHandle color = Device().CreateRenderColorSurface(0, 32, 32, 1, 1, TextureDimension::Tex2D, 0, 0);
    const int changesBefore = Device().GetFrameStats().renderTargetChanges;
    Device().SetRenderTargets(1, &color, nullptr, 0, 0);
    Device().SetRenderTargets(1, &color, nullptr, 0, 0);
    const float black[4] = {};
    Device().Clear(kGfxClearColor, black, 1.0f, 0);
    Device().SetRenderTargets(1, &color, nullptr, 0, 0);
    Device().Clear(kGfxClearColor, black, 1.0f, 0);
    EXPECT_EQ(Device().GetFrameStats().renderTargetChanges - changesBefore, 1);
    const std::vector<MTLCommandRecord> records = EndShellFrame();
    EXPECT_EQ(OfKind(records, MTLCommandKind::BeginRenderPass).size(), 1u);
    EXPECT_EQ(OfKind(records, MTLCommandKind::DrawIndexedPrimitives).size(), 1u);
    Device().DestroyRenderSurface(color);
}

TEST_F(MetalDeviceTest, ViewportAndScissorFollowTheTargetsMipLevel)
{
    BeginShellFrame();
    RenderSurfaceHandle color =
        Device().CreateRenderColorSurface(0, 512, 64, 1, 1, TextureDimension::Tex2D, 0, kMipmapped);
    Device().SetViewport(3, 4, 50, 60);
    Device().SetRenderTargets(1, &color, nullptr, 1, 0);
    int viewport[4];
    Device().GetViewport(viewport);
    EXPECT_EQ(viewport[2], 50) << "the device keeps the rectangle it was given";
    MetalGetViewport(viewport);
    EXPECT_EQ(viewport[2], 256);
    EXPECT_EQ(viewport[3], 32);
    Device().SetScissorRect(1, 1, 2, 2);
    Device().DisableScissor();
    int scissor[4];
    MetalGetScissorRect(scissor);
    EXPECT_EQ(scissor[0], 0);
    EXPECT_EQ(scissor[1], 0);
    EXPECT_EQ(scissor[2], 256);
    EXPECT_EQ(scissor[3], 32);
    MetalEnsureRenderPass();
    const MTLCommandRecord applied = OfKind(CurrentRecords(), MTLCommandKind::SetScissorRect).back();
    EXPECT_EQ(applied.scissor.width, 256u);
    EXPECT_EQ(applied.scissor.height, 32u);
    EXPECT_EQ(OfKind(CurrentRecords(), MTLCommandKind::BeginRenderPass).back().pass.colorAttachments[0].level, 1u);
    EndShellFrame();
    Device().DestroyRenderSurface(color);
}

// After a pass ends no target set is current: the sizes are 0, the scissor stays, and the next
// pass goes to the back buffer instead of reading surfaces that are not there.
TEST_F(MetalDeviceTest, WithNoTargetsCurrentTheNextPassDrawsIntoTheBackBuffer)
{
    BeginShellFrame();
    MetalEnsureRenderPass();
    MetalEndRenderPass();
    EXPECT_EQ(Device().GetCurrentTargetWidth(), 0);
    EXPECT_EQ(Device().GetCurrentTargetHeight(), 0);
    const int before[4] = {5, 6, 7, 8};
    MetalSetScissorRect(before);
    Device().DisableScissor();
    int scissor[4];
    MetalGetScissorRect(scissor);
    EXPECT_EQ(scissor[2], 7);
    const float black[4] = {};
    Device().Clear(kGfxClearColor, black, 1.0f, 0);
    const std::vector<MTLCommandRecord> passes = OfKind(CurrentRecords(), MTLCommandKind::BeginRenderPass);
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[1].pass.colorAttachments[0].texture, m_ShellColor.texture);
    EXPECT_EQ(Device().GetCurrentTargetWidth(), kScreenWidth);
    EndShellFrame();
}

TEST_F(MetalDeviceTest, ResolveMakesTheResolvedImageTheDestinationsTexture)
{
    BeginShellFrame();
    RenderSurfaceHandle source = Device().CreateRenderColorSurface(0, 8, 8, 2, 1, TextureDimension::Tex2D, 0, 0);
    const TextureID destinationID = 4242;
    RenderSurfaceHandle destination =
        Device().CreateRenderColorSurface(destinationID, 8, 8, 1, 1, TextureDimension::Tex2D, 0, 0);
    Device().ResolveColorSurface(source, destination);
    EXPECT_EQ(Device().GetNativeTexturePointer(destinationID), static_cast<RenderSurfaceMetal*>(source)->secondTexture);
    EndShellFrame();
    Device().DestroyRenderSurface(destination);
    EXPECT_EQ(Device().GetNativeTexturePointer(destinationID), nullptr);
    Device().DestroyRenderSurface(source);
}
} // namespace
