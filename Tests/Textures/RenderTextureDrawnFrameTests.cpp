#include "Kits/Host/HostGLContext.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Shaders/ShaderLabTextureEnvironment.h"
#include "Tests/Gfx/GLES/FixedFunctionTestKeys.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tools/Fixtures/RenderTextureFixtures.h"
#include "Tools/Fixtures/TextureFixtures.h"
#include "Tests/Textures/TexturedQuad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace RenderTextureDrawnFrameLocal
{
namespace
{
constexpr int kWidth = 64;
constexpr int kHeight = 32;

std::string GoldenPath()
{
    return (std::filesystem::path(__FILE__).parent_path() / "Golden" / "render_texture_frame.png").string();
}

// A real OpenGL ES 2.0 device on Mesa drawing through the fixed-function path: one texture
// stage that modulates the texture with the vertex colour.
class RenderTextureFrame : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!OpenHeadlessGLDisplay(kWidth, kHeight))
            GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
        ConsoleCapture quiet;
        device = CreatePlainDeviceGLES20();
        ASSERT_NE(device, nullptr);
        if (!HasCameraRegistry())
            CreateCameraRegistry();
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, kWidth, kHeight));
        device->SetFFLighting(false, false, 0);
        // The combiners keep pointing at the stage.
        stage.textureNameID = stage.colorVectorNameID = -1;
        stage.textureDimension = 2;
        stage.colorCombiner = stage.alphaCombiner = FixedFunctionTest::kModulate;
        combiners = device->CreateTextureCombiners(1, &stage, nullptr, true, false);
        ASSERT_NE(combiners, nullptr);
    }

    void TearDown() override
    {
        if (device == nullptr)
            return;
        device->DeleteTextureCombiners(combiners);
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 128.0f, 128.0f));
        DestroyPlainDeviceGLES20(device);
    }

    // The texture over the rectangle (clip space), its corners on the rectangle's corners.
    void DrawTexture(TextureID texture, float left, float bottom, float right, float top)
    {
        BindTextureToFirstUnit(*device, combiners, texture);
        DrawTexturedQuad(*device, left, bottom, right, top);
    }

    GfxDeviceGLES20* device = nullptr;
    ShaderLabTextureEnvironment stage{};
    TextureCombinersHandle* combiners = nullptr;
};

// A quad with a two-colour texture is drawn into a render texture over a green clear; that
// texture is drawn on the left half of the back buffer over a grey clear; the back buffer's
// middle is grabbed into a second render texture, which is drawn on the right half.
TEST_F(RenderTextureFrame, ATextureDrawnIntoARenderTextureAndAGrabOfTheBackBufferReadBack)
{
    Texture2DPointer pattern = NewTexture2D("Pattern");
    ASSERT_TRUE(pattern->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0));
    const uint8_t texels[16] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    std::memcpy(pattern->GetRawImageData(), texels, sizeof(texels));
    pattern->SetFilterMode(0);
    pattern->SetWrapMode(1);
    pattern->Apply(false, false);

    device->BeginFrame();
    RenderTexturePointer target = NewRenderTexture(32, 32);
    RenderTexturePointer grabbed = NewRenderTexture(32, 32);
    target->SetFilterMode(0);
    grabbed->SetFilterMode(0);
    const float green[4] = {0, 1, 0, 1}, grey[4] = {0.5f, 0.5f, 0.5f, 1};

    ASSERT_TRUE(RenderTexture::BindAsTarget(target.get(), 0, -1, 0));
    int viewport[4];
    device->GetViewport(viewport);
    EXPECT_EQ(viewport[2], 32) << "the viewport follows the texture's size";
    device->Clear(kGfxClearColor | kGfxClearDepth, green, 1.0f, 0);
    DrawTexture(pattern->GetTextureID(), -0.5f, -0.5f, 0.5f, 0.5f);

    ASSERT_TRUE(RenderTexture::BindAsTarget(nullptr, 0, -1, 0));
    device->GetViewport(viewport);
    EXPECT_EQ(viewport[2], kWidth) << "the back buffer takes the window";
    device->Clear(kGfxClearColor | kGfxClearDepth, grey, 1.0f, 0);
    DrawTexture(target->GetTextureID(), -1.0f, -1.0f, 0.0f, 1.0f);
    grabbed->GrabCurrentTarget(16, 0, 32, 32);
    DrawTexture(grabbed->GetTextureID(), 0.0f, -1.0f, 1.0f, 1.0f);
    device->EndFrame();

    std::vector<uint8_t> frame(4 * kWidth * kHeight);
    ASSERT_TRUE(device->CaptureScreenshot(0, 0, kWidth, kHeight, frame.data()));
    device->PresentFrame();
    ExpectMatchesGoldenFrame(GoldenPath(), kWidth, kHeight, frame);
    RenderTexture::BindAsTarget(nullptr, 0, -1, 0);
}

// Binding the target already bound reaches no GL entry point.
TEST_F(RenderTextureFrame, BindingTheSameTargetTwiceIssuesNoGLCall)
{
    RenderTexturePointer target = NewRenderTexture(16, 16);
    ASSERT_TRUE(RenderTexture::BindAsTarget(target.get(), 0, -1, 0));
    CountingGLESDispatch counting(&GetRealGLESDispatch());
    EXPECT_FALSE(RenderTexture::BindAsTarget(target.get(), 0, -1, 0));
    EXPECT_EQ(counting.CallCount(), 0) << (counting.Calls().empty() ? "" : counting.Calls().front());
    EXPECT_TRUE(RenderTexture::BindAsTarget(nullptr, 0, -1, 0));
}
} // namespace
} // namespace RenderTextureDrawnFrameLocal
