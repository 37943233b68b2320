// Scaling in 16.16 fixed point: where nearest and bilinear sampling take their source
// positions, in the written-out filters and in the generic one, on images held in buffers of
// exactly their size (a read past a row shows under AddressSanitizer).
#include "Runtime/Textures/Image/ImageBlitter.h"
#include "Tests/Textures/ImageTestSurfaces.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct FilterCase
{
    const char* name;
    PixelFormat format;
    uint32_t channelMask; // one 8-bit channel the case writes values into
    int shift;
};

std::vector<FilterCase> EightBitChannelCases()
{
    return {
        {"ARGB8888 fast path (red)", GetBuiltinPixelFormat(kPixelFormatARGB8888), 0xFF0000, 16},
        {"ARGB8888 fast path (alpha)", GetBuiltinPixelFormat(kPixelFormatARGB8888), 0xFF000000, 24},
        {"RGB888 fast path (green)", GetBuiltinPixelFormat(kPixelFormatRGB888), 0xFF00, 8},
        {"RGBA32 generic (blue)", GetPixelFormatForTextureFormat(kTexFormatRGBA32), 0xFF0000, 16},
        {"RGB24 generic (red)", GetPixelFormatForTextureFormat(kTexFormatRGB24), 0xFF, 0},
        {"I8 generic (grey)", GetBuiltinPixelFormat(kPixelFormatI8), 0xFF, 0},
    };
}

TEST(BlitScaling, BilinearEnlargementPutsEndsOnEndsInQuarterSteps)
{
    // Two columns to five: source positions 0, 0.25, 0.5, 0.75 and 1.
    for (const FilterCase& c : EightBitChannelCases())
    {
        SCOPED_TRACE(c.name);
        TestSurface source(2, 1, c.format), destination(5, 1, c.format);
        source.Set(0, 0, 0u << c.shift);
        source.Set(1, 0, 200u << c.shift);
        BlitSurface(destination.surface, source.surface, kBlitModeBilinear);
        const uint32_t expected[] = {0, 50, 100, 150, 200};
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ((destination.Get(x, 0) & c.channelMask) >> c.shift, expected[x]) << "column " << x;
    }
}

TEST(BlitScaling, BilinearHalvingAveragesEachTwoByTwoBlock)
{
    for (const FilterCase& c : EightBitChannelCases())
    {
        SCOPED_TRACE(c.name);
        TestSurface source(4, 4, c.format), destination(2, 2, c.format);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                source.Set(x, y, static_cast<uint32_t>(10 * x + 40 * y) << c.shift);
        BlitSurface(destination.surface, source.surface, kBlitModeBilinear);
        for (int y = 0; y < 2; ++y)
        {
            for (int x = 0; x < 2; ++x)
            {
                // Block centre (2x + 0.5, 2y + 0.5): the mean of its four values.
                const uint32_t mean = static_cast<uint32_t>(10 * (2 * x) + 5 + 40 * (2 * y) + 20);
                EXPECT_EQ((destination.Get(x, y) & c.channelMask) >> c.shift, mean) << x << "," << y;
            }
        }
    }
}

