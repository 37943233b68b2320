#include "Kits/Host/HostFolders.h"
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/BackBufferGLES30.h"
#include "Runtime/Gfx/GLES/BufferPoolGLES30.h"
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESCaps.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES30.h"
#include "Runtime/Gfx/GLES/TextureUploadGLES30.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/ImageView.h"
#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace GfxDeviceGLES30Test
{
namespace
{
constexpr int kWidth = 64;
constexpr int kHeight = 32;
constexpr int kFormatARGB32Target = 0; // render-texture format of 32-bit colour

using Pixel = std::array<uint8_t, 4>;

std::string Text(const char* format, long a, long b = 0, long c = 0, long d = 0)
{
    char line[160];
    std::snprintf(line, sizeof(line), format, a, b, c, d);
    return line;
}

// The 3.0 device on Mesa, started the player's way: the shell's choice of OpenGL ES 3 and
// the engine's device start-up.
class GLES30DeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ReleaseHostSurfaceGLES();
        SetHostUserDataFolder(dataFolder.Path());
        if (!OpenHeadlessGLDisplay(kWidth, kHeight))
            GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
        if (SelectRenderingAPIGLES() != 3)
            GTEST_SKIP() << "no OpenGL ES 3 context";
        RegisterGfxDeviceGLES30();
        // The record is process-wide: later tests of the 2.0 device find it as it was.
        savedCaps = std::make_unique<GraphicsCaps>(GetGraphicsCaps());
        {
            ConsoleCapture capture;
            ASSERT_TRUE(StartGraphicsDevice());
            creationText = capture.Text();
        }
        device = dynamic_cast<GfxDeviceGLES30*>(GetCurrentGfxDevice());
        ASSERT_NE(device, nullptr);
        GfxBlendState blend;
        device->SetBlendState(device->CreateBlendState(blend), 0.0f);
        device->SetDepthState(device->CreateDepthState(GfxDepthState{}));
    }

    void TearDown() override
    {
        if (device != nullptr)
        {
            for (RenderSurfaceHandle& surface : surfaces)
                device->DestroyRenderSurface(surface);
            DestroyGfxDeviceGLES20(device);
        }
        if (savedCaps != nullptr)
            GetGraphicsCaps() = *savedCaps;
        ResetGLExtensionStringCache();
        ReleaseHostSurfaceGLES();
        SetSelectedRenderingAPI(2);
        SetHostUserDataFolder("");
    }

    RenderSurfaceHandle Color(int width, int height, int samples = 1, TextureDimension dimension = TextureDimension::Tex2D,
                              int format = kFormatARGB32Target, bool texture = true)
    {
        surfaces.push_back(device->CreateRenderColorSurface(texture ? device->CreateTextureID() : 0, width, height,
                                                            samples, 0, dimension, format, 0));
        return surfaces.back();
    }

    RenderSurfaceHandle Depth(int width, int height, int depthFormat = 2)
    {
        surfaces.push_back(
            device->CreateRenderDepthSurface(0, width, height, 1, TextureDimension::Tex2D, depthFormat, 0));
        return surfaces.back();
    }

    void Target(RenderSurfaceHandle color, RenderSurfaceHandle depth, int face = -1)
    {
        device->SetRenderTargets(1, &color, depth, 0, face);
    }

    void BackBuffer()
    {
        Target(device->GetBackBufferColorSurface(), device->GetBackBufferDepthSurface());
    }

    void ClearTo(const Pixel& pixel)
    {
        const float color[4] = {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f};
        device->Clear(kGfxClearColor, color, 1.0f, 0);
    }

    std::vector<uint8_t> Read(int x, int y, int width, int height)
    {
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
        EXPECT_TRUE(device->CaptureScreenshot(x, y, width, height, rgba.data()));
        return rgba;
    }

    static Pixel At(const std::vector<uint8_t>& rgba, int width, int x, int y)
    {
        const size_t at = 4 * (static_cast<size_t>(y) * width + x);
        return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    }

    TemporaryDirectory dataFolder;
    GfxDeviceGLES30* device = nullptr;
    std::string creationText;
    std::unique_ptr<GraphicsCaps> savedCaps;
    std::vector<RenderSurfaceHandle> surfaces;
};

