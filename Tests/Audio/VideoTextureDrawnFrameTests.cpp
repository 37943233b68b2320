// A video texture's frame on a quad: a 3 x 2 frame of the camera's pattern read into the
// buffer, uploaded with its border column (a copy of the last) and drawn over the whole texture
// on Mesa's OpenGL ES device, against a golden frame.
#include "Modules/Audio/WebCamTexture.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderLabTextureEnvironment.h"
#include "Kits/Host/HostGLContext.h"
#include "Tests/Gfx/GLES/FixedFunctionTestKeys.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tests/Textures/TexturedQuad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace videodrawn
{
constexpr int kFrameWidth = 64;
constexpr int kFrameHeight = 32;

// The camera's pattern in the buffer's byte order (B, G, R, A): red, green and blue across,
// the top row darker.
uint32_t CameraPixel(int x, int y)
{
    const uint32_t level = y == 0 ? 255u : 128u;
    const uint32_t red = x == 0 ? level : 0u;
    const uint32_t green = x == 1 ? level : 0u;
    const uint32_t blue = x == 2 ? level : 0u;
    return blue | green << 8 | red << 16 | 0xff000000u;
}

std::string GoldenPath()
{
    return (std::filesystem::path(__FILE__).parent_path() / "Golden" / "video_texture_frame.png").string();
}

TEST(VideoTextureDrawnFrame, AFrameWithItsBorderColumnIsDrawn)
{
    if (!OpenHeadlessGLDisplay(kFrameWidth, kFrameHeight))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    ConsoleCapture quiet;
    GfxDeviceGLES20* device = CreatePlainDeviceGLES20();
    ASSERT_NE(device, nullptr);
    const int savedNPOT = GetGraphicsCaps().npot;
    // The power-of-two rule, so the buffer gets its border column.
    GetGraphicsCaps().npot = 0;
    {
        WebCamTexture* texture = NewEngineObject<WebCamTexture>(AwakeMode::CreatedFromCode, kMemTexture);
        texture->SetFilterMode(0);
        texture->InitVideoMemory(3, 2);
        ASSERT_EQ(texture->GetTextureWidth(), 4);
        ASSERT_EQ(texture->GetBufferWidth(), 4);
        ASSERT_EQ(texture->GetBufferHeight(), 2);
        uint32_t* buffer = texture->BaseVideoTexture::GetImageBuffer();
        ASSERT_NE(buffer, nullptr);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                buffer[y * texture->GetBufferWidth() + x] = CameraPixel(x, y);
        texture->UploadTextureData();
        EXPECT_EQ(buffer[3], buffer[2]);
        EXPECT_FLOAT_EQ(texture->GetUVScaleX(), 0.75f);

        device->BeginFrame();
        const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
        device->Clear(3, grey, 1.0f, 0);
        device->SetFFLighting(false, false, 0);
        ShaderLabTextureEnvironment stage{};
        stage.textureNameID = stage.colorVectorNameID = -1;
        stage.textureDimension = 2;
        stage.colorCombiner = stage.alphaCombiner = FixedFunctionTest::kModulate;
        TextureCombinersHandle* combiners = device->CreateTextureCombiners(1, &stage, nullptr, true, false);
        ASSERT_NE(combiners, nullptr);
        BindTextureToFirstUnit(*device, combiners, texture->GetTextureID());
        DrawTexturedQuad(*device, -0.9f, -0.8f, 0.9f, 0.8f);
        device->EndFrame();

        std::vector<uint8_t> frame(4 * kFrameWidth * kFrameHeight);
        ASSERT_TRUE(device->CaptureScreenshot(0, 0, kFrameWidth, kFrameHeight, frame.data()));
        device->PresentFrame();
        ExpectMatchesGoldenFrame(GoldenPath(), kFrameWidth, kFrameHeight, frame);
        device->DeleteTextureCombiners(combiners);
        DeleteObject(texture);
    }
    GetGraphicsCaps().npot = savedNPOT;
    DestroyPlainDeviceGLES20(device);
}
} // namespace videodrawn
