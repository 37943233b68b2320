#include "Kits/Host/HostGLContext.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESCaps.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <new>

namespace
{
constexpr int kSurfaceWidth = 64;
constexpr int kSurfaceHeight = 32;

// A real OpenGL ES 2.0 device on the host's EGL display, current for the test.
class GLES20DeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!OpenHeadlessGLDisplay(kSurfaceWidth, kSurfaceHeight))
            GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
        SetSelectedRenderingAPI(2);
        ConsoleCapture quiet;
        device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
        ASSERT_NE(device, nullptr);
        SetCurrentGfxDevice(device);
    }

    void TearDown() override
    {
        DestroyGfxDeviceGLES20(device);
        SetAppShellGLESHooks(AppShellGLESHooks());
    }

    GLint Integer(GLenum name) const
    {
        GLint value = -1;
        GetRealGLESDispatch().GetIntegerv(name, &value);
        return value;
    }
    bool Enabled(GLenum cap) const { return GetRealGLESDispatch().IsEnabled(cap) == GL_TRUE; }

    GfxDeviceGLES20* device = nullptr;
};

TEST_F(GLES20DeviceTest, CreationPrintsTheDeviceAndDriverLines)
{
    DestroyGfxDeviceGLES20(device);
    ConsoleCapture capture;
    device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
    ASSERT_NE(device, nullptr);
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_TRUE(capture.Contains("Creating OpenGLES2.0 graphics device\n"));
    EXPECT_TRUE(capture.Contains("Renderer: " + caps.rendererString + "\n"));
    EXPECT_TRUE(capture.Contains("Vendor:   " + caps.vendorString + "\n"));
    EXPECT_TRUE(capture.Contains("Version:  " + caps.versionString + "\n"));
    EXPECT_TRUE(capture.Contains("GL_OES_packed_depth_stencil"));
    EXPECT_NE(caps.rendererString.find("llvmpipe"), std::string::npos) << caps.rendererString;
    EXPECT_EQ(caps.driverVersionString.rfind("Mesa", 0), 0u) << caps.driverVersionString;
    EXPECT_EQ(device->GetRenderer(), GfxDeviceRenderer::OpenGLES20);
    EXPECT_TRUE(device->IsThreadable());
}