TEST_F(GLES30DeviceTest, TheShellsChoiceOfOpenGLES3CreatesTheDeviceWithTheThreeZeroCapabilities)
{
    EXPECT_NE(creationText.find("Creating OpenGL ES 3.0 graphics device\n"), std::string::npos);
    EXPECT_EQ(creationText.find("OpenGLES2.0"), std::string::npos);
    EXPECT_EQ(device->GetRenderer(), GfxDeviceRenderer::OpenGLES30);
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_EQ(caps.shaderCaps, 30);
    EXPECT_LE(caps.gles.maxAttributes, 11);
    EXPECT_GE(caps.gles.maxAttributes, 8);
    for (int format = 41; format <= 47; ++format)
        EXPECT_TRUE(caps.supportsTextureFormat[format]) << format;
    EXPECT_TRUE(caps.supportsTextureFormat[34]);
    for (int format = 48; format <= 59; ++format)
        EXPECT_EQ(caps.supportsTextureFormat[format], HasGLExtension("GL_KHR_texture_compression_astc_ldr")) << format;
    EXPECT_FALSE(caps.supportsTextureFormat[2]);
    EXPECT_TRUE(caps.gles.hasTransformFeedbackSkinning);
    EXPECT_TRUE(caps.gles.hasBufferRangeMapping);
    EXPECT_TRUE(caps.gles.hasUniformBuffers);
    EXPECT_TRUE(caps.has3DTexture);
    EXPECT_FALSE(caps.hasRenderTextureMips);
    EXPECT_TRUE(caps.hasHalfFloatLinearFilter);
    EXPECT_TRUE(caps.hasSampleableDepthBuffer);
    EXPECT_FALSE(caps.hasAutoMultiSampleResolve);
    EXPECT_FALSE(caps.gles.isEmulator);
    EXPECT_EQ(caps.gles.halfFloatType, static_cast<uint32_t>(GL_HALF_FLOAT));
    EXPECT_EQ(device->GetDefaultRTFormat(), 0);
    EXPECT_EQ(device->GetDefaultHDRRTFormat(), 2);
    // The back buffer stays the two stand-ins, sized as the shell's drawable.
    const RenderSurfaceGLES30* color = AsSurfaceGLES30(device->GetBackBufferColorSurface());
    const RenderSurfaceGLES30* depth = AsSurfaceGLES30(device->GetBackBufferDepthSurface());
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);
    EXPECT_TRUE(color->IsDummy() && color->backBuffer && color->colorSurface);
    EXPECT_TRUE(depth->IsDummy() && depth->backBuffer && !depth->colorSurface);
    EXPECT_EQ(color->width, kWidth);
    EXPECT_EQ(depth->height, kHeight);
    // The drawable is drawn through a framebuffer of the device's own, never framebuffer 0.
    ASSERT_NE(GetDefaultFramebufferGLES30(), nullptr);
    EXPECT_NE(GetDefaultFramebufferGLES30()->framebuffer, 0u);
    EXPECT_EQ(device->GetCurrentFramebuffer(), GetDefaultFramebufferGLES30());
}

TEST_F(GLES30DeviceTest, ARendererNamedAsTheMaliEmulatorTurnsTheEmulatorQuirksOn)
{
    struct Case
    {
        const char* renderer;
        bool emulator;
    };
    for (const Case& c : {Case{"Mali OpenGL ES Emulator Revision r2p0", true}, Case{"llvmpipe (LLVM 15.0.6)", false}})
    {
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        counting.SetRenderer(c.renderer);
        ResetGLExtensionStringCache();
        {
            ConsoleCapture quiet;
            InitCapsGLES30(GetGraphicsCaps());
        }
        EXPECT_EQ(GetGraphicsCaps().gles.isEmulator, c.emulator) << c.renderer;
        // The emulator hands out a deleted name again: one more is generated and never used.
        const TextureID texture = device->CreateTextureID();
        const uint8_t pixel[4] = {1, 2, 3, 4};
        device->UploadTexture2D(texture, TextureDimension::Tex2D, pixel, 4, 1, 1, 4, 1, 0, 0, 0);
        counting.Reset();
        device->DeleteTexture(texture);
        EXPECT_EQ(counting.CountOf("glDeleteTextures("), 1) << c.renderer;
        EXPECT_EQ(counting.CountOf("glGenTextures("), c.emulator ? 1 : 0) << c.renderer;
    }
}

