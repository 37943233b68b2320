// PVRTC images built block by block in the tests, decoded through DecompressTextureImage: block
// order, colour unpacking, the bilinear colour blend across the image's edges, 4 bpp standard and
// punch-through modulation, 2 bpp direct and interpolated modulation, and the images refused.
#include "Runtime/Textures/Image/PVRTCDecoder.h"
#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Tests/Textures/CompressedBlockFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace pvrtc_decoder_tests
{
using namespace CompressedBlockFixtures;

std::array<int, 4> PixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(PVRTCDecoder, BlocksLieInZOrderColumnBitFirst)
{
    struct Case
    {
        uint32_t column, row, countX, countY, index;
    };
    const Case cases[] = {
        {0, 0, 4, 4, 0},  {1, 0, 4, 4, 1}, {0, 1, 4, 4, 2}, {1, 1, 4, 4, 3},  {2, 0, 4, 4, 4},
        {3, 3, 4, 4, 15}, {2, 1, 4, 4, 6}, // square: plain interleave
        {1, 0, 8, 2, 1},  {0, 1, 8, 2, 2}, {2, 0, 8, 2, 4}, {5, 1, 8, 2, 11}, // wide: column's high bits follow
        {0, 2, 2, 8, 4},  {1, 7, 2, 8, 15}, {1, 4, 2, 8, 9}, // tall: row's high bits follow
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPVRTCBlockIndex(c.column, c.row, c.countX, c.countY), c.index)
            << c.column << ", " << c.row << " of " << c.countX << " x " << c.countY;
}

TEST(PVRTCDecoder, ColoursWidenToFiveBitsAndFourBitAlpha)
{
    struct Case
    {
        uint32_t word;
        std::array<int, 4> a, b;
    };
    const Case cases[] = {
        // Both opaque: colour A's 4-bit blue gains its top bit, alpha is 15.
        {OpaqueColorB(31, 0, 16) | OpaqueColorA(1, 2, 8), {1, 2, 17, 15}, {31, 0, 16, 15}},
        // Both translucent: 3-bit alpha doubled, 4-bit components gain their top bit, colour A's
        // 3-bit blue repeats its top bits.
        {0x590Fu << 16 | 0x31FAu, {2, 31, 22, 6}, {19, 0, 31, 10}},
    };
    for (const Case& c : cases)
    {
        PVRTCColor a, b;
        PVRTCUnpackColors(c.word, a, b);
        EXPECT_EQ((std::array<int, 4>{a.r, a.g, a.b, a.a}), c.a) << std::hex << c.word;
        EXPECT_EQ((std::array<int, 4>{b.r, b.g, b.b, b.a}), c.b) << std::hex << c.word;
    }
}

// Colour A of block (0, 0) is red, of every other block black, and every weight is 0: each
// pixel's red is block (0, 0)'s share of the bilinear blend between the four nearest block
// centres (at 2 and 6 in an 8 × 8 image), across the edges where they wrap.
TEST(PVRTCDecoder, ColourBlendsBetweenBlockCentresAndWrapsAtTheEdges)
{
    PVRTCImage image(8, 8, false);
    image.SetAll(0, OpaqueColorA(0, 0, 0));
    image.SetBlock(0, 0, 0, OpaqueColorA(31, 0, 0));
    const std::vector<uint8_t> pixels = image.Decode();
    struct Case
    {
        int x, y, red;
    };
    const Case cases[] = {
        {2, 2, 255}, // the block's centre: 31 widened
        {4, 2, 127}, // halfway to the next centre
        {3, 3, 143}, // 9/16 of the way
        {6, 6, 0},   // another block's centre
        {0, 0, 63},  // left and bottom edges reach across to the far blocks: 4/16
        {7, 2, 63},  // one pixel left of the wrapped centre at 10: 1/4
        {2, 7, 63},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelAt(pixels, 8, c.x, c.y), (std::array<int, 4>{c.red, 0, 0, 255})) << c.x << ", " << c.y;
}

TEST(PVRTCDecoder, TwoBitsPerPixelBlendsInEighthsAcross)
{
    PVRTCImage image(16, 8, true);
    image.SetAll(0, OpaqueColorA(0, 0, 0));
    image.SetBlock(0, 0, 0, OpaqueColorA(31, 0, 0));
    const std::vector<uint8_t> pixels = image.Decode();
    EXPECT_EQ(PixelAt(pixels, 16, 4, 2)[0], 255);
    EXPECT_EQ(PixelAt(pixels, 16, 0, 2)[0], 127); // 4/8 from the wrapped centre at 20
    EXPECT_EQ(PixelAt(pixels, 16, 8, 2)[0], 127);
    EXPECT_EQ(PixelAt(pixels, 16, 1, 3)[0], 119); // 5/8 across, 3/4 down: 465/512 of 31 · 8
    EXPECT_EQ(PixelAt(pixels, 16, 12, 6)[0], 0);
}

// One colour everywhere (A red, B blue): each pixel is the mix its modulation weight gives.
TEST(PVRTCDecoder, FourBitsPerPixelModulationStandardAndPunchThrough)
{
    constexpr uint32_t kColors = OpaqueColorB(0, 0, 31) | OpaqueColorA(31, 0, 0);
    // Pixel (x, y) of each block reads bits 2 × (4y + x): indices 0, 1, 2, 3 along the top row.
    constexpr uint32_t kModulation = 0u << 0 | 1u << 2 | 2u << 4 | 3u << 6;
    struct Case
    {
        uint32_t modeBit;
        std::array<int, 4> pixels[4];
    };
    const Case cases[] = {
        {0, {{255, 0, 0, 255}, {159, 0, 95, 255}, {95, 0, 159, 255}, {0, 0, 255, 255}}},
        // Punch-through: weights 0, 4, 4, 8, and index 2 transparent.
        {1, {{255, 0, 0, 255}, {127, 0, 127, 255}, {127, 0, 127, 0}, {0, 0, 255, 255}}},
    };
    for (const Case& c : cases)
    {
        PVRTCImage image(8, 8, false);
        image.SetAll(kModulation, kColors | c.modeBit);
        const std::vector<uint8_t> pixels = image.Decode();
        for (int x = 0; x < 4; ++x)
        {
            EXPECT_EQ(PixelAt(pixels, 8, x, 0), c.pixels[x]) << "mode " << c.modeBit << " x " << x;
            EXPECT_EQ(PixelAt(pixels, 8, x + 4, 4), c.pixels[x]) << "mode " << c.modeBit << " x " << x;
        }
        EXPECT_EQ(PixelAt(pixels, 8, 1, 1), c.pixels[0]);
    }
}

TEST(PVRTCDecoder, TwoBitsPerPixelDirectModulationIsOneBitEach)
{
    PVRTCImage image(16, 8, true);
    constexpr uint32_t kColors = OpaqueColorB(0, 0, 31) | OpaqueColorA(31, 0, 0);
    image.SetAll(1u << (1 * 8 + 3), kColors); // pixel (3, 1) of each block
    const std::vector<uint8_t> pixels = image.Decode();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const bool set = x % 8 == 3 && y % 4 == 1;
            EXPECT_EQ(PixelAt(pixels, 16, x, y), (set ? std::array<int, 4>{0, 0, 255, 255}
                                                      : std::array<int, 4>{255, 0, 0, 255}))
                << x << ", " << y;
        }
}