TEST_F(GLES20DeviceTest, CapabilitiesFollowMesasExtensionString)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const auto ext = [](const char* name) { return HasGLExtension(name); };
    struct Case
    {
        const char* name;
        bool actual;
        bool expected;
    };
    const Case cases[] = {
        {"anisotropic filtering", caps.hasAnisoFilter, ext("GL_EXT_texture_filter_anisotropic")},
        {"texture max level", caps.hasMipMaxLevel, ext("GL_APPLE_texture_max_level")},
        {"blend min/max", caps.hasBlendMinMax, ext("GL_EXT_blend_minmax")},
        {"DXT1", caps.supportsTextureFormat[10], ext("GL_EXT_texture_compression_s3tc")},
        {"DXT5", caps.supportsTextureFormat[12], ext("GL_EXT_texture_compression_s3tc")},
        {"BGRA", caps.supportsTextureFormat[14], ext("GL_EXT_texture_format_BGRA8888")},
        {"PVRTC", caps.supportsTextureFormat[30], ext("GL_IMG_texture_compression_pvrtc")},
        {"ETC1", caps.supportsTextureFormat[34], ext("GL_OES_compressed_ETC1_RGB8_texture")},
        {"ATC", caps.supportsTextureFormat[35], ext("GL_AMD_compressed_ATC_texture")},
        {"packed depth-stencil", caps.hasStencilInDepthTexture, ext("GL_OES_packed_depth_stencil")},
        {"two-sided stencil", caps.hasTwoSidedStencil, ext("GL_OES_packed_depth_stencil")},
        {"depth textures", caps.hasNativeDepthTexture, ext("GL_OES_depth_texture")},
        {"depth render texture", caps.supportsRenderTextureFormat[1], ext("GL_OES_depth_texture")},
        {"24-bit depth", caps.gles.has24BitDepth, ext("GL_OES_depth24")},
        {"shadow samplers", caps.hasNativeShadowMap, ext("GL_EXT_shadow_samplers")},
        {"half-float vertices", caps.hasHighPrecisionVertexHalf, ext("GL_OES_vertex_half_float")},
        {"map buffer", caps.gles.hasMapBuffer, ext("GL_OES_mapbuffer")},
        {"map buffer range", caps.gles.hasMapBufferRange, ext("GL_EXT_map_buffer_range")},
        {"draw buffers", caps.gles.hasDrawBuffers, ext("GL_NV_draw_buffers") && ext("GL_NV_fbo_color_attachments")},
        {"discard", caps.gles.hasDiscardFramebuffer, ext("GL_EXT_discard_framebuffer")},
        {"half-float linear", caps.gles.hasHalfLinearFilter, ext("GL_OES_texture_half_float_linear")},
        {"debug output", caps.gles.hasDebugOutput, ext("GL_KHR_debug")},
        {"debug markers", caps.gles.hasDebugMarkers, ext("GL_EXT_debug_marker")},
        {"QCOM alpha test", caps.gles.hasAlphaTestQCOM, ext("GL_QCOM_alpha_test")},
        {"APPLE multisample", caps.gles.hasAppleMSAA, ext("GL_APPLE_framebuffer_multisample")},
        {"red-green render texture", caps.supportsRenderTextureFormat[16], ext("GL_EXT_texture_rg")},
        {"PowerVR flag whatever the renderer", caps.gles.isPvrGpu, true},
        {"Mali flag", caps.gles.isMaliGpu, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
    EXPECT_EQ(caps.shaderCaps, 30);
    EXPECT_EQ(caps.maxLights, 4);
    EXPECT_EQ(caps.npot, ext("GL_OES_texture_npot") ? 2 : 1);
    EXPECT_GE(caps.maxTexUnits, 1);
    EXPECT_LE(caps.maxTexUnits, 32);
    EXPECT_EQ(caps.maxTexUnits, caps.maxTexImageUnits);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[0]);
    EXPECT_FALSE(caps.supportsRenderTextureFormat[8]);
    EXPECT_EQ(caps.gles.halfFloatType, 0x8D61u);
    EXPECT_EQ(GetGLESCapsForPrograms(), &caps.gles);
}

