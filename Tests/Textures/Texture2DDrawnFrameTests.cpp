#include "Kits/Host/HostGLContext.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Shaders/ShaderLabTextureEnvironment.h"
#include "Tests/Gfx/GLES/FixedFunctionTestKeys.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tools/Fixtures/TextureFixtures.h"
#include "Tests/Textures/TexturedQuad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace
{
constexpr int kWidth = 64;
constexpr int kHeight = 32;

std::string GoldenPath()
{
    return (std::filesystem::path(__FILE__).parent_path() / "Golden" / "read_pixels_quad.png").string();
}

void ExpectRow(const Texture2D& texture, int row, uint8_t r, uint8_t g, uint8_t b)
{
    const uint8_t* pixels = texture.GetRawImageData() + row * kWidth * 3;
    for (int x = 0; x < kWidth; x += 9)
    {
        EXPECT_NEAR(pixels[x * 3], r, 1) << "row " << row << " x " << x;
        EXPECT_NEAR(pixels[x * 3 + 1], g, 1) << "row " << row << " x " << x;
        EXPECT_NEAR(pixels[x * 3 + 2], b, 1) << "row " << row << " x " << x;
    }
}

// The frame is cleared in two scissored halves (red below, blue above), read back into RGB24
// textures as they are and flipped, and the flipped one, applied, is drawn on a quad over a
// grey clear.
TEST(Texture2DDrawnFrame, AFrameReadBackIntoATextureIsDrawnOnAQuad)
{
    if (!OpenHeadlessGLDisplay(kWidth, kHeight))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    ConsoleCapture quiet;
    auto* device = CreatePlainDeviceGLES20();
    ASSERT_NE(device, nullptr);
    {
        Texture2DPointer straight = NewTexture2D("Straight");
        Texture2DPointer flipped = NewTexture2D("Flipped");
        ASSERT_TRUE(straight->InitTexture(kWidth, kHeight, kTexFormatRGB24, 0, 1, 0));
        ASSERT_TRUE(flipped->InitTexture(kWidth, kHeight, kTexFormatRGB24, 0, 1, 0));

        device->BeginFrame();
        const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1}, grey[4] = {0.5f, 0.5f, 0.5f, 1};
        device->SetScissorRect(0, 0, kWidth, kHeight / 2);
        device->Clear(3, red, 1.0f, 0);
        device->SetScissorRect(0, kHeight / 2, kWidth, kHeight / 2);
        device->Clear(3, blue, 1.0f, 0);
        device->DisableScissor();
        straight->ReadPixels(0, 0, 0, kWidth, kHeight, 0, 0, false, false);
        flipped->ReadPixels(0, 0, 0, kWidth, kHeight, 0, 0, true, false);
        // Texture rows are bottom row first: the straight copy starts red, the flipped one blue.
        ExpectRow(*straight, 0, 255, 0, 0);
        ExpectRow(*straight, kHeight - 1, 0, 0, 255);
        ExpectRow(*flipped, 0, 0, 0, 255);
        ExpectRow(*flipped, kHeight - 1, 255, 0, 0);

        flipped->SetFilterMode(0);
        flipped->SetWrapMode(1);
        flipped->Apply(false, false);
        ASSERT_TRUE(flipped->IsUploaded());

        device->Clear(3, grey, 1.0f, 0);
        device->SetFFLighting(false, false, 0);
        ShaderLabTextureEnvironment stage{};
        stage.textureNameID = stage.colorVectorNameID = -1;
        stage.textureDimension = 2;
        stage.colorCombiner = stage.alphaCombiner = FixedFunctionTest::kModulate;
        TextureCombinersHandle* combiners = device->CreateTextureCombiners(1, &stage, nullptr, true, false);
        ASSERT_NE(combiners, nullptr);
        BindTextureToFirstUnit(*device, combiners, flipped->GetTextureID());
        // A quad over the middle half of the frame, the texture's corners on its corners.
        DrawTexturedQuad(*device, -0.5f, -0.5f, 0.5f, 0.5f);
        device->EndFrame();

        std::vector<uint8_t> frame(4 * kWidth * kHeight);
        ASSERT_TRUE(device->CaptureScreenshot(0, 0, kWidth, kHeight, frame.data()));
        device->PresentFrame();
        ExpectMatchesGoldenFrame(GoldenPath(), kWidth, kHeight, frame);
        device->DeleteTextureCombiners(combiners);
    }
    DestroyPlainDeviceGLES20(device);
}
} // namespace
