#include "Kits/Host/HostGLContext.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Shaders/ShaderLabTextureEnvironment.h"
#include "Runtime/Textures/PackTextures.h"
#include "Tests/Gfx/GLES/FixedFunctionTestKeys.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tools/Fixtures/TextureFixtures.h"
#include "Tests/Textures/TexturedQuad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

namespace texture_atlas_drawn_frame_tests
{
constexpr int kFrameWidth = 96;
constexpr int kFrameHeight = 48;

std::string GoldenPath()
{
    return (std::filesystem::path(__FILE__).parent_path() / "Golden" / "texture_atlas.png").string();
}

// A sprite image: its colour where shape(x, y) holds, clear elsewhere.
Texture2DPointer SpriteImage(int size, ColorRGBA colour, const std::function<bool(int, int)>& shape)
{
    Texture2DPointer texture = NewTexture2D("Sprite Image");
    texture->InitTexture(size, size, kTexFormatARGB32, 0, 1, 0);
    uint8_t* pixels = texture->GetRawImageData();
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            uint8_t* p = pixels + (static_cast<size_t>(y) * size + x) * 4;
            const bool inside = shape(x, y);
            p[0] = inside ? colour.a : 0;
            p[1] = inside ? colour.r : 0;
            p[2] = inside ? colour.g : 0;
            p[3] = inside ? colour.b : 0;
        }
    }
    return texture;
}

// Three generated sprite images (a disc, a ring and a triangle) packed into one atlas and
// uploaded: the left half of the frame shows the whole atlas, the right half each image again
// through the rectangle the packer answered for it.
TEST(TextureAtlasDrawnFrame, SpriteImagesPackedIntoAnAtlasAreDrawnThroughTheirRectangles)
{
    if (!OpenHeadlessGLDisplay(kFrameWidth, kFrameHeight))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    ConsoleCapture quiet;
    ScopedTextureCaps caps(2, false);
    auto* device = CreatePlainDeviceGLES20();
    ASSERT_NE(device, nullptr);
    {
        Texture2DPointer disc = SpriteImage(32, ColorRGBA(230, 40, 40, 255),
                                            [](int x, int y) { return (x - 16) * (x - 16) + (y - 16) * (y - 16) < 196; });
        Texture2DPointer ring = SpriteImage(16, ColorRGBA(40, 200, 60, 255), [](int x, int y) {
            const int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
            return d < 56 && d > 16;
        });
        Texture2DPointer triangle =
            SpriteImage(16, ColorRGBA(50, 80, 230, 255), [](int x, int y) { return x >= y / 2 && x < 16 - y / 2; });
        Texture2DPointer atlas = NewTexture2D("Atlas");
        atlas->SetFilterMode(0);
        Texture2D* inputs[] = {ring.get(), disc.get(), triangle.get()};
        Rectf rects[3];
        ASSERT_TRUE(PackTextures(*atlas, 2048, 3, inputs, rects, 0, true));
        ASSERT_EQ(atlas->GetDataWidth(), 64);
        ASSERT_EQ(atlas->GetDataHeight(), 32);
        ASSERT_TRUE(atlas->IsUploaded());

        device->BeginFrame();
        const float grey[4] = {0.3f, 0.3f, 0.3f, 1};
        device->Clear(3, grey, 1.0f, 0);
        device->SetFFLighting(false, false, 0);
        ShaderLabTextureEnvironment stage{};
        stage.textureNameID = stage.colorVectorNameID = -1;
        stage.textureDimension = 2;
        stage.colorCombiner = stage.alphaCombiner = FixedFunctionTest::kModulate;
        TextureCombinersHandle* combiners = device->CreateTextureCombiners(1, &stage, nullptr, true, false);
        ASSERT_NE(combiners, nullptr);
        BindTextureToFirstUnit(*device, combiners, atlas->GetTextureID());
        // Clip space: the whole atlas (2:1) over the left half, the three images on the right.
        DrawTexturedQuad(*device, -1.0f, -0.5f, 0.0f, 0.5f);
        DrawTexturedQuad(*device, 0.05f, -0.3f, 0.35f, 0.3f, rects[0]);
        DrawTexturedQuad(*device, 0.37f, -0.3f, 0.67f, 0.3f, rects[1]);
        DrawTexturedQuad(*device, 0.69f, -0.3f, 0.99f, 0.3f, rects[2]);
        device->EndFrame();

        std::vector<uint8_t> frame(4 * kFrameWidth * kFrameHeight);
        ASSERT_TRUE(device->CaptureScreenshot(0, 0, kFrameWidth, kFrameHeight, frame.data()));
        device->PresentFrame();
        ExpectMatchesGoldenFrame(GoldenPath(), kFrameWidth, kFrameHeight, frame);
        device->DeleteTextureCombiners(combiners);
    }
    DestroyPlainDeviceGLES20(device);
}
} // namespace texture_atlas_drawn_frame_tests
