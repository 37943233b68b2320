// ETC2 blocks built bit by bit in the tests for each mode (individual, differential, T, H,
// planar), punch-through alpha and EAC alpha, decoded alone and as images through
// DecompressTextureImage: block order, partial last blocks, short sources and refused formats.
#include "Runtime/Textures/Image/ETCDecoder.h"
#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Tests/Textures/CompressedBlockFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace etc_decoder_tests
{
using namespace CompressedBlockFixtures;

struct PixelCase
{
    int x, y;
    std::array<int, 4> rgba;
};

void ExpectBlock(uint64_t block, bool punchThrough, std::initializer_list<PixelCase> cases, const char* name)
{
    ColorRGBA colors[16];
    DecodeETCBlock(block, colors, punchThrough);
    for (const PixelCase& c : cases)
    {
        const ColorRGBA& got = colors[c.y * 4 + c.x];
        EXPECT_EQ((std::array<int, 4>{got.r, got.g, got.b, got.a}), c.rgba) << name << " pixel " << c.x << ", " << c.y;
    }
}

TEST(ETCDecoder, IndividualAndDifferentialBlocksMoveTheirSubBlockBases)
{
    ExpectBlock(IndividualBlock().word, false,
                {{0, 0, {172, 87, 2, 255}},     // 170, 85, 0 + 2
                 {1, 2, {162, 77, 0, 255}},     // - 8, clamped
                 {2, 1, {234, 255, 255, 255}},  // 51, 204, 255 + 183
                 {3, 3, {4, 157, 208, 255}}},   // - 47
                "individual");
    ExpectBlock(DifferentialBlock(true).word, false,
                {{0, 0, {174, 91, 9, 255}},     // 165, 82, 0 + 9
                 {1, 0, {156, 73, 0, 255}},     // - 9
                 {3, 1, {194, 111, 29, 255}},   // + 29
                 {0, 3, {220, 187, 80, 255}},   // 140, 107, 0 + 80
                 {2, 2, {60, 27, 0, 255}}},     // - 80
                "differential");
}

TEST(ETCDecoder, TAndHBlocksPaintFourColours)
{
    ExpectBlock(TBlock(true).word, false,
                {{0, 0, {153, 68, 255, 255}},   // the first colour
                 {1, 0, {152, 152, 152, 255}},  // the second + 16
                 {2, 0, {136, 136, 136, 255}},
                 {3, 0, {120, 120, 120, 255}}},
                "T");
    ExpectBlock(HBlock(true).word, false,
                {{0, 0, {117, 134, 255, 255}},  // 85, 102, 238 + 32, clamped
                 {1, 0, {53, 70, 206, 255}},
                 {2, 0, {66, 83, 100, 255}},    // 34, 51, 68 + 32
                 {3, 0, {2, 19, 36, 255}}},
                "H");
}

TEST(ETCDecoder, PlanarBlocksInterpolateFromTheirThreeColours)
{
    // Origin (130, 32, 125), horizontal (255, 0, 130), vertical (0, 255, 130).
    ExpectBlock(PlanarBlock(true).word, false,
                {{0, 0, {130, 32, 125, 255}},
                 {3, 0, {224, 8, 129, 255}},
                 {0, 3, {33, 199, 129, 255}},
                 {3, 3, {126, 175, 133, 255}},
                 {1, 2, {96, 136, 129, 255}}},
                "planar");
}

TEST(ETCDecoder, PunchThroughBlocksWithoutTheOpaqueBit)
{
    const std::array<int, 4> clear = {0, 0, 0, 0};
    ExpectBlock(DifferentialBlock(false).word, true,
                {{0, 0, {165, 82, 0, 255}},     // index 0 keeps the base
                 {1, 0, clear},
                 {3, 1, {194, 111, 29, 255}},
                 {2, 2, {60, 27, 0, 255}}},
                "differential, transparent");
    // With the opaque bit the block decodes as in the RGB format.
    ExpectBlock(DifferentialBlock(true).word, true, {{0, 0, {174, 91, 9, 255}}, {1, 0, {156, 73, 0, 255}}},
                "differential, opaque");
    // Without differential bit a punch-through block is still differential, never individual.
    ExpectBlock(DifferentialBlock(false).word, false, {{0, 0, {179, 94, 9, 255}}}, "individual in RGB");
    ExpectBlock(TBlock(false).word, true, {{1, 0, {152, 152, 152, 255}}, {2, 0, clear}}, "T, transparent");
    ExpectBlock(HBlock(false).word, true, {{1, 0, {53, 70, 206, 255}}, {2, 0, clear}}, "H, transparent");
    ExpectBlock(PlanarBlock(false).word, true, {{0, 0, {130, 32, 125, 255}}, {3, 3, {126, 175, 133, 255}}},
                "planar, unaffected");
}

TEST(ETCDecoder, EACAlphaIsBasePlusModifierTimesMultiplierClamped)
{
    // Pixel i (down the columns) has index i mod 8 of table 13 {-1, -2, -3, -10, 0, 1, 2, 9}.
    BlockBits alpha;
    alpha.Set(56, 8, 100).Set(52, 4, 3).Set(48, 4, 13);
    for (int i = 0; i < 16; ++i)
        alpha.Set(45 - 3 * i, 3, static_cast<uint64_t>(i % 8));
    ColorRGBA colors[16];
    DecodeEACAlphaBlock(alpha.word, colors);
    const int expected[8] = {97, 94, 91, 70, 100, 103, 106, 127};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(colors[(i % 4) * 4 + i / 4].a, expected[i % 8]) << "pixel " << i;

    struct Case
    {
        int base, multiplier, table, index, alpha;
    };
    const Case clamped[] = {{250, 15, 0, 7, 255}, {5, 2, 0, 3, 0}, {77, 0, 0, 3, 77}};
    for (const Case& c : clamped)
    {
        BlockBits block;
        block.Set(56, 8, c.base).Set(52, 4, c.multiplier).Set(48, 4, c.table).Set(45, 3, c.index);
        DecodeEACAlphaBlock(block.word, colors);
        EXPECT_EQ(colors[0].a, c.alpha) << c.base << " " << c.multiplier << " " << c.index;
    }
}

// Four single-colour blocks (differential, opaque, every index 0: base + 2) in a 6 × 6 image:
// blocks in row order, the outer two columns and rows of the last blocks clipped.
TEST(ETCDecoder, ImagesTakeBlocksInRowOrderAndClipTheLastOnes)
{
    const uint32_t reds[4] = {2, 10, 18, 26};
    std::vector<uint8_t> rgb, rgba8;
    for (uint32_t red : reds)
    {
        const uint64_t block = BlockBits{}.Set(59, 5, red).Set(43, 5, 31).Set(33, 1, 1).word;
        AppendBigEndian(rgb, block);
        AppendBigEndian(rgba8, BlockBits{}.Set(56, 8, red * 8).word); // multiplier 0: alpha is the base
        AppendBigEndian(rgba8, block);
    }
    struct Case
    {
        int format;
        const std::vector<uint8_t>& bytes;
        bool alphaFromBlocks;
    };
    const Case cases[] = {{kTexFormatETC2_RGB, rgb, false},
                          {kTexFormatETC2_RGBA1, rgb, false},
                          {kTexFormatETC2_RGBA8, rgba8, true}};
    for (const Case& c : cases)
    {
        std::vector<uint8_t> destination(8 * 8 * 4, kUntouched);
        ASSERT_TRUE(DecompressTextureImage(c.format, 6, 6, c.bytes.data(), c.bytes.size(), 8, 8, destination.data()))
            << c.format;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                const uint8_t* pixel = destination.data() + (y * 8 + x) * 4;
                if (x >= 6 || y >= 6)
                {
                    EXPECT_EQ(pixel[0], kUntouched) << c.format << " " << x << ", " << y;
                    EXPECT_EQ(pixel[3], kUntouched) << c.format << " " << x << ", " << y;
                    continue;
                }
                const uint32_t red = reds[(y / 4) * 2 + x / 4];
                EXPECT_EQ(pixel[0], ((red << 3) | (red >> 2)) + 2) << c.format << " " << x << ", " << y;
                EXPECT_EQ(pixel[2], 255) << c.format << " " << x << ", " << y;
                EXPECT_EQ(pixel[3], c.alphaFromBlocks ? red * 8 : 255) << c.format << " " << x << ", " << y;
            }
    }
}