TEST_F(GLES20DeviceTest, ClearedFrameIsPresentedAndReadBack)
{
    int presents = 0;
    static int* s_Presents;
    s_Presents = &presents;
    AppShellGLESHooks hooks;
    hooks.present = [](const AppShellFrameStats&) {
        ++*s_Presents;
        PresentGLES();
    };
    SetAppShellGLESHooks(hooks);

    device->BeginFrame();
    EXPECT_TRUE(device->IsInsideFrame());
    const float red[4] = {1, 0, 0, 1};
    device->Clear(kGfxClearAll, red, 1.0f, 0);
    device->EndFrame();
    EXPECT_FALSE(device->IsInsideFrame());
    device->PresentFrame();
    EXPECT_EQ(presents, 1);

    int width = 0, height = 0;
    const uint8_t* pixels = GetLastPresentedFrame(width, height);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(width, kSurfaceWidth);
    ASSERT_EQ(height, kSurfaceHeight);
    for (int i : {0, width * height / 2, width * height - 1})
    {
        EXPECT_EQ(pixels[i * 4 + 0], 255);
        EXPECT_EQ(pixels[i * 4 + 1], 0);
        EXPECT_EQ(pixels[i * 4 + 2], 0);
        EXPECT_EQ(pixels[i * 4 + 3], 255);
    }

    TemporaryDirectory folder;
    const std::string path = folder.Path() + "/frame.png";
    ASSERT_TRUE(SaveLastPresentedFramePNG(path));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(GLES20DeviceTest, SavingWithoutAFrameOrIntoAMissingFolderFailsCleanly)
{
    TemporaryDirectory folder;
    device->BeginFrame();
    device->EndFrame();
    device->PresentFrame();
    ConsoleCapture capture;
    EXPECT_FALSE(SaveLastPresentedFramePNG(folder.Path() + "/missing/frame.png"));
    EXPECT_TRUE(capture.Contains("Could not save the frame"));
}

TEST_F(GLES20DeviceTest, SettingTheSameRecordTwiceIssuesNoSecondCall)
{
    GfxBlendState blend;
    blend.srcBlend = 5;
    blend.dstBlend = 10;
    GfxDepthState depth;
    depth.depthFunc = 2;
    GfxStencilState stencil;
    stencil.stencilEnable = true;
    GfxRasterState raster;
    raster.cullMode = 1;
    raster.depthBias = 2;
    const DeviceBlendState* blendRecord = device->CreateBlendState(blend);
    const DeviceDepthState* depthRecord = device->CreateDepthState(depth);
    const DeviceStencilState* stencilRecord = device->CreateStencilState(stencil);
    const DeviceRasterState* rasterRecord = device->CreateRasterState(raster);

    struct Case
    {
        const char* name;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"blend", [&] { device->SetBlendState(blendRecord, 0.5f); }},
        {"depth", [&] { device->SetDepthState(depthRecord); }},
        {"stencil", [&] { device->SetStencilState(stencilRecord, 3); }},
        {"raster", [&] { device->SetRasterState(rasterRecord); }},
        {"front face", [&] { device->SetUserBackfaceMode(true); }},
        {"scissor", [&] { device->DisableScissor(); }},
    };
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    for (const Case& c : cases)
    {
        counter.Reset();
        c.set();
        const int first = counter.CallCount();
        counter.Reset();
        c.set();
        EXPECT_EQ(counter.CallCount(), 0) << c.name << " after " << first << " calls";
    }
    // A new alpha reference reruns the blend path.
    counter.Reset();
    device->SetBlendState(blendRecord, 0.25f);
    EXPECT_EQ(GetGraphicsCaps().gles.hasAlphaTestQCOM ? 1 : 0, counter.CountOf("glEnable("));
}

TEST_F(GLES20DeviceTest, EqualDescriptorsShareOneRecord)
{
    GfxBlendState a, b;
    EXPECT_EQ(device->CreateBlendState(a), device->CreateBlendState(b));
    b.reserved = 1;
    EXPECT_NE(device->CreateBlendState(a), device->CreateBlendState(b));
    GfxDepthState depth;
    // Padding bytes differ but the fields do not.
    alignas(GfxDepthState) unsigned char bytes[sizeof(GfxDepthState)];
    std::memset(bytes, 0xAB, sizeof(bytes));
    GfxDepthState* dirty = new (bytes) GfxDepthState();
    dirty->depthWrite = depth.depthWrite;
    dirty->depthFunc = depth.depthFunc;
    EXPECT_EQ(device->CreateDepthState(depth), device->CreateDepthState(*dirty));
}

TEST_F(GLES20DeviceTest, AfterInvalidateADepthRecordEnablesTheDepthTest)
{
    device->InvalidateState();
    EXPECT_FALSE(Enabled(GL_DEPTH_TEST));
    EXPECT_EQ(Integer(GL_DEPTH_WRITEMASK), GL_FALSE);
    GfxDepthState depth;
    depth.depthWrite = true;
    depth.depthFunc = 2;
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    device->SetDepthState(device->CreateDepthState(depth));
    EXPECT_EQ(counter.CountOf("glEnable(2929)"), 1);
    EXPECT_TRUE(Enabled(GL_DEPTH_TEST));
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_EQ(Integer(GL_DEPTH_WRITEMASK), GL_TRUE);

    // A depth clear leaves the test off again, and the next record turns it back on.
    const float black[4] = {0, 0, 0, 0};
    device->Clear(kGfxClearDepth, black, 1.0f, 0);
    EXPECT_FALSE(Enabled(GL_DEPTH_TEST));
    depth.depthFunc = 4;
    device->SetDepthState(device->CreateDepthState(depth));
    EXPECT_TRUE(Enabled(GL_DEPTH_TEST));
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LEQUAL);
}