TEST_F(GLES30DeviceTest, TheFramebufferCacheMakesOneFramebufferPerSetAndDropsOnlyThoseOfADestroyedSurface)
{
    RenderSurfaceHandle first = Color(16, 16), second = Color(16, 16), depth = Depth(16, 16, 1);
    EXPECT_EQ(AsSurfaceGLES30(depth)->internalFormat, static_cast<uint32_t>(GL_DEPTH24_STENCIL8));
    CountingGLESDispatch counting(&GetRealGLESDispatch());
    Target(first, depth);
    FramebufferGLES30* record = device->GetCurrentFramebuffer();
    BackBuffer();
    Target(first, depth);
    EXPECT_EQ(device->GetCurrentFramebuffer(), record);
    EXPECT_EQ(counting.CountOf("glGenFramebuffers("), 1);
    // An unchanged set binds nothing and counts no change.
    const int changes = device->GetFrameStats().renderTargetChanges;
    counting.Reset();
    Target(first, depth);
    EXPECT_EQ(counting.CountOf("glBindFramebuffer("), 0);
    EXPECT_EQ(device->GetFrameStats().renderTargetChanges, changes);
    Target(second, depth);
    FramebufferGLES30* other = device->GetCurrentFramebuffer();
    Target(first, depth);
    ASSERT_NE(other, record);
    const size_t cached = device->GetFramebufferCache().FramebufferCount();

    // Destroying the current surface: its framebuffer goes, the other stays, the default
    // framebuffer becomes current and the cached state is kept.
    const void* blend = device->GetState().currentBlendState;
    ASSERT_NE(blend, nullptr);
    counting.Reset();
    device->DestroyRenderSurface(surfaces[0]);
    EXPECT_EQ(counting.CountOf("glDeleteFramebuffers("), 1);
    EXPECT_EQ(device->GetFramebufferCache().FramebufferCount(), cached - 1);
    EXPECT_EQ(device->GetCurrentFramebuffer(), GetDefaultFramebufferGLES30());
    EXPECT_EQ(device->GetState().currentBlendState, blend);
    Target(second, depth);
    EXPECT_EQ(device->GetCurrentFramebuffer(), other);
}

TEST_F(GLES30DeviceTest, CubeFacesAreClampedAndIncompleteSetsAreReportedWithTheStatusName)
{
    RenderSurfaceHandle cube = Color(8, 8, 1, TextureDimension::Cube);
    struct Case
    {
        int face;
        GLenum attached;
    };
    for (const Case& c : {Case{9, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z}, Case{-3, GL_TEXTURE_CUBE_MAP_POSITIVE_X},
                          Case{2, GL_TEXTURE_CUBE_MAP_POSITIVE_Y}})
    {
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        ConsoleCapture capture;
        Target(cube, nullptr, c.face);
        bool found = false;
        for (const std::string& call : counting.Calls())
            found |= call.rfind(Text("glFramebufferTexture2D(36160, 36064, %ld,", c.attached), 0) == 0;
        EXPECT_TRUE(found) << c.face;
        EXPECT_EQ(capture.Text().find("not complete"), std::string::npos) << capture.Text();
    }
    // A colour surface of a depth-only render-texture format has no colour storage.
    RenderSurfaceHandle broken = Color(8, 8, 1, TextureDimension::Tex2D, 1);
    ConsoleCapture capture;
    Target(broken, nullptr);
    EXPECT_NE(capture.Text().find("Framebuffer is not complete: INCOMPLETE_ATTACHMENT"), std::string::npos)
        << capture.Text();
    struct Status
    {
        uint32_t status;
        const char* name;
    };
    for (const Status& s : {Status{0x8CD6, "INCOMPLETE_ATTACHMENT"}, Status{0x8CD7, "INCOMPLETE_MISSING_ATTACHMENT"},
                            Status{0x8CD9, "INCOMPLETE_DIMENSIONS"}, Status{0x8CDD, "UNSUPPORTED"},
                            Status{0x8CDB, "unknown error"}})
        EXPECT_STREQ(FramebufferStatusNameGLES30(s.status), s.name);
}

TEST_F(GLES30DeviceTest, DiscardedSurfacesAreInvalidatedAtTheirNextBindAndTheCurrentOnesAtOnce)
{
    RenderSurfaceHandle colors[4] = {Color(8, 8), Color(8, 8), Color(8, 8), Color(8, 8)};
    RenderSurfaceHandle depth = Depth(8, 8);
    RenderSurfaceHandle dummyDepth = Depth(8, 8, 0);
    ASSERT_TRUE(AsSurfaceGLES30(dummyDepth)->IsDummy());
    CountingGLESDispatch counting(&GetRealGLESDispatch());
    for (RenderSurfaceHandle& color : colors)
        device->DiscardContents(color);
    device->DiscardContents(depth);
    EXPECT_EQ(counting.CountOf("glInvalidateFramebuffer("), 0);
    device->SetRenderTargets(4, colors, depth, 0, -1);
    EXPECT_EQ(counting.CountOf("glInvalidateFramebuffer(36160, 6, [36064, 36065, 36066, 36067, 36096, 36128])"), 1);
    EXPECT_EQ(counting.CountOf("glDrawBuffers(4, [36064, 36065, 36066, 36067])"), 1);
    // Flags are cleared by that bind: binding again later invalidates nothing.
    BackBuffer();
    device->SetRenderTargets(4, colors, depth, 0, -1);
    EXPECT_EQ(counting.CountOf("glInvalidateFramebuffer("), 1);

    // The depth surface of the bound framebuffer is invalidated at once.
    counting.Reset();
    device->DiscardContents(depth);
    EXPECT_EQ(counting.CountOf("glInvalidateFramebuffer(36160, 1, [33306])"), 1);

    // A dummy depth surface is never attached and never invalidated.
    counting.Reset();
    device->DiscardContents(dummyDepth);
    Target(colors[0], dummyDepth);
    EXPECT_EQ(counting.CountOf("glFramebufferRenderbuffer(36160, 36096"), 0);
    EXPECT_EQ(counting.CountOf("glInvalidateFramebuffer("), 0);
}

