// A PNG decoded into a texture and one face of a cube map, drawn on llvmpipe and compared with
// a golden frame.
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Shaders/ShaderLabTextureEnvironment.h"
#include "Runtime/Textures/Cubemap.h"
#include "Tests/Gfx/GLES/FixedFunctionTestKeys.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tools/Fixtures/TextureFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace ImageFileDrawnFrameTests
{
constexpr int kFrameWidth = 64;
constexpr int kFrameHeight = 32;

std::string GoldenFramePath()
{
    return (std::filesystem::path(__FILE__).parent_path() / "Golden" / "decoded_png_and_cube_face.png").string();
}

// An 8 × 8 image with a coloured quadrant each and a white first row (the file's top row),
// written as PNG by our encoder and decoded into a fresh texture.
Texture2DPointer DecodedPNGTexture()
{
    Texture2DPointer source = NewTexture2D("Source");
    source->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 0);
    uint8_t* pixels = source->GetRawImageData();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            uint8_t* p = pixels + (y * 8 + x) * 4;
            const bool right = x >= 4, top = y >= 4;
            p[0] = right ? 255 : 0;
            p[1] = top ? 255 : 0;
            p[2] = right != top ? 255 : 64;
            p[3] = 255;
            if (y == 7)
                p[0] = p[1] = p[2] = 255;
        }
    DynamicArray<uint8_t> file;
    EXPECT_TRUE(source->EncodeToPNG(file));
    Texture2DPointer decoded = NewTexture2D("Decoded");
    EXPECT_TRUE(decoded->LoadImage(file.data(), file.size(), 0, false));
    return decoded;
}

void DrawQuad(GfxDeviceGLES20& device, float left, float right, const float (&texCoords)[4][3])
{
    const float corners[4][2] = {{left, -0.75f}, {right, -0.75f}, {right, 0.75f}, {left, 0.75f}};
    device.ImmediateBegin(GfxPrimitiveType::Quads);
    for (int i = 0; i < 4; ++i)
    {
        device.ImmediateColor(1, 1, 1, 1);
        device.ImmediateTexCoordAll(texCoords[i][0], texCoords[i][1], texCoords[i][2]);
        device.ImmediateVertex(corners[i][0], corners[i][1], 0.5f);
    }
    device.ImmediateEnd();
}

void BindAndDraw(GfxDeviceGLES20& device, TextureID texture, int dimension, float left, float right,
                 const float (&texCoords)[4][3])
{
    ShaderLabTextureEnvironment stage{};
    stage.textureNameID = stage.colorVectorNameID = -1;
    stage.textureDimension = dimension;
    stage.colorCombiner = stage.alphaCombiner = FixedFunctionTest::kModulate;
    TextureCombinersHandle* combiners = device.CreateTextureCombiners(1, &stage, nullptr, true, false);
    ASSERT_NE(combiners, nullptr);
    const Matrix4x4f identity;
    TextureBinding binding{};
    binding.textureID = texture;
    binding.flags = static_cast<uint16_t>(dimension | 0x100);
    std::memcpy(binding.matrix, identity.m_Data, sizeof(binding.matrix));
    const float noColors[4] = {0, 0, 0, 0};
    device.SetTextures(combiners, &binding, noColors);
    DrawQuad(device, left, right, texCoords);
    device.DeleteTextureCombiners(combiners);
}
} // namespace ImageFileDrawnFrameTests

using namespace ImageFileDrawnFrameTests;

TEST(ImageFileDrawnFrame, ADecodedPNGAndACubeFaceAreDrawn)
{
    if (!OpenHeadlessGLDisplay(kFrameWidth, kFrameHeight))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    ConsoleCapture quiet;
    auto* device = CreatePlainDeviceGLES20();
    ASSERT_NE(device, nullptr);
    {
        Texture2DPointer decoded = DecodedPNGTexture();
        ASSERT_EQ(decoded->GetTextureFormat(), kTexFormatARGB32);
        decoded->SetFilterMode(0);
        decoded->SetWrapMode(1);
        ASSERT_TRUE(decoded->IsUploaded());

        // Each face a colour of its own; the +X face (0) a 2 × 2 checker of yellow and magenta.
        auto* cube = static_cast<Cubemap*>(
            ClassRegistry::CreateObject(Cubemap::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        cube->Reset();
        ASSERT_TRUE(cube->InitTexture(2, 2, kTexFormatRGBA32, 0, 6, 0));
        const uint8_t faceColours[6][4] = {{0, 0, 0, 255},   {0, 0, 255, 255},   {0, 255, 0, 255},
                                           {0, 128, 0, 255}, {128, 0, 0, 255},   {0, 0, 128, 255}};
        for (int face = 0; face < 6; ++face)
            for (int texel = 0; texel < 4; ++texel)
            {
                uint8_t* p = cube->GetRawImageData() + face * cube->GetCompleteImageSize() + texel * 4;
                std::memcpy(p, faceColours[face], 4);
                if (face == 0)
                {
                    const bool odd = (texel == 1 || texel == 2);
                    const uint8_t checker[4] = {255, static_cast<uint8_t>(odd ? 0 : 255),
                                                static_cast<uint8_t>(odd ? 255 : 0), 255};
                    std::memcpy(p, checker, 4);
                }
            }
        cube->SetFilterMode(0);
        cube->UpdateImageData();
        ASSERT_TRUE(cube->IsUploaded());

        device->BeginFrame();
        const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
        device->Clear(3, grey, 1.0f, 0);
        device->SetFFLighting(false, false, 0);
        const float flat[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        BindAndDraw(*device, decoded->GetTextureID(), 2, -0.9f, -0.1f, flat);
        // Directions through the +X face, from its lower corner to its upper one.
        const float faceX[4][3] = {{1, -0.9f, 0.9f}, {1, -0.9f, -0.9f}, {1, 0.9f, -0.9f}, {1, 0.9f, 0.9f}};
        BindAndDraw(*device, cube->GetTextureID(), 4, 0.1f, 0.9f, faceX);
        device->EndFrame();

        std::vector<uint8_t> frame(4 * kFrameWidth * kFrameHeight);
        ASSERT_TRUE(device->CaptureScreenshot(0, 0, kFrameWidth, kFrameHeight, frame.data()));
        device->PresentFrame();
        ExpectMatchesGoldenFrame(GoldenFramePath(), kFrameWidth, kFrameHeight, frame);
        DeleteObject(cube);
    }
    DestroyPlainDeviceGLES20(device);
}