// A black, B white. With the mode bit, the pixels of even row + column read two bits each and
// the others average their four neighbours' weights, neighbours in the next blocks included,
// whatever those blocks' mode.
TEST(PVRTCDecoder, TwoBitsPerPixelInterpolatedModulationAveragesNeighbours)
{
    constexpr uint32_t kColors = OpaqueColorB(31, 31, 31) | OpaqueColorA(0, 0, 0);
    struct Case
    {
        const char* name;
        uint32_t rightBlockModulation, rightBlockMode;
        int x, y, grey;
    };
    const Case cases[] = {
        // Block (1, 0)'s stored pixel (0, 0) has weight 0, all other stored weights are 8.
        {"stored weight", 0xFFFFFFFCu, 1, 8, 0, 0},
        {"stored neighbour", 0xFFFFFFFCu, 1, 10, 0, 255},
        {"inside the block", 0xFFFFFFFCu, 1, 9, 0, 191},        // (0 + 8 + 8 + 8 + 2) / 4 = 6
        {"across the left edge", 0xFFFFFFFCu, 1, 7, 0, 191},    // right neighbour in block (1, 0)
        {"across the wrapped edge", 0xFFFFFFFCu, 1, 8, 7, 191}, // neighbour (8, 8) wraps to (8, 0)
        {"neighbour without the mode bit", 0u, 0, 7, 0, 191},  // its pixel (0, 0) weighs 0 there
        {"pixel without the mode bit", 0u, 0, 9, 0, 0},
    };
    for (const Case& c : cases)
    {
        PVRTCImage image(16, 8, true);
        image.SetAll(0xFFFFFFFFu, kColors | 1u);
        image.SetBlock(1, 0, c.rightBlockModulation, kColors | c.rightBlockMode);
        const std::vector<uint8_t> pixels = image.Decode();
        EXPECT_EQ(PixelAt(pixels, 16, c.x, c.y), (std::array<int, 4>{c.grey, c.grey, c.grey, 255})) << c.name;
    }
}

