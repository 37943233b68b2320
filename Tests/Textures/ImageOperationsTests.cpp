// Size rules of every format family, views and buffers, mip-map generation, edge padding and
// the moves of compressed blocks.
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Tests/Textures/ImageTestSurfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

namespace
{
TEST(ImageSize, EveryFormatFamily)
{
    struct Case
    {
        int width, height, format;
        size_t bytes;
    };
    const Case cases[] = {
        {5, 5, kTexFormatDXT1, 32},
        {5, 5, kTexFormatDXT5, 64},
        {5, 5, kTexFormatASTC_RGB_5x5, 16},
        {1, 1, kTexFormatASTC_RGB_12x12, 16},
        {13, 1, kTexFormatASTC_RGBA_12x12, 32},
        {2, 2, kTexFormatPVRTC_RGBA4, 32},
        {1, 1, kTexFormatPVRTC_RGB2, 32},
        {32, 32, kTexFormatPVRTC_RGB2, 256},
        {4, 4, kTexFormatATF_RGB_JPG, 0},
        {3, 2, kTexFormatRGB24, 18},
        {1, 1, kTexFormatETC_RGB4, 8},
        // Block formats count whole 4 × 4 blocks, as their decoders read them.
        {6, 6, kTexFormatETC2_RGB, 32},
        {6, 6, kTexFormatETC2_RGBA8, 64},
        {5, 3, kTexFormatEAC_RG, 32},
        {2, 3, kTexFormatARGBFloat, 96},
        {0, 3, kTexFormatRGBA32, 0},
        {-4, 3, kTexFormatDXT1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTextureImageSize(c.width, c.height, c.format), c.bytes) << c.width << "x" << c.height << " format " << c.format;
    EXPECT_EQ(GetDeviceImageSize(3, 2, kTexFormatRGB24), 24u);
    EXPECT_EQ(GetDeviceImageSize(3, 2, kTexFormatBGR24), 24u);
    EXPECT_EQ(GetDeviceImageSize(3, 2, kTexFormatRGB565), 12u);
    // Sizes too large to count do not wrap into small ones.
    EXPECT_GE(GetTextureImageSize(std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), kTexFormatARGBFloat),
              static_cast<size_t>(std::numeric_limits<int>::max()) * 16);
}

TEST(ImageSize, MipCountsAndChains)
{
    const int counts[][4] = {{1, 1, 1, 1}, {2, 1, 1, 2}, {3, 1, 1, 2}, {256, 1, 1, 9}, {257, 1, 1, 9}, {1024, 1, 1, 11}, {4, 16, 2, 5}, {1, 1, 64, 7}};
    for (const auto& c : counts)
        EXPECT_EQ(CalculateMipMapCount3D(c[0], c[1], c[2]), c[3]) << c[0] << "x" << c[1] << "x" << c[2];
    EXPECT_EQ(GetMipChainSize(8, 2, kTexFormatAlpha8, 4), 23u);
    EXPECT_EQ(GetMipChainSize(4, 2, kTexFormatRGBA32, 3), 44u);
    EXPECT_EQ(GetFullMipChainSize(4, 2, kTexFormatRGBA32), 44u);
    EXPECT_EQ(GetMipChainSize(8, 8, kTexFormatDXT1, 4), 32u + 8 + 8 + 8);
    EXPECT_EQ(GetMipChainSize(0, 2, kTexFormatRGBA32, 3), 0u);
    EXPECT_EQ(GetMipChainSize(4, 2, kTexFormatRGBA32, 0), 0u);
}

TEST(ImageView, SubImagesClipAndViewsOfBlockFormatsHoldNoPixels)
{
    TestImage image(10, 4, kTexFormatRGB24);
    struct Case
    {
        int x, width;
        int expectedWidth;
        int expectedColumn;
    };
    const Case cases[] = {{-2, 4, 4, 0}, {8, 4, 2, 8}, {10, 4, 0, 0}, {3, -1, 0, 0}};
    for (const Case& c : cases)
    {
        const ImageView part = image.view.GetSubImage(c.x, 1, c.width, 2);
        EXPECT_EQ(part.GetWidth(), c.expectedWidth) << c.x;
        EXPECT_EQ(part.HasPixels(), c.expectedWidth > 0) << c.x;
        if (part.HasPixels())
        {
            EXPECT_EQ(part.GetPixels(), image.view.GetPixels() + 30 + 3 * c.expectedColumn);
        }
    }
    std::vector<uint8_t> blocks(8, 0xAB);
    const ImageView dxt(4, 4, 0, kTexFormatDXT1, blocks.data());
    EXPECT_FALSE(dxt.HasPixels());
    TestImage target(4, 4, kTexFormatRGBA32);
    BlitImage(target.view, dxt, kBlitModeCopy);
    EXPECT_EQ(target.bytes, std::vector<uint8_t>(64, 0));
}

TEST(ImageView, ViewsOverOutsideBytesKeepPixelsOnlyWhenEveryRowFits)
{
    std::vector<uint8_t> bytes(100);
    struct Case
    {
        int width, height, rowBytes, format;
        size_t available;
        bool kept;
    };
    const Case cases[] = {
        {5, 5, 20, kTexFormatRGBA32, 100, true},
        {5, 5, 20, kTexFormatRGBA32, 99, false},
        {5, 5, 16, kTexFormatRGBA32, 100, false}, // rows overlap
        {5, 4, 24, kTexFormatRGBA32, 92, true},   // the last row needs no full stride
        {5, 4, -20, kTexFormatRGBA32, 100, false},
        {1 << 30, 1 << 30, 1 << 30, kTexFormatAlpha8, 100, false},
        {4, 4, 16, kTexFormatDXT5, 100, false},
    };
    for (const Case& c : cases)
    {
        ImageView view;
        view.InitOverBytes(c.width, c.height, c.rowBytes, c.format, bytes.data(), c.available);
        EXPECT_EQ(view.HasPixels(), c.kept) << c.width << "x" << c.height << " rows " << c.rowBytes << " in " << c.available;
    }
}

TEST(ImageBuffer, BlocksAreAlignedWithSpareBytesAndConvertThroughTheBlitter)
{
    ImageBuffer buffer(3, 5, kTexFormatRGB24);
    ASSERT_NE(buffer.GetPixels(), nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.GetPixels()) % 16, 0u);
    EXPECT_EQ(buffer.GetRowBytes(), 9);
    // The 16 spare bytes after the last row belong to the block.
    std::fill(buffer.GetPixels(), buffer.GetPixels() + 9 * 5 + 16, 0x11);
    EXPECT_EQ(ImageBuffer(4, 4, kTexFormatDXT1).GetPixels(), nullptr);
    EXPECT_EQ(ImageBuffer(0, 4, kTexFormatRGBA32).GetPixels(), nullptr);

