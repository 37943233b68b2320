#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/RenderTextureFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace RenderTextureTestsLocal
{
namespace
{
constexpr const char* kTooLarge = "RenderTexture.Create failed: requested size is too large.";

TEST(RenderTextureSerialization, TheTenFieldsRoundTrip)
{
    RenderTexturePointer texture = NewRenderTexture(64, 32, kRTFormatARGBHalf, kDepthFormat16, 4);
    texture->SetName("Target");
    texture->SetMipMap(false);
    texture->SetGenerateMips(false);
    texture->GetSettingsForWriting().m_FilterMode = 2;
    texture->GetSettingsForWriting().m_WrapMode = 1;
    const std::vector<uint8_t> bytes = WriteObjectBytes(*texture);

    RenderTexturePointer copy = NewRenderTexture(1, 1);
    EXPECT_EQ(ReadObjectBytes(*copy, bytes), bytes.size());
    EXPECT_EQ(copy->GetName(), std::string("Target"));
    EXPECT_EQ(copy->GetWidth(), 64);
    EXPECT_EQ(copy->GetHeight(), 32);
    EXPECT_EQ(copy->GetAntiAliasing(), 4);
    EXPECT_EQ(copy->GetDepthFormat(), kDepthFormat16);
    EXPECT_EQ(copy->GetColorFormat(), kRTFormatARGBHalf);
    EXPECT_FALSE(copy->HasMipMap());
    EXPECT_FALSE(copy->GetGenerateMips());
    EXPECT_FALSE(copy->GetSRGBReadWrite());
    EXPECT_EQ(copy->GetSettings().m_FilterMode, 2);
    EXPECT_EQ(WriteObjectBytes(*copy), bytes);
}

TEST(RenderTextureSerialization, AwakenNormalisesStoredValuesOutOfRange)
{
    RenderTexturePointer texture = NewRenderTexture(-5, 3);
    texture->SetAntiAliasing(8);
    std::vector<uint8_t> bytes = WriteObjectBytes(*texture);
    RenderTexturePointer copy = NewRenderTexture(1, 1);
    ReadObjectBytes(*copy, bytes);
    copy->Awaken(AwakeMode::LoadedOnDemand);
    EXPECT_EQ(copy->GetWidth(), 1);
    EXPECT_EQ(copy->GetHeight(), 3);
    EXPECT_EQ(copy->GetAntiAliasing(), 8);
    // Odd sides clamp sampling at the edges.
    EXPECT_EQ(copy->GetSettings().m_WrapMode, 1);
}

// Create: sizes, limits and refusals, against a device whose capabilities each row sets.
TEST(RenderTextureCreate, SizesAndRefusalsFollowTheDeviceCapabilities)
{
    struct Case
    {
        const char* what;
        int width, height, limit;
        TextureDimension dimension;
        int npotRT;
        bool created;
        int finalWidth, finalHeight;
        const char* message;
    };
    const Case cases[] = {
        {"too large, powers of two: halved", 1024, 256, 512, TextureDimension::Tex2D, 2, true, 512, 128, nullptr},
        {"4096 x 2048 on 2048", 4096, 2048, 2048, TextureDimension::Tex2D, 2, true, 2048, 1024, nullptr},
        {"too large, not powers of two", 600, 400, 512, TextureDimension::Tex2D, 2, false, 600, 400, kTooLarge},
        {"3000 x 3000", 3000, 3000, 2048, TextureDimension::Tex2D, 2, false, 3000, 3000, kTooLarge},
        {"limit too small", 64, 64, 3, TextureDimension::Tex2D, 2, false, 64, 64,
         "RenderTexture.Create failed: maxRenderTextureSize is too small"},
        {"no size", 0, 16, 512, TextureDimension::Tex2D, 2, false, 0, 16,
         "RenderTexture.Create failed: width & height must be larger than 0"},
        {"cube not square", 128, 64, 512, TextureDimension::Cube, 2, false, 128, 64,
         "RenderTexture.Create failed: cube maps must be power of two and width must match height"},
        {"non-power-of-two refused", 100, 60, 512, TextureDimension::Tex2D, 0, false, 100, 60,
         "RenderTexture.Create failed: non-power-of-two sizes not supported."},
        {"volume without 3D", 32, 32, 512, TextureDimension::Tex3D, 2, false, 32, 32,
         "RenderTexture.Create failed: volume texture not supported."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScopedRenderCaps caps;
        caps->maxRenderTextureSize = c.limit;
        caps->npotRT = c.npotRT;
        CurrentRenderTargetDevice current;
        RenderTexturePointer texture = NewRenderTexture(c.width, c.height);
        texture->SetDimension(c.dimension);
        ConsoleCapture console;
        EXPECT_EQ(texture->Create(), c.created);
        EXPECT_EQ(texture->IsCreated(), c.created);
        EXPECT_EQ(texture->GetWidth(), c.finalWidth);
        EXPECT_EQ(texture->GetHeight(), c.finalHeight);
        if (c.message != nullptr)
        {
            EXPECT_TRUE(console.Contains(c.message)) << console.Text();
        }
        if (c.created)
        {
            EXPECT_EQ(current.device.requests.front().width, c.finalWidth);
        }
    }
}

TEST(RenderTextureCreate, AFailedCreateLeavesNoSurfaceAndALaterBindTriesAgain)
{
    ScopedRenderCaps caps;
    CurrentRenderTargetDevice current;
    RenderTexturePointer texture = NewRenderTexture(64, 64);
    current.device.refuseDepthSurfaces = true;
    ConsoleCapture console;
    EXPECT_FALSE(texture->Create());
    EXPECT_TRUE(console.Contains("RenderTexture.Create failed"));
    EXPECT_FALSE(texture->IsCreated());
    ASSERT_EQ(current.device.destroyed.size(), 1u) << "the colour surface made before the failure goes";
    EXPECT_EQ(current.device.GetFrameStats().renderTextureBytes, 0);

    current.device.refuseDepthSurfaces = false;
    EXPECT_TRUE(RenderTexture::BindAsTarget(texture.get(), 0, -1, 0));
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_EQ(GetActiveRenderTexture(), texture.get());
    RenderTexture::BindAsTarget(nullptr, 0, -1, 0);
}

TEST(RenderTextureCreate, ADepthTextureWithoutDepthBufferGetsSixteenBitsAndAWarning)
{
    ScopedRenderCaps caps;
    CurrentRenderTargetDevice current;
    RenderTexturePointer texture = NewRenderTexture(128, 128, kRTFormatDepth, kDepthFormatNone);
    ConsoleCapture console;
    ASSERT_TRUE(texture->Create());
    EXPECT_TRUE(console.Contains("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth "
                                 "buffer. Changing to a 16 bit depth buffer."));
    EXPECT_EQ(texture->GetDepthFormat(), kDepthFormat16);
    const auto* color = current.device.RequestFor(texture->GetColorSurface());
    const auto* depth = current.device.RequestFor(texture->GetDepthSurface());
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(color->texture, 0) << "the colour buffer of a native depth texture is a placeholder";
    EXPECT_EQ(color->flags & 64u, 64u);
    EXPECT_EQ(depth->texture, texture->GetTextureID());
    EXPECT_EQ(depth->format, kDepthFormat16);
}

// Surface flags for colour (2 mips, 4 sRGB, 64 placeholder, 128 generated mips) and depth
// (8 compare, 32 pool option, 64 no buffer).
TEST(RenderTextureCreate, ColourAndDepthFlagsFollowTheDescription)
{
    struct Case
    {
        const char* what;
        int format, depthFormat;
        bool mipMap, generateMips, poolDepth;
        uint32_t colorFlags, depthFlags;
    };
    const Case cases[] = {
        {"plain", kRTFormatARGB32, kDepthFormat24Stencil, false, true, false, 128, 0},
        {"mips, no generation", kRTFormatARGB32, kDepthFormat24Stencil, true, false, false, 2, 0},
        {"no depth buffer, pool option", kRTFormatARGB32, kDepthFormatNone, false, false, true, 0, 32 | 64},
        {"shadow map", kRTFormatShadowMap, kDepthFormat16, false, false, false, 64, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScopedRenderCaps caps;
        CurrentRenderTargetDevice current;
        RenderTexturePointer texture = NewRenderTexture(64, 64, c.format, c.depthFormat);
        texture->SetMipMap(c.mipMap);
        texture->SetGenerateMips(c.generateMips);
        texture->SetPoolDepthOption(c.poolDepth);
        ASSERT_TRUE(texture->Create());
        EXPECT_EQ(current.device.RequestFor(texture->GetColorSurface())->flags, c.colorFlags);
        EXPECT_EQ(current.device.RequestFor(texture->GetDepthSurface())->flags, c.depthFlags);
    }
}

TEST(RenderTextureCreate, MemoryCounterReturnsToItsStartAfterRelease)
{
    ScopedRenderCaps caps;
    CurrentRenderTargetDevice current;
    GfxDeviceStats& stats = current.device.GetFrameStats();
    stats.renderTextureBytes = 1000;
    RenderTexturePointer texture = NewRenderTexture(64, 32, kRTFormatARGB32, kDepthFormat24Stencil, 2);
    ASSERT_TRUE(texture->Create());
    // Two samples of 4 colour and 4 depth bytes per pixel.
    EXPECT_EQ(texture->GetRegisteredMemorySize(), 2 * 64 * 32 * 8);
    EXPECT_EQ(stats.renderTextureBytes, 1000 + 2 * 64 * 32 * 8);
    texture->ReleaseSurfaces();
    EXPECT_EQ(stats.renderTextureBytes, 1000);
    EXPECT_EQ(texture->GetRegisteredMemorySize(), 0);
    EXPECT_EQ(current.device.destroyed.size(), 3u) << "colour, resolve and depth";
}

TEST(RenderTextureCreate, MultisamplingWithoutAutomaticResolveAddsAResolveSurfaceTheGrabWritesInto)
{
    for (const bool autoResolve : {false, true})
    {
        SCOPED_TRACE(autoResolve ? "device resolves" : "engine resolves");
        ScopedRenderCaps caps;
        caps->hasAutoMultiSampleResolve = autoResolve;
        CurrentRenderTargetDevice current;
        RenderTexturePointer texture = NewRenderTexture(64, 64, kRTFormatARGB32, kDepthFormat24Stencil, 4);
        ASSERT_TRUE(texture->Create());
        const auto* color = current.device.RequestFor(texture->GetColorSurface());
        EXPECT_EQ(color->samples, 4);
        texture->GrabCurrentTarget(-8, 4, 100, 100);
        if (autoResolve)
        {
            EXPECT_EQ(texture->GetResolveSurface(), nullptr);
            EXPECT_EQ(color->texture, texture->GetTextureID());
            EXPECT_TRUE(current.device.grabs.empty());
            continue;
        }
        ASSERT_NE(texture->GetResolveSurface(), nullptr);
        EXPECT_EQ(color->texture, 0);
        const auto* resolve = current.device.RequestFor(texture->GetResolveSurface());
        EXPECT_EQ(resolve->texture, texture->GetTextureID());
        EXPECT_EQ(resolve->samples, 1);
        ASSERT_EQ(current.device.grabs.size(), 1u);
        const auto& grab = current.device.grabs[0];
        EXPECT_EQ(grab.target, texture->GetResolveSurface());
        // x below 0 shortens the width, then both sides are limited to the texture's.
        EXPECT_EQ(grab.x, 0);
        EXPECT_EQ(grab.y, 4);
        EXPECT_EQ(grab.width, 64);
        EXPECT_EQ(grab.height, 64);
        EXPECT_EQ(current.device.GetFrameStats().screenGrabs, 1);
    }
}

// Each setter on a created texture logs its message and keeps the value.
TEST(RenderTextureSetters, CreatedTexturesRefuseChanges)
{
    struct Case
    {
        const char* message;
        void (*change)(RenderTexture&);
        bool (*unchanged)(const RenderTexture&);
    };
    const Case cases[] = {
        {"Resizing of render texture that is loaded not supported!", [](RenderTexture& t) { t.SetWidth(8); },
         [](const RenderTexture& t) { return t.GetWidth() == 32; }},
        {"Resizing of render texture that is loaded not supported!", [](RenderTexture& t) { t.SetHeight(8); },
         [](const RenderTexture& t) { return t.GetHeight() == 32; }},
        {"Setting depth of render texture that is loaded not supported!", [](RenderTexture& t) { t.SetDepthFormat(0); },
         [](const RenderTexture& t) { return t.GetDepthFormat() == kDepthFormat24Stencil; }},
        {"Changing format of render texture that is loaded not supported!", [](RenderTexture& t) { t.SetColorFormat(2); },
         [](const RenderTexture& t) { return t.GetColorFormat() == kRTFormatARGB32; }},
        {"Setting dimension of already created render texture is not supported!",
         [](RenderTexture& t) { t.SetDimension(TextureDimension::Cube); },
         [](const RenderTexture& t) { return t.GetDimension() == TextureDimension::Tex2D; }},
        {"Setting anti-aliasing of already created render texture is not supported!",
         [](RenderTexture& t) { t.SetAntiAliasing(2); }, [](const RenderTexture& t) { return t.GetAntiAliasing() == 1; }},
        {"Invalid antiAliasing value (must be 1, 2, 4 or 8)", [](RenderTexture& t) { t.SetAntiAliasing(3); },
         [](const RenderTexture& t) { return t.GetAntiAliasing() == 1; }},
        {"Setting mipmap mode of render texture that is loaded not supported!", [](RenderTexture& t) { t.SetMipMap(true); },
         [](const RenderTexture& t) { return !t.HasMipMap(); }},
        {"Changing srgb mode of render texture that is loaded not supported!",
         [](RenderTexture& t) { t.SetSRGBReadWrite(false); }, [](const RenderTexture& t) { return !t.GetSRGBReadWrite(); }},
    };
    ScopedRenderCaps caps;
    CurrentRenderTargetDevice current;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        RenderTexturePointer texture = NewRenderTexture(32, 32);
        ASSERT_TRUE(texture->Create());
        ConsoleCapture console;
        c.change(*texture);
        EXPECT_TRUE(console.Contains(c.message)) << console.Text();
        EXPECT_TRUE(c.unchanged(*texture));
    }
}

TEST(RenderTextureSetters, TheInvalidSampleCountComesFirstAndTheCurrentValueIsSilent)
{
    ScopedRenderCaps caps;
    CurrentRenderTargetDevice current;
    RenderTexturePointer texture = NewRenderTexture(32, 32);
    ASSERT_TRUE(texture->Create());
    ConsoleCapture console;
    texture->SetAntiAliasing(3);
    texture->SetAntiAliasing(1);
    texture->SetDimension(TextureDimension::Tex2D);
    ASSERT_EQ(console.Prints().size(), 1u) << console.Text();
    EXPECT_TRUE(console.Contains("Invalid antiAliasing value (must be 1, 2, 4 or 8)"));
    EXPECT_FALSE(console.Contains("already created"));
}

TEST(RenderTextureRelease, ReleasingTheActiveTextureClearsItFirst)
{
    ScopedRenderCaps caps;
    CurrentRenderTargetDevice current;
    RenderTexturePointer texture = NewRenderTexture(32, 32);
    ASSERT_TRUE(RenderTexture::BindAsTarget(texture.get(), 0, -1, 0));
    ConsoleCapture console;
    texture->Release();
    EXPECT_TRUE(console.Contains("Releasing render texture that is set to be RenderTexture.active!"));
    EXPECT_EQ(GetActiveRenderTexture(), nullptr);
    EXPECT_FALSE(texture->IsCreated());
}

TEST(RenderTextureRelease, ReleaseAllBindsTheBackBufferAndReleasesEveryTexture)
{
    ScopedRenderCaps caps;
    CurrentRenderTargetDevice current;
    RenderTexturePointer a = NewRenderTexture(32, 32);
    RenderTexturePointer b = NewRenderTexture(16, 16);
    ASSERT_TRUE(b->Create());
    ASSERT_TRUE(RenderTexture::BindAsTarget(a.get(), 0, -1, 0));
    ConsoleCapture console;
    current.device.ReleaseAndRecreateResources(1);
    EXPECT_FALSE(console.Contains("RenderTexture.active")) << "the back buffer was bound first";
    EXPECT_EQ(GetActiveRenderTexture(), nullptr);
    EXPECT_FALSE(a->IsCreated());
    EXPECT_FALSE(b->IsCreated());
}

// Binding on the recording device: the viewport from the size and mip level, the projection
// flip for texture targets, the camera registry's window for the back buffer.
TEST(RenderTextureBinding, ViewportFlipAndWindowFollowTheTarget)
{
    ScopedRenderCaps caps;
    CurrentRenderTargetDevice current;
    RecordingGfxDevice& device = current.device;
    if (!HasCameraRegistry())
        CreateCameraRegistry();
    GetCameraRegistry().SetWindowRect(Rectf(10.0f, 20.0f, 300.0f, 200.0f));
    RenderTexturePointer texture = NewRenderTexture(256, 128);
    texture->SetMipMap(true);

    EXPECT_TRUE(RenderTexture::BindAsTarget(texture.get(), 2, -1, 0));
    EXPECT_EQ(device.viewport[2], 64);
    EXPECT_EQ(device.viewport[3], 32);
    EXPECT_TRUE(device.GetInvertProjectionMatrix());
    EXPECT_FALSE(RenderTexture::BindAsTarget(texture.get(), 2, -1, 0)) << "the same target again changes nothing";

    EXPECT_TRUE(RenderTexture::BindAsTarget(nullptr, 0, -1, 0));
    EXPECT_EQ(device.viewport[0], 10);
    EXPECT_EQ(device.viewport[1], 20);
    EXPECT_EQ(device.viewport[2], 300);
    EXPECT_EQ(device.viewport[3], 200);
    EXPECT_FALSE(device.GetInvertProjectionMatrix());
    EXPECT_EQ(GetActiveRenderTexture(), nullptr);

    // Keeping the viewport still sets the flip.
    device.viewport[2] = 7;
    EXPECT_TRUE(RenderTexture::BindAsTarget(texture.get(), 0, -1, RenderTexture::kBindKeepViewport));
    EXPECT_EQ(device.viewport[2], 7);
    EXPECT_TRUE(device.GetInvertProjectionMatrix());
    RenderTexture::BindAsTarget(nullptr, 0, -1, 0);
    GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 128.0f, 128.0f));
}

TEST(RenderTextureBinding, LeavingAMultisampledTextureResolvesIt)
{
    ScopedRenderCaps caps;
    CurrentRenderTargetDevice current;
    RenderTexturePointer multisampled = NewRenderTexture(64, 64, kRTFormatARGB32, kDepthFormat24Stencil, 4);
    RenderTexturePointer plain = NewRenderTexture(64, 64);
    ASSERT_TRUE(RenderTexture::BindAsTarget(multisampled.get(), 0, -1, 0));
    EXPECT_TRUE(current.device.resolves.empty());
    ASSERT_TRUE(RenderTexture::BindAsTarget(plain.get(), 0, -1, RenderTexture::kBindForceResolve));
    ASSERT_EQ(current.device.resolves.size(), 1u);
    EXPECT_EQ(current.device.resolves[0].first, multisampled->GetColorSurface());
    EXPECT_EQ(current.device.resolves[0].second, multisampled->GetResolveSurface());
    EXPECT_EQ(current.device.lastTargetFlags, 8) << "a forced resolve reaches the device as flag 8";
    RenderTexture::BindAsTarget(nullptr, 0, -1, 0);
}

TEST(RenderTextureBinding, TexelSizeSignAndSRGBWrite)
{
    ScopedRenderCaps caps;
    CurrentRenderTargetDevice current;
    RenderTexturePointer texture = NewRenderTexture(64, 32);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeY(), 1.0f / 32.0f);
    texture->CorrectVerticalTexelSize(false);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeY(), -1.0f / 32.0f);
    texture->CorrectVerticalTexelSize(true);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeY(), 1.0f / 32.0f);
    // A gamma-space player never writes sRGB.
    SetSRGBWriteForRenderTarget(nullptr);
    EXPECT_FALSE(current.device.srgbWrite);
}