TEST(ETCDecoder, ShortSourcesAndOtherFormatsAreRefusedWithoutWriting)
{
    struct Case
    {
        int format, width, height;
        size_t bytes;
    };
    const Case cases[] = {
        {kTexFormatETC2_RGB, 8, 8, 31},   {kTexFormatETC2_RGBA1, 5, 4, 15}, {kTexFormatETC2_RGBA8, 8, 8, 63},
        {kTexFormatETC2_RGBA8, 4, 4, 8},  {kTexFormatETC2_RGB, 0, 4, 64},   {kTexFormatETC2_RGB, 4, -4, 64},
        {kTexFormatDXT1, 4, 4, 64},       {kTexFormatDXT5, 4, 4, 64},      {kTexFormatETC_RGB4, 4, 4, 64},
        {kTexFormatEAC_R, 4, 4, 64},      {kTexFormatEAC_RG_SIGNED, 4, 4, 64}, {kTexFormatATC_RGB4, 4, 4, 64},
        {kTexFormatASTC_RGB_4x4, 4, 4, 64}, {kTexFormatRGBA32, 4, 4, 64},  {0, 4, 4, 64},
        {-1, 4, 4, 64},                   {99, 4, 4, 64},
    };
    const std::vector<uint8_t> source(64, 0x3C);
    for (const Case& c : cases)
    {
        std::vector<uint8_t> destination(8 * 8 * 4, kUntouched);
        EXPECT_FALSE(DecompressTextureImage(c.format, c.width, c.height, source.data(), c.bytes, 8, 8,
                                            destination.data()))
            << c.format << " " << c.width << " x " << c.height << " from " << c.bytes;
        EXPECT_EQ(destination, std::vector<uint8_t>(8 * 8 * 4, kUntouched)) << c.format;
    }
    std::vector<uint8_t> destination(8 * 8 * 4);
    EXPECT_TRUE(DecompressTextureImage(kTexFormatETC2_RGBA1, 5, 4, source.data(), 16, 8, 8, destination.data()));
    // The level argument changes nothing.
    EXPECT_TRUE(DecompressTextureImage(kTexFormatETC2_RGBA8, 8, 8, source.data(), 64, 8, 8, destination.data(), 3));
}
} // namespace etc_decoder_tests