    uint8_t* block = buffer.GetPixels();
    buffer.ConvertIfDifferent(3, 5, kTexFormatRGB24, kBlitModeCopy);
    EXPECT_EQ(buffer.GetPixels(), block);
    buffer.ConvertIfDifferent(3, 5, kTexFormatRGBA32, kBlitModeCopy);
    EXPECT_EQ(buffer.GetFormat(), kTexFormatRGBA32);
    EXPECT_EQ(buffer.GetRowBytes(), 12);
    EXPECT_EQ(buffer.GetPixels()[4 * 7 + 0], 0x11);
    EXPECT_EQ(buffer.GetPixels()[4 * 7 + 3], 0xFF);

    // A smaller size keeps the block unless the size must be exact.
    uint8_t* converted = buffer.GetPixels();
    buffer.Reallocate(2, 2, kTexFormatRGBA32, false);
    EXPECT_EQ(buffer.GetPixels(), converted);
    buffer.Reallocate(2, 2, kTexFormatRGBA32, true);
    EXPECT_EQ(buffer.GetWidth(), 2);
    buffer.Reallocate(2, 2, kTexFormatDXT1, false);
    EXPECT_EQ(buffer.GetPixels(), nullptr);
}

TEST(GenerateMipMaps, AveragesBlocksAndSlicePairs)
{
    // 4 × 4 × 1 RGBA32: levels 2 × 2 and 1 × 1 follow the base in the same block.
    std::vector<uint8_t> pixels(static_cast<size_t>(GetMipChainSize(4, 4, kTexFormatRGBA32, 3)), 0xEE);
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 4; ++c)
            pixels[static_cast<size_t>(i * 4 + c)] = static_cast<uint8_t>(((i % 4) + 4 * (i / 4)) * 8 + c);
    GenerateMipMaps(pixels.data(), 4, 4, 1, kTexFormatRGBA32);
    // Level 1 pixel (0, 0) is the mean of base pixels 0, 1, 4 and 5: (0 + 8 + 32 + 40) / 4 = 20.
    EXPECT_EQ(pixels[64 + 0], 20);
    EXPECT_EQ(pixels[64 + 3], 23);
    EXPECT_EQ(pixels[64 + 4], 36);  // pixels 2, 3, 6, 7
    EXPECT_EQ(pixels[64 + 12], 100); // pixels 10, 11, 14, 15
    // Level 2 is the mean of level 1: (20 + 36 + 84 + 100) / 4 = 60.
    EXPECT_EQ(pixels[80 + 0], 60);

    // 2 × 2 × 3 Alpha8: slices 0 and 1 average into the one slice of level 1; slice 2 is dropped.
    std::vector<uint8_t> volume = {10, 10, 10, 10, 30, 30, 30, 30, 200, 200, 200, 200, 0xEE};
    GenerateMipMaps(volume.data(), 2, 2, 3, kTexFormatAlpha8);
    EXPECT_EQ(volume[12], 20);

    // Compressed data is left alone.
    std::vector<uint8_t> dxt(GetMipChainSize(8, 8, kTexFormatDXT1, 4), 0x5A);
    GenerateMipMaps(dxt.data(), 8, 8, 1, kTexFormatDXT1);
    EXPECT_EQ(dxt, std::vector<uint8_t>(dxt.size(), 0x5A));
}