TEST(RenderTextureMemory, EstimateCountsFacesSlicesMipsAndDepth)
{
    ScopedRenderCaps caps;
    caps->hasNativeDepthTexture = false;
    EXPECT_EQ(EstimateRenderTextureMemory(16, 16, 1, kRTFormatARGB32, 0, TextureDimension::Tex2D, false), 1024);
    EXPECT_EQ(EstimateRenderTextureMemory(16, 16, 1, kRTFormatARGB32, 0, TextureDimension::Cube, false), 6 * 1024);
    EXPECT_EQ(EstimateRenderTextureMemory(16, 16, 3, kRTFormatARGBHalf, 0, TextureDimension::Tex3D, false), 3 * 2048);
    EXPECT_EQ(EstimateRenderTextureMemory(16, 16, 1, kRTFormatARGB32, 0, TextureDimension::Tex2D, true), 1024 + 341);
    EXPECT_EQ(EstimateRenderTextureMemory(16, 16, 1, kRTFormatARGB32, 1, TextureDimension::Tex2D, false), 1024 + 512);
    caps->hasNativeDepthTexture = true;
    EXPECT_EQ(EstimateRenderTextureMemory(16, 16, 1, kRTFormatDepth, 1, TextureDimension::Tex2D, false), 512);
    // Sizes from damaged files saturate rather than wrap.
    EXPECT_EQ(EstimateRenderTextureMemory(1 << 20, 1 << 20, 1, 11, 2, TextureDimension::Cube, true), INT32_MAX);
}
} // namespace
} // namespace RenderTextureTestsLocal
