// Clearing with channel bits, flipping rows in place, placing one image into another with
// clipping, and the overlap of pixel rectangles.
#include "Runtime/Textures/Image/ImageBlitter.h"
#include "Tests/Textures/ImageTestSurfaces.h"

#include <gtest/gtest.h>

namespace
{
struct ClearCase
{
    int format;
    int channels;
    uint32_t before;
    uint32_t expected;
};

TEST(ClearSurface, WritesOnlyTheChosenChannels)
{
    // Colour 0x80 alpha, red 0x11, green 0x22, blue 0x33.
    const uint32_t colour = 0x80112233;
    const ClearCase cases[] = {
        {kTexFormatRGBA32, kClearAll, 0x55555555, 0x80332211},
        {kTexFormatRGBA32, kClearColour, 0x55555555, 0x55332211},
        {kTexFormatRGBA32, kClearAlpha, 0x55555555, 0x80555555},
        {kTexFormatRGB24, kClearAlpha, 0x555555, 0x555555},
        {kTexFormatRGB565, kClearAll, 0x0000, (0x11u >> 3) << 11 | (0x22u >> 2) << 5 | 0x33u >> 3},
        {kTexFormatAlpha8, kClearColour, 0x55, 0x55},
        {kTexFormatAlpha8, kClearAll, 0x55, 0x80},
    };
    for (const ClearCase& c : cases)
    {
        TestSurface surface(3, 2, GetPixelFormatForTextureFormat(c.format));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                surface.Set(x, y, c.before);
        ClearSurface(surface.surface, colour, c.channels);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                ASSERT_EQ(surface.Get(x, y), c.expected) << "format " << c.format << " channels " << c.channels;
    }
    // A grey surface takes the luminance of the colour.
    TestSurface grey(1, 1, GetBuiltinPixelFormat(kPixelFormatI8));
    ClearSurface(grey.surface, 0xFF0000FF, kClearAll);
    EXPECT_EQ(grey.Get(0, 0), 29u);
}

TEST(FlipSurfaceY, SwapsRowsInPlace)
{
    const PixelFormat format = GetPixelFormatForTextureFormat(kTexFormatRGB24);
    for (int height : {1, 2, 3, 4})
    {
        TestSurface surface(2, height, format);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 2; ++x)
                surface.Set(x, y, static_cast<uint32_t>(0x100 * y + x));
        FlipSurfaceY(surface.surface);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(surface.Get(x, y), static_cast<uint32_t>(0x100 * (height - 1 - y) + x)) << height;
    }
    // Float images flip too: only their rows move.
    TestSurface floats(1, 2, GetPixelFormatForTextureFormat(kTexFormatARGBFloat));
    for (size_t i = 0; i < 32; ++i)
        floats.bytes[i] = static_cast<uint8_t>(i);
    FlipSurfaceY(floats.surface);
    EXPECT_EQ(floats.bytes[0], 16);
    EXPECT_EQ(floats.bytes[16], 0);
}

TEST(BlitSurfaceAt, ClipsToTheDestination)
{
    const PixelFormat format = GetPixelFormatForTextureFormat(kTexFormatRGBA32);
    TestSurface source(2, 2, format);
    source.Set(0, 0, 1);
    source.Set(1, 0, 2);
    source.Set(0, 1, 3);
    source.Set(1, 1, 4);
    struct Placement
    {
        int x, y;
        uint32_t expected[9];
    };
    const Placement placements[] = {
        {-1, -1, {4, 0, 0, 0, 0, 0, 0, 0, 0}},
        {2, 1, {0, 0, 0, 0, 0, 1, 0, 0, 3}},
        {1, 0, {0, 1, 2, 0, 3, 4, 0, 0, 0}},
        {3, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Placement& p : placements)
    {
        TestSurface destination(3, 3, format);
        BlitSurfaceAt(destination.surface, p.x, p.y, source.surface);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(destination.Get(i % 3, i / 3), p.expected[i]) << p.x << "," << p.y << " pixel " << i;
    }
    // A converting placement: RGB24 into RGBA32 gains opaque alpha.
    TestSurface rgb(1, 1, GetPixelFormatForTextureFormat(kTexFormatRGB24)), rgba(2, 1, format);
    rgb.Set(0, 0, 0x010203);
    BlitSurfaceAt(rgba.surface, 1, 0, rgb.surface);
    EXPECT_EQ(rgba.Get(1, 0), 0xFF010203u);
}

TEST(IntersectPixelRects, OverlapOrNothing)
{
    struct Case
    {
        PixelRect a, b;
        bool overlaps;
        PixelRect out;
    };
    auto rect = [](int x, int y, int w, int h) {
        PixelRect r;
        r.Init(x, y, w, h);
        return r;
    };
    const Case cases[] = {
        {rect(2, 2, 3, 3), rect(4, 4, 5, 5), true, rect(4, 4, 1, 1)},
        {rect(0, 0, 4, 4), rect(4, 0, 2, 2), false, {}},
        {rect(0, 0, 4, 4), rect(-2, -2, 4, 4), true, rect(0, 0, 2, 2)},
        {rect(0, 0, 4, 4), rect(1, 1, 2, 2), true, rect(1, 1, 2, 2)},
        {rect(0, 0, 0, 4), rect(0, 0, 4, 4), false, {}},
        {rect(2147483000, 0, 2000, 4), rect(0, 0, 4, 4), false, {}},
    };
    for (const Case& c : cases)
    {
        PixelRect out;
        ASSERT_EQ(IntersectPixelRects(out, c.a, c.b), c.overlaps) << c.a.x << "," << c.a.y;
        if (c.overlaps)
        {
            EXPECT_EQ(out.x, c.out.x);
            EXPECT_EQ(out.y, c.out.y);
            EXPECT_EQ(out.width, c.out.width);
            EXPECT_EQ(out.height, c.out.height);
        }
    }
}
} // namespace