TEST(BlitScaling, PackedFastPathsFilterWithTheirReducedWeights)
{
    // RGB565 with 5-bit weights: halfway between red 0 and 31 is (31 × 16) >> 5 = 15.
    TestSurface rgb565(2, 1, GetBuiltinPixelFormat(kPixelFormatRGB565)), wide565(3, 1, GetBuiltinPixelFormat(kPixelFormatRGB565));
    rgb565.Set(0, 0, 0x0000);
    rgb565.Set(1, 0, 0xFFFF);
    BlitSurface(wide565.surface, rgb565.surface, kBlitModeBilinear);
    EXPECT_EQ(wide565.Get(1, 0), (15u << 11) | (31u << 5) | 15u);
    // ARGB1555 takes alpha from the left pixel of the first row.
    TestSurface argb1555(2, 1, GetBuiltinPixelFormat(kPixelFormatARGB1555)), wide1555(3, 1, GetBuiltinPixelFormat(kPixelFormatARGB1555));
    argb1555.Set(0, 0, 0x8000);
    argb1555.Set(1, 0, 0x7FFF);
    BlitSurface(wide1555.surface, argb1555.surface, kBlitModeBilinear);
    EXPECT_EQ(wide1555.Get(1, 0), 0x8000u | (15u << 10) | (15u << 5) | 15u);
    EXPECT_EQ(wide1555.Get(2, 0), 0x7FFFu);
    // ARGB4444 with 4-bit weights on all four channels: (15 × 8) >> 4 = 7.
    TestSurface argb4444(2, 1, GetBuiltinPixelFormat(kPixelFormatARGB4444)), wide4444(3, 1, GetBuiltinPixelFormat(kPixelFormatARGB4444));
    argb4444.Set(0, 0, 0x0000);
    argb4444.Set(1, 0, 0xFFFF);
    BlitSurface(wide4444.surface, argb4444.surface, kBlitModeBilinear);
    EXPECT_EQ(wide4444.Get(1, 0), 0x7777u);
}

TEST(BlitScaling, NearestSamplesSpanCentres)
{
    const PixelFormat format = GetPixelFormatForTextureFormat(kTexFormatRGBA32);
    TestSurface source(4, 3, format);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            source.Set(x, y, static_cast<uint32_t>(16 * y + x));
    // Halving: step 2, start 1, so columns 1 and 3; three rows to one takes the middle row.
    TestSurface half(2, 1, format);
    BlitSurface(half.surface, source.surface, kBlitModeNearest);
    EXPECT_EQ(half.Get(0, 0), 17u);
    EXPECT_EQ(half.Get(1, 0), 19u);
    // A single source column fills every destination column.
    TestSurface column(1, 3, format), spread(5, 3, format);
    column.Set(0, 1, 0xABCD);
    BlitSurface(spread.surface, column.surface, kBlitModeBilinear);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(spread.Get(x, 1), 0xABCDu);
}

TEST(BlitScaling, EqualSizesCopyAndDifferentSizesInModeZeroCopyTheOverlap)
{
    const PixelFormat format = GetPixelFormatForTextureFormat(kTexFormatRGB24);
    TestSurface source(3, 3, format), destination(2, 4, format);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            source.Set(x, y, static_cast<uint32_t>(0x10 * y + x + 1));
    BlitSurface(destination.surface, source.surface, kBlitModeCopy);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(destination.Get(x, y), y < 3 ? static_cast<uint32_t>(0x10 * y + x + 1) : 0u) << x << "," << y;
}

TEST(BlitScaling, EveryRoutineStaysInsideItsRowsAtOddSizes)
{
    // Enlarge and shrink each layout between odd sizes; buffers are exactly as large as the
    // images, so the sanitizer build catches a read past the last column or row.
    const int formats[] = {kTexFormatAlpha8, kTexFormatARGB4444, kTexFormatRGB24, kTexFormatRGBA32, kTexFormatARGB32,
                           kTexFormatRGB565, kTexFormatBGR24, kTexFormatRGBA4444, kTexFormatBGRA32};
    const int sizes[][2] = {{1, 1}, {3, 5}, {7, 3}, {13, 11}};
    for (int format : formats)
    {
        const PixelFormat layout = GetPixelFormatForTextureFormat(format);
        for (const auto& from : sizes)
        {
            TestSurface source(from[0], from[1], layout);
            for (size_t i = 0; i < source.bytes.size(); ++i)
                source.bytes[i] = static_cast<uint8_t>(i * 29);
            for (const auto& to : sizes)
            {
                for (int mode : {kBlitModeNearest, kBlitModeBilinear})
                {
                    TestSurface destination(to[0], to[1], layout);
                    BlitSurface(destination.surface, source.surface, mode);
                    if (from[0] == 1 && from[1] == 1)
                    {
                        EXPECT_EQ(destination.Get(to[0] - 1, to[1] - 1), source.Get(0, 0)) << format;
                    }
                }
            }
        }
    }
}
} // namespace
