// Single pixels, bilinear samples and rectangles in each stored format, with clamp and repeat,
// and DXT images read by decoding the blocks under the pixels.
#include "Runtime/Textures/Image/ImagePixelAccess.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Textures/ImageTestSurfaces.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
TEST(ImageCoordinates, ClampAndRepeat)
{
    struct Case
    {
        int coordinate, size, repeated, clamped;
    };
    const Case cases[] = {{-5, 4, 3, 0}, {-1, 4, 3, 0}, {-4, 4, 0, 0}, {4, 4, 0, 3}, {9, 4, 1, 3}, {2, 4, 2, 2},
                          {-2147483647 - 1, 3, 1, 0}, {5, 0, 0, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(WrapImageCoordinate(c.coordinate, c.size, 0), c.repeated) << c.coordinate << " in " << c.size;
        EXPECT_EQ(WrapImageCoordinate(c.coordinate, c.size, 1), c.clamped) << c.coordinate << " in " << c.size;
    }
    // Reads go through the same rule: x = −5 on a 4-wide image.
    TestImage image(4, 1, kTexFormatAlpha8, {10, 20, 30, 40});
    EXPECT_EQ(ColorRGBA::FromPacked(GetImagePixel32(image.bytes.data(), 4, 1, kTexFormatAlpha8, 0, -5, 0)).a, 40);
    EXPECT_EQ(ColorRGBA::FromPacked(GetImagePixel32(image.bytes.data(), 4, 1, kTexFormatAlpha8, 1, -5, 0)).a, 10);
}

TEST(SetImagePixel, WritesEachFormatAndRefusesOthers)
{
    TestImage rgba(2, 1, kTexFormatRGBA32);
    SetImagePixel(rgba.view, 0, 0, 1, ColorRGBAf(1.2f, -0.1f, 0.5f, 1.0f));
    EXPECT_EQ(rgba.bytes, (std::vector<uint8_t>{255, 0, 128, 255, 0, 0, 0, 0}));

    TestImage row(4, 1, kTexFormatAlpha8);
    SetImagePixel(row.view, -1, 0, 0, ColorRGBAf(0, 0, 0, 1));
    SetImagePixel(row.view, -1, 0, 1, ColorRGBAf(0, 0, 0, 0.5f));
    EXPECT_EQ(row.bytes, (std::vector<uint8_t>{128, 0, 0, 255}));

    TestImage argb(1, 1, kTexFormatARGB32), rgb(1, 1, kTexFormatRGB24), rgb565(1, 1, kTexFormatRGB565);
    SetImagePixel(argb.view, 0, 0, 0, ColorRGBAf(1, 0, 0.2f, 0.4f));
    EXPECT_EQ(argb.bytes, (std::vector<uint8_t>{102, 255, 0, 51}));
    SetImagePixel(rgb.view, 0, 0, 0, ColorRGBAf(0, 1, 0, 0));
    EXPECT_EQ(rgb.bytes, (std::vector<uint8_t>{0, 255, 0}));
    SetImagePixel(rgb565.view, 0, 0, 0, ColorRGBAf(1, 0.5f, 0, 1));
    uint16_t packed;
    std::memcpy(&packed, rgb565.bytes.data(), 2);
    EXPECT_EQ(packed, (31u << 11) | (32u << 5));

    for (int format : {kTexFormatBGRA32, kTexFormatARGB4444, kTexFormatDXT1})
    {
        TestImage other(1, 1, format == kTexFormatDXT1 ? kTexFormatRGBA32 : format);
        ImageView view = other.view;
        if (format == kTexFormatDXT1)
            view.Init(1, 1, 0, kTexFormatDXT1, other.bytes.data());
        ConsoleCapture capture;
        SetImagePixel(view, 0, 0, 0, ColorRGBAf(1, 1, 1, 1));
        EXPECT_TRUE(capture.Contains("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8")) << format;
        EXPECT_EQ(other.bytes, std::vector<uint8_t>(other.bytes.size(), 0)) << format;
    }
}

TEST(GetImagePixel32, ExpandsEachStoredFormat)
{
    struct Case
    {
        int format;
        std::vector<uint8_t> bytes;
        ColorRGBA expected;
    };
    const Case cases[] = {
        {kTexFormatAlpha8, {0x40}, ColorRGBA(255, 255, 255, 64)},
        {kTexFormatARGB4444, {0x00, 0x8F}, ColorRGBA(255, 0, 0, 136)},
        {kTexFormatRGBA4444, {0x34, 0x12}, ColorRGBA(17, 34, 51, 68)},
        {kTexFormatRGB24, {1, 2, 3}, ColorRGBA(1, 2, 3, 255)},
        {kTexFormatRGBA32, {1, 2, 3, 4}, ColorRGBA(1, 2, 3, 4)},
        {kTexFormatARGB32, {4, 1, 2, 3}, ColorRGBA(1, 2, 3, 4)},
        {kTexFormatBGRA32, {3, 2, 1, 4}, ColorRGBA(1, 2, 3, 4)},
        {kTexFormatRGB565, {0x00, 0xF8}, ColorRGBA(255, 0, 0, 255)},
        {kTexFormatRGB565, {0xE0, 0x07}, ColorRGBA(0, 255, 0, 255)},
        {kTexFormatRGB565, {0x10, 0x84}, ColorRGBA(132, 130, 132, 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorRGBA::FromPacked(GetImagePixel32(c.bytes.data(), 1, 1, c.format, 0, 0, 0)), c.expected) << c.format;

    ConsoleCapture capture;
    const std::vector<uint8_t> blocks(32, 0);
    EXPECT_EQ(GetImagePixel32(blocks.data(), 4, 4, kTexFormatPVRTC_RGB4, 0, 0, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(capture.Contains("Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT"));
}

TEST(GetImagePixelBilinear, SamplesWithoutHalfPixelOffset)
{
    TestImage image(2, 1, kTexFormatRGBA32, {0, 0, 0, 0, 200, 100, 40, 255});
    const ColorRGBAf right = GetImagePixelBilinear(image.bytes.data(), 2, 1, kTexFormatRGBA32, 1, 0.5f, 0);
    EXPECT_FLOAT_EQ(right.r, 200 / 255.0f);
    EXPECT_FLOAT_EQ(right.a, 1.0f);
    const ColorRGBAf middle = GetImagePixelBilinear(image.bytes.data(), 2, 1, kTexFormatRGBA32, 1, 0.25f, 0);
    EXPECT_FLOAT_EQ(middle.r, 100 / 255.0f);
    EXPECT_FLOAT_EQ(middle.g, 50 / 255.0f);
    const ColorRGBAf first = GetImagePixelBilinear(image.bytes.data(), 2, 1, kTexFormatRGBA32, 1, 0, 0);
    EXPECT_FLOAT_EQ(first.r, 0.0f);
    // Repeat wraps the right tap of the last column onto the first one.
    const ColorRGBAf wrapped = GetImagePixelBilinear(image.bytes.data(), 2, 1, kTexFormatRGBA32, 0, 0.75f, 0);
    EXPECT_FLOAT_EQ(wrapped.r, 100 / 255.0f);
    // Far outside and not a number at all still land inside the image.
    GetImagePixelBilinear(image.bytes.data(), 2, 1, kTexFormatRGBA32, 0, -3.0e38f, 1.0e30f);
    GetImagePixelBilinear(image.bytes.data(), 2, 1, kTexFormatRGBA32, 1, std::numeric_limits<float>::quiet_NaN(), 0);

    ConsoleCapture capture;
    const std::vector<uint8_t> blocks(32, 0);
    EXPECT_EQ(GetImagePixelBilinear(blocks.data(), 4, 4, kTexFormatPVRTC_RGB4, 0, 0, 0), ColorRGBAf(1, 1, 1, 1));
    EXPECT_TRUE(capture.Contains("Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT"));
}

TEST(GetImagePixels, ReadsRectanglesAndReportsTheLastFailedBound)
{
    TestImage image(3, 2, kTexFormatRGB565);
    image.bytes[2 * 4 + 1] = 0xF8; // pixel (1, 1) red
    ColorRGBAf out[4];
    ASSERT_TRUE(GetImagePixels(image.bytes.data(), 3, 2, kTexFormatRGB565, 1, 0, 2, 2, out));
    EXPECT_EQ(out[2], ColorRGBAf(1, 0, 0, 1));
    EXPECT_EQ(out[0], ColorRGBAf(0, 0, 0, 1));

    struct Case
    {
        int x, y, width, height;
        const char* message;
    };
    const Case cases[] = {
        {-1, -2, 1, 1, "Texture rectangle is out of bounds (-2 < 0)"},
        {-1, 0, 1, 1, "Texture rectangle is out of bounds (-1 < 0)"},
        {2, 0, 2, 1, "Texture rectangle is out of bounds (2 + 2 > 3)"},
        {-1, 1, 1, 2, "Texture rectangle is out of bounds (1 + 2 > 2)"},
        {0, 0, 0, 1, "Width and height must be positive"},
        {2147483647, 0, 2, 1, "Texture rectangle is out of bounds (2147483647 + 2 > 3)"},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture capture;
        EXPECT_FALSE(GetImagePixels(image.bytes.data(), 3, 2, kTexFormatRGB565, c.x, c.y, c.width, c.height, out));
        EXPECT_TRUE(capture.Contains(c.message)) << capture.Text();
    }
    ConsoleCapture capture;
    EXPECT_FALSE(GetImagePixels(image.bytes.data(), 3, 2, kTexFormatARGB4444, 0, 0, 1, 1, out));
    EXPECT_TRUE(capture.Contains("Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT"));
}

// A DXT1 block of one colour: colour 0 above colour 1 (four-colour mode), every index 0.
void PutSolidDXT1Block(std::vector<uint8_t>& image, size_t block, uint16_t colour)
{
    const uint16_t words[4] = {colour, 0, 0, 0};
    std::memcpy(image.data() + block * 8, words, 8);
    if (colour == 0)
        image[block * 8] = 1; // keep colour 0 above colour 1
}

TEST(DXTPixels, BlocksAreAddressedByWholeBlocksPerRow)
{
    // A 6 × 6 DXT1 image holds 2 × 2 blocks: red, green / blue, white.
    const int width = 6, height = 6;
    std::vector<uint8_t> image(GetTextureImageSize(width, height, kTexFormatDXT1));
    ASSERT_EQ(image.size(), 32u);
    const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    for (size_t block = 0; block < 4; ++block)
        PutSolidDXT1Block(image, block, colours[block]);
    const ColorRGBA expected[4] = {ColorRGBA(255, 0, 0), ColorRGBA(0, 255, 0), ColorRGBA(0, 0, 255), ColorRGBA(255, 255, 255)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(ColorRGBA::FromPacked(GetImagePixel32(image.data(), width, height, kTexFormatDXT1, 1, x, y)),
                      expected[(y / 4) * 2 + x / 4])
                << x << "," << y;

    // A 2 × 2 footprint across all four blocks decodes each of them.
    const ColorRGBAf centre = GetImagePixelBilinear(image.data(), width, height, kTexFormatDXT1, 1, 3.5f / 6, 3.5f / 6);
    EXPECT_NEAR(centre.r, 0.5f, 1e-6);
    EXPECT_NEAR(centre.g, 0.5f, 1e-6);
    EXPECT_NEAR(centre.b, 0.5f, 1e-6);
    // At the edge the taps are clamped one by one.
    const ColorRGBAf corner = GetImagePixelBilinear(image.data(), width, height, kTexFormatDXT1, 1, 5.5f / 6, 5.5f / 6);
    EXPECT_EQ(corner, ColorRGBAf(1, 1, 1, 1));
}

TEST(DXTPixels, LargeRectanglesDecodeEveryBlockUnderThem)
{
    // 32 × 32 DXT5: a rectangle above the stack buffer's size takes temporary memory.
    const int side = 32;
    std::vector<uint8_t> image(GetTextureImageSize(side, side, kTexFormatDXT5));
    for (size_t block = 0; block < 64; ++block)
    {
        uint8_t* at = image.data() + block * 16;
        at[0] = static_cast<uint8_t>(block * 4); // alpha 0 = alpha 1: every pixel takes alpha 0
        at[1] = static_cast<uint8_t>(block * 4);
        const uint16_t colour = static_cast<uint16_t>((block % 32) << 11);
        std::memcpy(at + 8, &colour, 2);
    }
    std::vector<ColorRGBAf> out(25 * 23);
    ASSERT_TRUE(GetImagePixels(image.data(), side, side, kTexFormatDXT5, 3, 5, 25, 23, out.data()));
    for (int y = 0; y < 23; ++y)
    {
        for (int x = 0; x < 25; ++x)
        {
            const size_t block = static_cast<size_t>(((5 + y) / 4) * 8 + (3 + x) / 4);
            const ColorRGBAf& pixel = out[static_cast<size_t>(y * 25 + x)];
            ASSERT_FLOAT_EQ(pixel.a, static_cast<float>(block * 4) / 255.0f) << x << "," << y;
        }
    }
}
} // namespace