TEST(PVRTCDecoder, SmallImagesDecodeFromTheMinimumBlocksAndWriteOnlyTheirPixels)
{
    PVRTCImage image(2, 2, false);
    ASSERT_EQ(image.bytes.size(), 32u); // 2 × 2 blocks
    image.SetAll(0, OpaqueColorA(31, 31, 15));
    std::vector<uint8_t> destination(4 * 4 * 4, kUntouched);
    ASSERT_TRUE(DecompressTextureImage(kTexFormatPVRTC_RGB4, 2, 2, image.bytes.data(), image.bytes.size(), 4, 4,
                                       destination.data()));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelAt(destination, 4, x, y),
                      (x < 2 && y < 2 ? std::array<int, 4>{255, 255, 255, 255}
                                      : std::array<int, 4>{kUntouched, kUntouched, kUntouched, kUntouched}))
                << x << ", " << y;
}

TEST(PVRTCDecoder, RefusesWhatItCannotDecodeWithoutWriting)
{
    struct Case
    {
        const char* name;
        int format, width, height;
        size_t bytes;
        int destinationWidth, destinationHeight;
    };
    const Case cases[] = {
        {"three block columns", kTexFormatPVRTC_RGB4, 12, 8, 4096, 16, 8},
        {"six block rows", kTexFormatPVRTC_RGBA2, 16, 24, 4096, 16, 24},
        {"wider than its blocks", kTexFormatPVRTC_RGB4, 9, 8, 4096, 16, 8},
        {"one byte short", kTexFormatPVRTC_RGB4, 8, 8, 31, 8, 8},
        {"2 bpp blocks short", kTexFormatPVRTC_RGB2, 32, 8, 24, 32, 8},
        {"destination too small", kTexFormatPVRTC_RGB4, 8, 8, 32, 8, 4},
        {"no pixels", kTexFormatPVRTC_RGB4, 0, 8, 32, 8, 8},
    };
    std::vector<uint8_t> source(4096, 0x5A);
    for (const Case& c : cases)
    {
        std::vector<uint8_t> destination(64 * 64 * 4, kUntouched);
        EXPECT_FALSE(DecompressTextureImage(c.format, c.width, c.height, source.data(), c.bytes, c.destinationWidth,
                                            c.destinationHeight, destination.data()))
            << c.name;
        EXPECT_EQ(destination, std::vector<uint8_t>(64 * 64 * 4, kUntouched)) << c.name;
    }
    std::vector<uint8_t> destination(8 * 8 * 4);
    EXPECT_TRUE(DecompressTextureImage(kTexFormatPVRTC_RGB4, 8, 8, source.data(), 32, 8, 8, destination.data()));
}
} // namespace pvrtc_decoder_tests