TEST_F(GLES30DeviceTest, MultisampledTargetsAreResolvedAndReadByBlitting)
{
    const int maxSamples = GetGraphicsCaps().gles.maxSamples;
    ASSERT_GE(maxSamples, 4);
    RenderSurfaceHandle multisampled = Color(64, 32, 4);
    RenderSurfaceHandle resolved = Color(64, 32);
    ASSERT_EQ(AsSurfaceGLES30(multisampled)->kind, SurfaceKindGLES30::Renderbuffer);
    EXPECT_EQ(multisampled->samples, 4);
    EXPECT_EQ(AsSurfaceGLES30(resolved)->kind, SurfaceKindGLES30::Texture2D);
    // More samples than Mesa has are clamped to its maximum.
    EXPECT_EQ(Color(8, 8, maxSamples * 4)->samples, maxSamples);
    Target(multisampled, nullptr);
    ClearTo({10, 200, 30, 255});

    CountingGLESDispatch counting(&GetRealGLESDispatch());
    std::vector<uint8_t> rgba(32 * 16 * 4, 0);
    ASSERT_TRUE(device->CaptureScreenshot(4, 8, 32, 16, rgba.data()));
    EXPECT_EQ(counting.CountOf("glBlitFramebuffer(0, 0, 36, 24, 0, 0, 36, 24, 16384, 9728)"), 1);
    EXPECT_EQ(counting.CountOf("glReadPixels(4, 8, 32, 16, 6408, 5121"), 1);
    EXPECT_EQ(At(rgba, 32, 31, 15), (Pixel{10, 200, 30, 255}));

    counting.Reset();
    device->ResolveColorSurface(multisampled, resolved);
    EXPECT_EQ(counting.CountOf("glBlitFramebuffer(0, 0, 64, 32, 0, 0, 64, 32, 16384, 9728)"), 1);
    Target(resolved, nullptr);
    EXPECT_EQ(At(Read(0, 0, 64, 32), 64, 40, 20), (Pixel{10, 200, 30, 255}));
}

TEST_F(GLES30DeviceTest, ScreenshotsOfTargetsWithoutAReadableColourFormatAreRefused)
{
    if (!GetGraphicsCaps().supportsRenderTextureFormat[2])
        GTEST_SKIP() << "no half-float render textures";
    RenderSurfaceHandle half = Color(8, 8, 1, TextureDimension::Tex2D, 2);
    Target(half, nullptr);
    ConsoleCapture capture;
    std::vector<uint8_t> rgba(8 * 8 * 4);
    EXPECT_FALSE(device->CaptureScreenshot(0, 0, 8, 8, rgba.data()));
    EXPECT_TRUE(capture.Contains("Active FBO is not compatible with screenshots"));
}

TEST_F(GLES30DeviceTest, GrabsCopyWithoutACurrentFramebufferAndBlitOtherwise)
{
    RenderSurfaceHandle grabbed = Color(16, 8);
    BackBuffer();
    ClearTo({250, 10, 20, 255});
    {
        // Before any target is set the default framebuffer is read by a copy.
        FramebufferGLES30* current = device->GetCurrentFramebuffer();
        device->SetCurrentFramebuffer(nullptr);
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        device->GrabIntoRenderTexture(grabbed, nullptr, 2, 3, 16, 8);
        EXPECT_EQ(counting.CountOf("glCopyTexSubImage2D(3553, 0, 0, 0, 2, 3, 16, 8)"), 1);
        EXPECT_EQ(counting.CountOf("glBlitFramebuffer("), 0);
        device->SetCurrentFramebuffer(current);
    }
    Target(grabbed, nullptr);
    EXPECT_EQ(At(Read(0, 0, 16, 8), 16, 15, 7), (Pixel{250, 10, 20, 255}));
    ClearTo({0, 0, 0, 0});

    BackBuffer();
    ClearTo({5, 100, 250, 255});
    {
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        device->GrabIntoRenderTexture(grabbed, nullptr, 2, 3, 16, 8);
        // Off the origin: the whole source is copied first, then the rectangle.
        EXPECT_EQ(counting.CountOf(Text("glBlitFramebuffer(0, 0, %ld, %ld, 0, 0, %ld, %ld", kWidth, kHeight, kWidth,
                                        kHeight)),
                  1);
        EXPECT_EQ(counting.CountOf("glBlitFramebuffer(2, 3, 18, 11, 0, 0, 16, 8, 16384, 9728)"), 1);
        EXPECT_EQ(counting.CountOf("glCopyTexSubImage2D("), 0);
    }
    EXPECT_EQ(device->GetCurrentFramebuffer(), GetDefaultFramebufferGLES30());
    Target(grabbed, nullptr);
    EXPECT_EQ(At(Read(0, 0, 16, 8), 16, 0, 0), (Pixel{5, 100, 250, 255}));

    RenderSurfaceHandle multisampled = Color(16, 8, 4);
    ConsoleCapture capture;
    CountingGLESDispatch counting(&GetRealGLESDispatch());
    device->GrabIntoRenderTexture(multisampled, nullptr, 0, 0, 16, 8);
    EXPECT_TRUE(capture.Contains("GrabIntoRenderTexture(): Grabbing to MSAA RenderSurfaces is not supported"));
    EXPECT_EQ(counting.CountOf("glBlitFramebuffer("), 0);
}

