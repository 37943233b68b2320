// PVRTC and ETC2 textures, which Mesa's OpenGL ES 2.0 cannot sample, uploaded the engine's way
// (the texture's own upload, the device decoding each level in software) and drawn side by side
// on quads; the frame is compared with a golden PNG.
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderLabTextureEnvironment.h"
#include "Tests/Gfx/GLES/FixedFunctionTestKeys.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tests/Textures/CompressedBlockFixtures.h"
#include "Tools/Fixtures/TextureFixtures.h"
#include "Tests/Textures/TexturedQuad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace compressed_texture_drawn_frame
{
using namespace CompressedBlockFixtures;

constexpr int kFrameWidth = 64;
constexpr int kFrameHeight = 32;
constexpr int kTextureSide = 16;

std::string CompressedGoldenPath()
{
    return (std::filesystem::path(__FILE__).parent_path() / "Golden" / "compressed_textures_quads.png").string();
}

// 4 × 4 blocks: colour A runs red across, colour B green up, the modulation differs per block
// and one block is in punch-through mode.
std::vector<uint8_t> PVRTCBlocks()
{
    PVRTCImage image(kTextureSide, kTextureSide, false);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            const uint32_t modulation = 0x1B1B1B1Bu * static_cast<uint32_t>(column + 1) ^ (0xE4u << (8 * row));
            const uint32_t modeBit = row == 2 && column == 1 ? 1u : 0u;
            image.SetBlock(column, row, modulation,
                           OpaqueColorB(4, static_cast<uint32_t>(row * 10), 20) |
                               OpaqueColorA(static_cast<uint32_t>(column * 10), 2, 8) | modeBit);
        }
    return image.bytes;
}

// 4 × 4 blocks, every mode of the RGB format in turn.
std::vector<uint8_t> ETC2Blocks()
{
    const BlockBits kinds[5] = {IndividualBlock(), DifferentialBlock(true), TBlock(true), HBlock(true),
                                PlanarBlock(true)};
    std::vector<uint8_t> bytes;
    for (int block = 0; block < 16; ++block)
        AppendBigEndian(bytes, kinds[block % 5].word);
    return bytes;
}

Texture2DPointer NewCompressedTexture(const char* name, int format, const std::vector<uint8_t>& blocks)
{
    Texture2DPointer texture = NewTexture2D(name);
    EXPECT_TRUE(texture->InitTexture(kTextureSide, kTextureSide, format, 0, 1, 0));
    EXPECT_EQ(static_cast<size_t>(texture->GetCompleteImageSize()), blocks.size());
    std::memcpy(texture->GetRawImageData(), blocks.data(), blocks.size());
    texture->SetFilterMode(0);
    texture->SetWrapMode(1);
    texture->UpdateImageDataDontTouchMipmap();
    return texture;
}

TEST(CompressedTextureDrawnFrame, PVRTCAndETC2DecodedAtUploadAreDrawnOnQuads)
{
    if (!OpenHeadlessGLDisplay(kFrameWidth, kFrameHeight))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    ConsoleCapture console;
    auto* device = CreatePlainDeviceGLES20();
    ASSERT_NE(device, nullptr);
    ASSERT_FALSE(GetGraphicsCaps().supportsTextureFormat[kTexFormatPVRTC_RGB4]);
    ASSERT_FALSE(GetGraphicsCaps().supportsTextureFormat[kTexFormatETC2_RGB]);
    {
        Texture2DPointer pvrtc = NewCompressedTexture("PVRTC", kTexFormatPVRTC_RGB4, PVRTCBlocks());
        Texture2DPointer etc2 = NewCompressedTexture("ETC2", kTexFormatETC2_RGB, ETC2Blocks());
        ASSERT_TRUE(pvrtc->IsUploaded());
        ASSERT_TRUE(etc2->IsUploaded());
        EXPECT_TRUE(console.Contains("WARNING: PVRTC texture format is not supported, decompressing texture\n"));
        EXPECT_FALSE(console.Contains("failed")) << console.Text();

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
        // Each texture on a square quad over its half of the frame, texel for 2 × 2 pixels.
        const Texture2D* textures[2] = {pvrtc.get(), etc2.get()};
        for (int half = 0; half < 2; ++half)
        {
            BindTextureToFirstUnit(*device, combiners, textures[half]->GetTextureID());
            const float left = half == 0 ? -1.0f : 0.0f;
            DrawTexturedQuad(*device, left, -1, left + 1, 1);
        }
        device->EndFrame();

        std::vector<uint8_t> frame(4 * kFrameWidth * kFrameHeight);
        ASSERT_TRUE(device->CaptureScreenshot(0, 0, kFrameWidth, kFrameHeight, frame.data()));
        device->PresentFrame();
        ExpectMatchesGoldenFrame(CompressedGoldenPath(), kFrameWidth, kFrameHeight, frame);
        // The frame's first row shows the textures' first stored rows: the decoders keep row order.
        std::vector<uint8_t> etcPixels(kTextureSide * kTextureSide * 4);
        const std::vector<uint8_t> etcBlocks = ETC2Blocks();
        ASSERT_TRUE(DecompressTextureImage(kTexFormatETC2_RGB, kTextureSide, kTextureSide, etcBlocks.data(),
                                           etcBlocks.size(), kTextureSide, kTextureSide, etcPixels.data()));
        for (int texel = 0; texel < kTextureSide; ++texel)
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(frame[(32 + texel * 2) * 4 + channel], etcPixels[texel * 4 + channel], 2) << texel;
        device->DeleteTextureCombiners(combiners);
    }
    DestroyPlainDeviceGLES20(device);
}
} // namespace compressed_texture_drawn_frame