TEST(PadImageEdges, RepeatsTheLastUsedColumnAndRow)
{
    TestImage image(4, 4, kTexFormatAlpha8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            image.bytes[static_cast<size_t>(y * 4 + x)] = static_cast<uint8_t>(10 * y + x + 1);
    PadImageEdges(image.view, 2, 3);
    const std::vector<uint8_t> expected = {1, 2, 2, 2, 11, 12, 12, 12, 21, 22, 22, 22, 21, 22, 22, 22};
    EXPECT_EQ(image.bytes, expected);
}

TEST(CompressedBlocks, CopiesPlaceBlockRowsAndClearTheRest)
{
    // A 5 × 5 DXT1 image (2 × 2 blocks of 8 bytes) into a 12 × 12 one (3 × 3 blocks).
    std::vector<uint8_t> source(32);
    std::iota(source.begin(), source.end(), 1);
    std::vector<uint8_t> destination(72, 0xCC);
    CopyCompressedBlocks(kTexFormatDXT1, source.data(), 5, 5, destination.data(), 12, 12, true);
    for (int row = 0; row < 3; ++row)
    {
        for (int byte = 0; byte < 24; ++byte)
        {
            const uint8_t expected = row < 2 && byte < 16 ? source[static_cast<size_t>(row * 16 + byte)] : 0;
            ASSERT_EQ(destination[static_cast<size_t>(row * 24 + byte)], expected) << row << " " << byte;
        }
    }
    // Without clearing, the rest stays; DXT5 blocks are 16 bytes.
    std::vector<uint8_t> wide(64, 0xCC);
    CopyCompressedBlocks(kTexFormatDXT5, source.data(), 4, 4, wide.data() + 16, 8, 4, false);
    EXPECT_EQ(wide[15], 0xCC);
    EXPECT_EQ(wide[16], 1);
    EXPECT_EQ(wide[31], 16);
    EXPECT_EQ(wide[32], 0xCC);

    // Other block sizes are counted in their own blocks: a 12 x 5 ASTC 10 x 10 image (2 x 1
    // blocks) into a 16 x 8 level of the same 2 x 1 blocks fills exactly its 32 bytes.
    std::vector<uint8_t> astc(32 + 8, 0xCC);
    CopyCompressedBlocks(kTexFormatASTC_RGBA_10x10, source.data(), 12, 5, astc.data(), 16, 8, true);
    EXPECT_TRUE(std::equal(source.begin(), source.end(), astc.begin()));
    EXPECT_EQ(astc[32], 0xCC);
    // PVRTC is not stored in block rows: nothing is copied.
    std::vector<uint8_t> pvrtc(64, 0xCC);
    CopyCompressedBlocks(kTexFormatPVRTC_RGBA4, source.data(), 8, 8, pvrtc.data(), 16, 16, true);
    EXPECT_EQ(std::count(pvrtc.begin(), pvrtc.end(), 0xCC), 64);

    // DXT1 to DXT5: each block gains an opaque alpha block in front.
    std::vector<uint8_t> expanded(48, 0);
    ExpandDXT1BlocksToDXT5(source.data(), 8, 4, expanded.data(), 12);
    for (int block = 0; block < 2; ++block)
    {
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ(expanded[static_cast<size_t>(block * 16 + i)], 0xFF);
            EXPECT_EQ(expanded[static_cast<size_t>(block * 16 + 8 + i)], source[static_cast<size_t>(block * 8 + i)]);
        }
    }
    EXPECT_EQ(expanded[32], 0);
}
} // namespace