TEST_F(GLES30DeviceTest, ReadbackWritesAnExactRGBA32ImageDirectlyAndOthersThroughTheBlitter)
{
    BackBuffer();
    ClearTo({40, 80, 120, 255});
    struct Case
    {
        const char* name;
        int imageWidth;
        int format;
        int destX;
        int bytesPerPixel;
    };
    for (const Case& c : {Case{"exact RGBA32", 8, 4, 0, 4}, Case{"wider RGBA32", 12, 4, 2, 4},
                          Case{"RGB24", 8, 3, 0, 3}})
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(c.imageWidth) * 6 * c.bytesPerPixel, 7);
        ImageView image(c.imageWidth, 6, c.imageWidth * c.bytesPerPixel, c.format, pixels.data());
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        EXPECT_TRUE(device->ReadbackImage(image, 1, 1, 8, 4, c.destX, 2)) << c.name;
        EXPECT_EQ(counting.CountOf("glReadPixels(1, 1, 8, 4, 6408, 5121"), 1) << c.name;
        const uint8_t* row2 = pixels.data() + static_cast<size_t>(2) * c.imageWidth * c.bytesPerPixel;
        const uint8_t* read = row2 + c.destX * c.bytesPerPixel;
        EXPECT_EQ(read[0], 40) << c.name;
        EXPECT_EQ(read[1], 80) << c.name;
        EXPECT_EQ(read[2], 120) << c.name;
        // Rows outside the rectangle are left alone.
        EXPECT_EQ(pixels[0], 7) << c.name;
        if (c.destX > 0)
        {
            EXPECT_EQ(row2[0], 7) << c.name;
        }
    }
}

// Texture uploads: what reaches GL for each path, and what the console says.
struct UploadCall
{
    std::string warning;
    std::string call; // a GL call that must be made
};

TEST_F(GLES30DeviceTest, TexturesTakeThePlainConvertedDecompressedCompressedOrSRGBPath)
{
    const bool astc = GetGraphicsCaps().supportsTextureFormat[48];
    struct Case
    {
        const char* name;
        int format;
        int colorSpace;
        const char* warning;
        std::string call;
    };
    std::vector<Case> cases = {
        {"plain RGBA32", 4, 0, "", "glTexImage2D(3553, 0, 32856, 8, 8, 0, 6408, 5121, ptr)"},
        {"converted ARGB32", 5, 0, "WARNING: no native support for texture format 5, converting to 4!\n",
         "glTexImage2D(3553, 0, 32856, 8, 8, 0, 6408, 5121, ptr)"},
        {"converted BGR24", 8, 0, "WARNING: no native support for texture format 8, converting to 3!\n",
         "glTexImage2D(3553, 0, 32849, 8, 8, 0, 6407, 5121, ptr)"},
        {"decompressed PVRTC", 33, 0, "WARNING: PVRTC compressed texture format not supported, decompressing!\n",
         "glTexImage2D(3553, 0, 32856, 8, 8, 0, 6408, 5121, ptr)"},
        {"native ETC2", 45, 0, "", "glCompressedTexImage2D(3553, 0, 37492, 8, 8, 0, 32, ptr)"},
        {"sRGB RGBA32 (1)", 4, 1, "", "glTexImage2D(3553, 0, 35907, 8, 8, 0, 6408, 5121, ptr)"},
        {"sRGB RGB24 (2)", 3, 2, "", "glTexImage2D(3553, 0, 35905, 8, 8, 0, 6407, 5121, ptr)"},
        {"linear RGB24 (0)", 3, 0, "", "glTexImage2D(3553, 0, 32849, 8, 8, 0, 6407, 5121, ptr)"},
    };
    if (astc)
        cases.push_back({"native ASTC", 48, 0, "", "glCompressedTexImage2D(3553, 0, 37808, 8, 8, 0, 64, ptr)"});
    for (const Case& c : cases)
    {
        std::vector<uint8_t> data(GetTextureImageSize(8, 8, c.format), 0x40);
        const TextureID texture = device->CreateTextureID();
        for (int upload = 0; upload < 2; ++upload)
        {
            CountingGLESDispatch counting(&GetRealGLESDispatch());
            ConsoleCapture capture;
            device->UploadTexture2D(texture, TextureDimension::Tex2D, data.data(), static_cast<int>(data.size()), 8,
                                    8, c.format, 1, 0, 0, c.colorSpace);
            // The warnings are printed on every upload.
            EXPECT_EQ(capture.Text().rfind(c.warning, 0), 0u) << c.name << ": " << capture.Text();
            EXPECT_EQ(counting.CountOf(c.call), 1) << c.name;
            EXPECT_EQ(counting.CountOf("glTexParameteri(3553, 33085, 0)"), 1) << c.name;
        }
        device->DeleteTexture(texture);
    }
}