TEST_F(GLES20DeviceTest, FrontFaceIsClockwiseWhenMirroringAndUserFlipAgree)
{
    struct Case
    {
        bool mirrored, flipped;
        GLint expected;
    };
    for (const Case& c : {Case{false, false, GL_CW}, Case{true, false, GL_CCW}, Case{false, true, GL_CCW},
                          Case{true, true, GL_CW}})
    {
        device->SetWorldTransformType(1, c.mirrored);
        device->SetUserBackfaceMode(c.flipped);
        EXPECT_EQ(Integer(GL_FRONT_FACE), c.expected) << c.mirrored << " " << c.flipped;
    }
    device->SetWorldMatrixAndType(Matrix4x4f(), kUniformScaleTransform | kOddNegativeScaleTransform);
    device->SetUserBackfaceMode(false);
    EXPECT_EQ(Integer(GL_FRONT_FACE), GL_CCW);
}

TEST_F(GLES20DeviceTest, StateRecordsReachTheContext)
{
    GfxRasterState raster;
    raster.cullMode = 3;
    device->SetRasterState(device->CreateRasterState(raster));
    raster.cullMode = 0;
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    device->SetRasterState(device->CreateRasterState(raster));
    EXPECT_EQ(counter.CountOf("glDisable(2884)"), 1) << "mode 3 was cached even though it issued nothing";

    GfxStencilState stencil;
    stencil.stencilEnable = true;
    stencil.stencilFuncFront = 0;
    device->SetStencilState(device->CreateStencilState(stencil), 7);
    EXPECT_TRUE(Enabled(GL_STENCIL_TEST));
    EXPECT_EQ(Integer(GL_STENCIL_FUNC), GL_ALWAYS);
    EXPECT_EQ(Integer(GL_STENCIL_REF), 7);

    GfxBlendState blend;
    blend.srcBlend = 5;
    blend.dstBlend = 10;
    blend.renderTargetWriteMask = 8 | 1;
    device->SetBlendState(device->CreateBlendState(blend), 0.0f);
    EXPECT_TRUE(Enabled(GL_BLEND));
    EXPECT_EQ(Integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(Integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(mask[0], GL_TRUE);
    EXPECT_EQ(mask[1], GL_FALSE);
    EXPECT_EQ(mask[3], GL_TRUE);

    // Out-of-range engine values from data never index past the tables.
    GfxBlendState broken;
    broken.srcBlend = 99;
    broken.blendOp = -4;
    broken.alphaTest = 1000;
    device->SetBlendState(device->CreateBlendState(broken), 0.0f);
}

TEST_F(GLES20DeviceTest, ScissorWaitsForTheTargetsButIsEnabledAtOnce)
{
    device->BeginFrame();
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    device->SetScissorRect(1, 2, 3, 4);
    EXPECT_EQ(counter.CountOf("glEnable(3089)"), 1);
    EXPECT_EQ(counter.CountOf("glScissor("), 0);
    device->SetViewport(0, 0, 8, 8);
    EXPECT_EQ(counter.CountOf("glViewport("), 0);
    const float black[4] = {0, 0, 0, 0};
    device->Clear(0, black, 1.0f, 0);
    EXPECT_EQ(counter.CountOf("glScissor(1, 2, 3, 4)"), 1);
    EXPECT_EQ(counter.CountOf("glViewport(0, 0, 8, 8)"), 1);
    EXPECT_EQ(counter.CountOf("glClear(0)"), 1);
    int rect[4];
    device->GetScissorRect(rect);
    EXPECT_EQ(rect[3], 4);
    EXPECT_TRUE(device->IsScissorEnabled());
    device->DisableScissor();
    EXPECT_FALSE(Enabled(GL_SCISSOR_TEST));
    device->EndFrame();
}

TEST_F(GLES20DeviceTest, ContextLossReleasesGPUObjects)
{
    static int s_Reloads;
    s_Reloads = 0;
    GfxResourceReloadHooks reload;
    reload.reloadAllTextures = [] { ++s_Reloads; };
    reload.reloadAllShaders = [] { ++s_Reloads; };
    reload.releaseAllRenderTextures = [] { ++s_Reloads; };
    SetGfxResourceReloadHooks(reload);
    RecordingVBO vbo;
    device->LinkVertexBuffer(vbo);

    static bool s_Lost;
    AppShellGLESHooks hooks;
    hooks.queryContextLost = [](bool& lost) {
        lost = s_Lost;
        return true;
    };
    SetAppShellGLESHooks(hooks);

    s_Lost = false;
    EXPECT_TRUE(device->HandleInvalidState());
    EXPECT_EQ(vbo.forgotten, 0);
    s_Lost = true;
    EXPECT_TRUE(device->HandleInvalidState());
    EXPECT_EQ(vbo.forgotten, 1);
    EXPECT_EQ(s_Reloads, 3);
    EXPECT_EQ(device->GetState().currentProgram, -1);

    hooks.queryContextLost = [](bool&) { return false; };
    SetAppShellGLESHooks(hooks);
    EXPECT_FALSE(device->HandleInvalidState());
    SetGfxResourceReloadHooks(GfxResourceReloadHooks());
    vbo.GetListNode().Unlink();
}

TEST_F(GLES20DeviceTest, ProgramCacheSkipsTheSameProgram)
{
    DeviceStateGLES& state = device->GetState();
    CountingGLESDispatch counter(nullptr);
    UseProgramCached(state, 0);
    UseProgramCached(state, 0);
    EXPECT_EQ(counter.CountOf("glUseProgram("), 1);
    state.Invalidate();
    counter.Reset();
    UseProgramCached(state, 0);
    EXPECT_EQ(counter.CountOf("glUseProgram(0)"), 1);
}

TEST_F(GLES20DeviceTest, GLErrorsArePrintedAndIgnored)
{
    GetRealGLESDispatch().Enable(0xFFFF);
    ConsoleCapture capture;
    EXPECT_TRUE(CheckErrorGLES("Surface.cpp", 12));
    EXPECT_TRUE(capture.Contains("OpenGLES error 0x0500 in Surface.cpp:12\n"));
    EXPECT_FALSE(CheckErrorGLES("Surface.cpp", 13));
}

TEST_F(GLES20DeviceTest, AnErrorLeftByAnEarlierCallDoesNotFailTheCapture)
{
    GetRealGLESDispatch().Enable(0xFFFF);
    ConsoleCapture capture;
    std::vector<uint8_t> rgba(4 * 4 * 4);
    EXPECT_TRUE(device->CaptureScreenshot(0, 0, 4, 4, rgba.data()));
    EXPECT_TRUE(capture.Contains("OpenGLES error 0x0500 pending before glReadPixels\n"));
    EXPECT_FALSE(CheckErrorGLES("Surface.cpp", 14));
}

TEST_F(GLES20DeviceTest, DefaultRenderTextureFormatsOfTheBackBuffer)
{
    EXPECT_EQ(device->GetDefaultRTFormat(), 0);
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool half = caps.supportsRenderTextureFormat[2];
    caps.supportsRenderTextureFormat[2] = false;
    EXPECT_EQ(device->GetDefaultHDRRTFormat(), 0);
    caps.supportsRenderTextureFormat[2] = true;
    EXPECT_EQ(device->GetDefaultHDRRTFormat(), 2);
    caps.supportsRenderTextureFormat[2] = half;
}

TEST_F(GLES20DeviceTest, InjectedExtensionsChooseTheMultisamplePair)
{
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    counter.SetExtensions("GL_APPLE_framebuffer_multisample GL_IMG_multisampled_render_to_texture");
    GraphicsCaps caps;
    {
        ConsoleCapture quiet;
        InitCommonCapsGLES20(caps);
    }
    // Mesa answers every name with a function, so both pairs count as present.
    EXPECT_TRUE(caps.gles.hasAppleMSAA);
    EXPECT_TRUE(caps.gles.hasMSAARenderToTexture);
    EXPECT_EQ(caps.gles.maxSamplesEnum, 0x9135u);
    EXPECT_EQ(reinterpret_cast<void*>(GetGLESEntryPoints().RenderbufferStorageMultisample),
              GetGLProcAddress("glRenderbufferStorageMultisampleIMG"));
    EXPECT_NE(GetGLESEntryPoints().ResolveMultisampleFramebuffer, nullptr);
    EXPECT_FALSE(caps.gles.hasDiscardFramebuffer);

    counter.SetExtensions(nullptr);
    ResetGLExtensionStringCache();
}

TEST_F(GLES20DeviceTest, VendorFlagsComeFromTheRenderer)
{
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    counter.SetRenderer("Adreno (TM) 330");
    GraphicsCaps caps;
    {
        ConsoleCapture quiet;
        InitCapsGLES20(caps);
    }
    EXPECT_TRUE(caps.gles.isAdrenoGpu);
    EXPECT_TRUE(caps.gles.useHighpDefaultFSPrec);
    EXPECT_TRUE(caps.gles.pvrOrAdrenoQuirk);
    EXPECT_EQ(caps.hasStencilInDepthCubemap, HasGLExtension("GL_OES_depth_texture_cube_map"));
}

TEST(GLESDriverStrings, DriverVersionFollowsTheThirdWord)
{
    struct Case
    {
        const char* version;
        const char* expected;
    };
    const Case cases[] = {
        {"OpenGL ES 3.2 Mesa 22.3.6", "Mesa 22.3.6"},
        {"OpenGL ES 2.0", "n/a"},
        {"OpenGL ES 2.0 IMGSGX543-124.1  build 7", "IMGSGX543-124.1  build 7"},
        {"OpenGL ES-CM 1.1", "n/a"},
        {"WebGL ES 2.0 x", "n/a"},
        {"OpenGL ES x2.0 y", "n/a"},
        {nullptr, "n/a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseGLDriverVersion(c.version), c.expected) << (c.version ? c.version : "null");
}

TEST(GLESDriverStrings, VideoMemoryIsAQuarterOfTheNextPowerOfTwo)
{
    const int cases[][2] = {{1000, 256}, {1024, 256}, {1025, 512}, {1, 0}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(EstimateVideoMemoryMB(c[0]), c[1]) << c[0];
}

TEST(GLESDeviceCreation, RefusedContextFailsCreationCleanly)
{
    if (HostGLDisplayMissing())
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    ReleaseHostSurfaceGLES();
    HostGLSetRefusedContextVersion(3);
    EXPECT_EQ(SelectRenderingAPIGLES(), 2) << "the shell falls back to OpenGL ES 2.0";
    ReleaseHostSurfaceGLES();
    HostGLSetRefusedContextVersion(2);
    SetSelectedRenderingAPI(2);
    {
        ConsoleCapture capture;
        EXPECT_EQ(CreateGfxDeviceGLES20(), nullptr);
        EXPECT_TRUE(capture.Contains("Could not create an OpenGL ES 2 context"));
    }
    HostGLSetRefusedContextVersion(0);
    ReleaseHostSurfaceGLES();
    RegisterGfxDeviceGLES20();
    ConsoleCapture quiet;
    EXPECT_TRUE(StartGraphicsDevice());
    EXPECT_EQ(GetCurrentGfxDevice()->GetRenderer(), GfxDeviceRenderer::OpenGLES20);
    DestroyGfxDeviceGLES20(GetCurrentGfxDevice());
}
} // namespace