TEST_F(GLES30DeviceTest, SkippedLevelsShrinkTheChainAndNeverLeaveANegativeMaximumLevel)
{
    struct Case
    {
        int size, levels, skipped;
        int uploadedSize, uploadedLevels;
    };
    for (const Case& c : {Case{128, 8, 3, 16, 5}, Case{256, 9, 2, 64, 7}, Case{8, 4, 20, 1, 1}})
    {
        const size_t bytes = GetMipChainSize(c.size, c.size, 4, c.levels);
        std::vector<uint8_t> data(bytes, 9);
        const TextureID texture = device->CreateTextureID();
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        device->UploadTexture2D(texture, TextureDimension::Tex2D, data.data(), static_cast<int>(bytes), c.size, c.size, 4,
                                c.levels, 0, c.skipped, 0);
        EXPECT_EQ(counting.CountOf("glTexImage2D("), c.uploadedLevels) << c.size;
        EXPECT_EQ(counting.CountOf(Text("glTexImage2D(3553, 0, 32856, %ld, %ld,", c.uploadedSize, c.uploadedSize)), 1)
            << c.size;
        EXPECT_EQ(counting.CountOf(Text("glTexParameteri(3553, 33085, %ld)", c.uploadedLevels - 1)), 1) << c.size;
        device->DeleteTexture(texture);
    }
}

TEST_F(GLES30DeviceTest, CubeMapsCountSixFacesAndRefusedFormatsUploadNothing)
{
    const size_t face = GetMipChainSize(8, 8, 4, 4);
    std::vector<uint8_t> data(face * 6, 3);
    const TextureID cube = device->CreateTextureID();
    const uint64_t before = GetRegisteredExternalBytes();
    {
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        device->UploadTextureCube(cube, data.data(), static_cast<int>(data.size()), static_cast<int>(face), 8, 4, 4, 0,
                                  0);
        EXPECT_EQ(counting.CountOf("glTexImage2D("), 4 * 6);
        EXPECT_EQ(counting.CountOf("glTexParameteri(34067, 33085, 3)"), 1);
    }
    EXPECT_EQ(GetRegisteredExternalBytes() - before, face * 6);
    device->DeleteTexture(cube);

    struct Case
    {
        const char* name;
        int format;
        const char* message;
        int texImageCalls;
    };
    for (const Case& c : {Case{"no GL row", 15, "Format not supported: 15!", 0},
                          Case{"BGRA32 converted", 14, "converting to 4!", 1}})
    {
        std::vector<uint8_t> pixels(GetTextureImageSize(4, 4, c.format) + 64, 1);
        const TextureID texture = device->CreateTextureID();
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        ConsoleCapture capture;
        device->UploadTexture2D(texture, TextureDimension::Tex2D, pixels.data(), 0, 4, 4, c.format, 1, 0, 0, 0);
        EXPECT_TRUE(capture.Contains(c.message)) << c.name << ": " << capture.Text();
        EXPECT_EQ(counting.CountOf("glTexImage2D("), c.texImageCalls) << c.name;
        device->DeleteTexture(texture);
    }
}

TEST_F(GLES30DeviceTest, ThreeDimensionalTexturesAreUploadedAndCompressedOnesRefused)
{
    // 4 x 4 x 2 RGBA32: slice 0 red, slice 1 green.
    std::vector<uint8_t> volume(4 * 4 * 2 * 4);
    for (size_t at = 0; at < volume.size(); at += 4)
    {
        const bool second = at >= volume.size() / 2;
        volume[at] = second ? 0 : 255;
        volume[at + 1] = second ? 255 : 0;
        volume[at + 2] = 0;
        volume[at + 3] = 255;
    }
    const TextureID texture = device->CreateTextureID();
    {
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        device->UploadTexture3D(texture, volume.data(), static_cast<int>(volume.size()), 4, 4, 2, 4, 1, 0);
        EXPECT_EQ(counting.CountOf("glTexImage3D(32879, 0, 32856, 4, 4, 2, 0, 6408, 5121, ptr)"), 1);
        EXPECT_EQ(counting.CountOf("glTexParameteri(32879, 33085, 0)"), 1);
    }
    device->SetTextureParams(texture, TextureDimension::Tex3D, 0, 1, 1, false, 0);

    // Sampled in a draw: the slice at r = 0.75 is the green one.
    const GLESDispatch& gl = GetRealGLESDispatch();
    const char* vertex = "#version 300 es\nin vec2 p;\nvoid main() { gl_Position = vec4(p, 0.0, 1.0); }\n";
    const char* fragment = "#version 300 es\nprecision mediump float;\nprecision mediump sampler3D;\n"
                           "uniform sampler3D volume;\nout vec4 color;\n"
                           "void main() { color = texture(volume, vec3(0.5, 0.5, 0.75)); }\n";
    const auto compile = [&](GLenum type, const char* source) {
        const GLuint shader = gl.CreateShader(type);
        gl.ShaderSource(shader, 1, &source, nullptr);
        gl.CompileShader(shader);
        return shader;
    };
    const GLuint program = gl.CreateProgram();
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex), fs = compile(GL_FRAGMENT_SHADER, fragment);
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.BindAttribLocation(program, 0, "p");
    gl.LinkProgram(program);
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    ASSERT_EQ(linked, GL_TRUE);
    BackBuffer();
    device->SetViewport(0, 0, kWidth, kHeight);
    device->SetDepthState(device->CreateDepthState(GfxDepthState{false, 8}));
    ClearTo({0, 0, 0, 0});
    gl.UseProgram(program);
    device->GetState().currentProgram = static_cast<int32_t>(program);
    device->SetTexture(0, 0, 0, texture, TextureDimension::Tex3D, 0.0f);
    gl.Uniform1i(gl.GetUniformLocation(program, "volume"), 0);
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    gl.EnableVertexAttribArray(0);
    gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl.DisableVertexAttribArray(0);
    EXPECT_EQ(At(Read(0, 0, kWidth, kHeight), kWidth, 10, 10), (Pixel{0, 255, 0, 255}));
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    device->GetState().currentProgram = -1;
    gl.UseProgram(0);
    gl.DeleteProgram(program);
    device->DeleteTexture(texture);

    const TextureID compressed = device->CreateTextureID();
    std::vector<uint8_t> blocks(GetTextureImageSize(4, 4, 45) * 2, 0);
    CountingGLESDispatch counting(&GetRealGLESDispatch());
    ConsoleCapture capture;
    device->UploadTexture3D(compressed, blocks.data(), static_cast<int>(blocks.size()), 4, 4, 2, 45, 1, 0);
    EXPECT_TRUE(capture.Contains("Compressed 3D textures are not supported!")) << capture.Text();
    EXPECT_EQ(counting.CountOf("glTexImage3D("), 0);
    EXPECT_NE(device->GetNativeTexturePointer(compressed), nullptr);
    device->DeleteTexture(compressed);
}
} // namespace
} // namespace GfxDeviceGLES30Test

namespace GfxDeviceGLES30Test
{
namespace
{
// Decoded rows are as long as the level rounded up to whole blocks: a 6 x 6 level reaches GL
// with its rows where the decoder put them, not skewed by reading them as packed 6-pixel rows.
TEST_F(GLES30DeviceTest, ASmallDecodedLevelReadsBackAsTheDecoderWroteIt)
{
    constexpr int kFormatPVRTC4 = 33, kSize = 6, kPadded = 8;
    ASSERT_FALSE(GetGraphicsCaps().supportsTextureFormat[kFormatPVRTC4]);
    std::vector<uint8_t> blocks(GetTextureImageSize(kSize, kSize, kFormatPVRTC4));
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<uint8_t>(i * 37 + 11);
    std::vector<uint8_t> expected(kPadded * kPadded * 4, 0);
    ASSERT_TRUE(DecompressTextureImage(kFormatPVRTC4, kSize, kSize, blocks.data(), blocks.size(), kPadded, kPadded,
                                       expected.data()));
    const TextureID texture = device->CreateTextureID();
    {
        ConsoleCapture capture;
        device->UploadTexture2D(texture, TextureDimension::Tex2D, blocks.data(), static_cast<int>(blocks.size()),
                                kSize, kSize, kFormatPVRTC4, 1, 0, 0, 0);
        EXPECT_EQ(capture.Text().find("failed"), std::string::npos) << capture.Text();
    }
    // Read the level back through a framebuffer of its own.
    const GLESDispatch& gl = GetRealGLESDispatch();
    GLuint framebuffer = 0;
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                            static_cast<GLuint>(device->GetNativeTextureID(texture)), 0);
    ASSERT_EQ(gl.CheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    std::vector<uint8_t> read(kSize * kSize * 4, 0);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    gl.BindFramebuffer(GL_FRAMEBUFFER, GetDefaultFramebufferGLES30()->framebuffer);
    gl.DeleteFramebuffers(1, &framebuffer);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            for (int channel = 0; channel < 4; ++channel)
                ASSERT_EQ(read[(y * kSize + x) * 4 + channel], expected[(y * kPadded + x) * 4 + channel])
                    << x << ", " << y;
    device->DeleteTexture(texture);
}
} // namespace
} // namespace GfxDeviceGLES30Test

namespace GfxDeviceGLES30Test
{
namespace
{
TEST_F(GLES30DeviceTest, AnEnabledStencilTestWithCompareFunctionZeroNeverPasses)
{
    GfxStencilState never;
    never.stencilEnable = true;
    never.stencilFuncFront = never.stencilFuncBack = 0;
    const auto* record = static_cast<const DeviceStencilStateGLES*>(device->CreateStencilState(never));
    EXPECT_EQ(record->stencilFuncFront, static_cast<GLenum>(GL_NEVER));
    EXPECT_EQ(record->stencilFuncBack, static_cast<GLenum>(GL_NEVER));
    GfxStencilState always = never;
    always.stencilFuncFront = always.stencilFuncBack = 8;
    EXPECT_EQ(static_cast<const DeviceStencilStateGLES*>(device->CreateStencilState(always))->stencilFuncFront,
              static_cast<GLenum>(GL_ALWAYS));
}

// Immediate mode on the 3.0 device keeps vertices of its own layout: a batch under 2048 bytes is
// drawn from client memory, a larger one through a buffer of the pool (handed back, the GPU still
// reading it), and quads read one pooled index buffer filled on the first quad draw.
TEST_F(GLES30DeviceTest, ImmediateModeDrawsSmallBatchesFromMemoryAndLargeOnesThroughPooledBuffers)
{
    device->BeginFrame();
    BackBuffer();
    device->SetViewport(0, 0, kWidth, kHeight);
    const float black[4] = {0, 0, 0, 1};
    device->Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
    device->SetFFLighting(false, false, 0);
    TextureCombinersHandle* none = device->CreateTextureCombiners(0, nullptr, nullptr, true, false);
    const float noColors[4] = {0, 0, 0, 0};
    device->SetTextures(none, nullptr, noColors);
    BufferPoolGLES30& pool = GetBufferPoolGLES30();
    const auto pending = [&] { return pool.GetPending().size(); };
    const auto quad = [&](float left, float right, float r, float g, float b) {
        device->ImmediateColor(r, g, b, 1.0f);
        for (const auto& [x, y] : {std::pair{left, -1.0f}, {right, -1.0f}, {right, 1.0f}, {left, 1.0f}})
            device->ImmediateVertex(x, y, 0.0f);
    };

    // Four quad vertices: 1648 bytes, from memory.
    const size_t before = pending();
    device->ImmediateBegin(GfxPrimitiveType::Quads);
    quad(-1.0f, -0.5f, 1.0f, 0.0f, 0.0f);
    device->ImmediateEnd();
    EXPECT_EQ(pending(), before) << "no pooled vertex buffer";
    const DataBufferGLES30* indices = device->GetImmediateMode().quadIndexBuffer;
    ASSERT_NE(indices, nullptr);
    EXPECT_GE(indices->GetSize(), 6144) << "1024 quads of six 16-bit indices";

    // Two quads, eight vertices: 3296 bytes, through a pooled buffer; the same index buffer.
    device->ImmediateBegin(GfxPrimitiveType::Quads);
    quad(-0.5f, 0.0f, 0.0f, 1.0f, 0.0f);
    quad(0.0f, 0.5f, 0.0f, 0.0f, 1.0f);
    device->ImmediateEnd();
    EXPECT_EQ(pending(), before + 1) << "the vertex buffer waits for the GPU in the pool";
    EXPECT_EQ(device->GetImmediateMode().quadIndexBuffer, indices);
    EXPECT_TRUE(device->GetImmediateMode().vertices.empty());

    const std::vector<uint8_t> frame = Read(0, 0, kWidth, kHeight);
    EXPECT_EQ(At(frame, kWidth, 4, 16), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(At(frame, kWidth, 20, 16), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(At(frame, kWidth, 36, 16), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(At(frame, kWidth, 60, 16), (Pixel{0, 0, 0, 255}));
    device->EndFrame();
    device->DeleteTextureCombiners(none);
}
} // namespace
} // namespace GfxDeviceGLES30Test
