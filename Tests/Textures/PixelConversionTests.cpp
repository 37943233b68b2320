// Conversions between every ordered pair of layouts, checked against the channel rule stated
// plainly (each channel's value read out, widened with zero bits or narrowed by dropping low
// bits, written back), grey destinations against the luminance weights, and the fast paths'
// own alpha rows.
#include "Runtime/Textures/Image/ImageBlitter.h"
#include "Runtime/Textures/Image/PixelFormat.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Textures/ImageTestSurfaces.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{
struct NamedFormat
{
    std::string name;
    PixelFormat format;
    int builtin; // index among the built-ins, -1 for texture formats of their own layout
};

std::vector<NamedFormat> IntegerLayouts()
{
    const char* builtinNames[] = {"I8", "RGB332", "RGB565", "RGB888", "ARGB1555", "ARGB4444", "ARGB8888"};
    std::vector<NamedFormat> layouts;
    for (int i = 0; i < kBuiltinPixelFormatCount; ++i)
        layouts.push_back({builtinNames[i], GetBuiltinPixelFormat(i), i});
    const std::pair<int, const char*> textureFormats[] = {
        {kTexFormatAlpha8, "Alpha8"}, {kTexFormatARGB4444, "ARGB4444 texture"}, {kTexFormatRGB24, "RGB24"},
        {kTexFormatRGBA32, "RGBA32"}, {kTexFormatARGB32, "ARGB32"},           {kTexFormatRGB565, "RGB565 texture"},
        {kTexFormatBGR24, "BGR24"},   {kTexFormatRGBA4444, "RGBA4444"},       {kTexFormatBGRA32, "BGRA32"}};
    for (const auto& [number, name] : textureFormats)
    {
        const PixelFormat format = GetPixelFormatForTextureFormat(number);
        layouts.push_back({name, format, FindBuiltinPixelFormat(format)});
    }
    return layouts;
}

struct ChannelField
{
    int low = 0;
    int bits = 0;
};

ChannelField FieldOf(uint32_t mask)
{
    ChannelField field;
    if (mask == 0)
        return field;
    while (((mask >> field.low) & 1) == 0)
        ++field.low;
    while (field.low + field.bits < 32 && ((mask >> (field.low + field.bits)) & 1) != 0)
        ++field.bits;
    return field;
}

uint32_t ChannelValue(uint32_t pixel, uint32_t mask)
{
    const ChannelField field = FieldOf(mask);
    return field.bits == 0 ? 0 : (pixel >> field.low) & ((1u << field.bits) - 1);
}

// A value of one width at another: widening appends zero bits, narrowing drops low bits.
uint32_t Resize(uint32_t value, int fromBits, int toBits)
{
    return toBits >= fromBits ? value << (toBits - fromBits) : value >> (fromBits - toBits);
}

uint32_t PlaceChannel(uint32_t value, uint32_t sourceMask, uint32_t destinationMask)
{
    if (sourceMask == 0 || destinationMask == 0)
        return 0;
    const ChannelField from = FieldOf(sourceMask), to = FieldOf(destinationMask);
    return Resize(value, from.bits, to.bits) << to.low;
}

uint32_t ExpectedConversion(const NamedFormat& source, const NamedFormat& destination, uint32_t pixel)
{
    const PixelFormat& s = source.format;
    const PixelFormat& d = destination.format;
    const uint32_t sourceRed = s.IsGrey() ? s.blueMask : s.redMask;
    const uint32_t sourceGreen = s.IsGrey() ? s.blueMask : s.greenMask;
    uint32_t out = 0;
    if (d.IsGrey())
    {
        auto eightBits = [&](uint32_t mask) { return mask == 0 ? 0u : Resize(ChannelValue(pixel, mask), FieldOf(mask).bits, 8); };
        const float r = static_cast<float>(eightBits(sourceRed)), g = static_cast<float>(eightBits(sourceGreen)),
                    b = static_cast<float>(eightBits(s.blueMask));
        const uint32_t grey = static_cast<uint32_t>(static_cast<int>(r * 0.299f) + static_cast<int>(g * 0.587f) +
                                                    static_cast<int>(b * 0.114f));
        if (d.blueMask != 0)
            out |= Resize(grey, 8, FieldOf(d.blueMask).bits) << FieldOf(d.blueMask).low;
    }
    else
    {
        out |= PlaceChannel(ChannelValue(pixel, sourceRed), sourceRed, d.redMask);
        out |= PlaceChannel(ChannelValue(pixel, sourceGreen), sourceGreen, d.greenMask);
        out |= PlaceChannel(ChannelValue(pixel, s.blueMask), s.blueMask, d.blueMask);
    }
    if (d.alphaMask == 0)
        return out;
    if (s.alphaMask == 0)
        return out | d.alphaMask;
    const uint32_t alpha = ChannelValue(pixel, s.alphaMask);
    const bool fastPath = source.builtin > 0 && destination.builtin > 0;
    if (fastPath && source.builtin == kPixelFormatARGB1555)
        return out | (alpha != 0 ? d.alphaMask : 0);
    if (fastPath && source.builtin == kPixelFormatARGB4444 && destination.builtin == kPixelFormatARGB8888)
        return out | (alpha * 17) << 24;
    return out | PlaceChannel(alpha, s.alphaMask, d.alphaMask);
}

uint32_t PixelMask(const PixelFormat& format)
{
    return format.GetBitsPerPixel() == 32 ? 0xFFFFFFFFu : (1u << format.GetBitsPerPixel()) - 1;
}

TEST(PixelConversion, EveryPairFollowsTheChannelRuleUnscaledAndWithNearestScaling)
{
    const std::vector<NamedFormat> layouts = IntegerLayouts();
    std::mt19937 random(132);
    constexpr int kWidth = 9; // odd, so that paired 16-bit paths also end on a single pixel
    for (const NamedFormat& source : layouts)
    {
        TestSurface from(kWidth, 1, source.format);
        for (int x = 0; x < kWidth; ++x)
            from.Set(x, 0, random() & PixelMask(source.format));
        from.Set(0, 0, PixelMask(source.format)); // every bit set
        for (const NamedFormat& destination : layouts)
        {
            if (source.format.Equals(destination.format))
                continue;
            SCOPED_TRACE(source.name + " -> " + destination.name);
            TestSurface same(kWidth, 1, destination.format);
            BlitSurface(same.surface, from.surface, kBlitModeCopy);
            // Twice as wide with nearest sampling: destination column i takes source column i / 2.
            TestSurface wide(kWidth * 2, 1, destination.format);
            BlitSurface(wide.surface, from.surface, kBlitModeNearest);
            for (int x = 0; x < kWidth; ++x)
            {
                const uint32_t expected = ExpectedConversion(source, destination, from.Get(x, 0));
                ASSERT_EQ(same.Get(x, 0), expected) << "column " << x << " source " << std::hex << from.Get(x, 0);
                ASSERT_EQ(wide.Get(2 * x, 0), expected) << "scaled column " << 2 * x;
                ASSERT_EQ(wide.Get(2 * x + 1, 0), expected) << "scaled column " << 2 * x + 1;
            }
        }
    }
}

TEST(PixelConversion, TwoPixelWordsGiveTheSameResultAtEveryAlignment)
{
    // 16-bit to 16-bit conversions take two pixels per word when both rows share their
    // alignment; rows that start at every offset must convert alike.
    const PixelFormat& from = GetBuiltinPixelFormat(kPixelFormatARGB4444);
    const PixelFormat& to = GetBuiltinPixelFormat(kPixelFormatRGB565);
    std::vector<uint8_t> source(64), destination(64);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i * 37 + 11);
    for (int sourceOffset = 0; sourceOffset < 4; ++sourceOffset)
    {
        for (int destinationOffset = 0; destinationOffset < 4; ++destinationOffset)
        {
            PixelSurface s, d;
            s.Init(7, 1, 14, from, source.data() + sourceOffset);
            d.Init(7, 1, 14, to, destination.data() + destinationOffset);
            BlitSurface(d, s, kBlitModeCopy);
            for (int x = 0; x < 7; ++x)
            {
                uint16_t in, out;
                std::memcpy(&in, source.data() + sourceOffset + 2 * x, 2);
                std::memcpy(&out, destination.data() + destinationOffset + 2 * x, 2);
                const uint32_t expected = ((in & 0x0F00u) << 4) | ((in & 0x00F0u) << 3) | ((in & 0x000Fu) << 1);
                ASSERT_EQ(out, expected) << sourceOffset << " " << destinationOffset << " " << x;
            }
        }
    }
}

struct NamedCase
{
    const char* what;
    PixelFormat source;
    uint32_t sourcePixel;
    PixelFormat destination;
    uint32_t expected;
};

TEST(PixelConversion, NamedCases)
{
    const auto texture = [](int format) { return GetPixelFormatForTextureFormat(format); };
    const auto builtin = [](int index) { return GetBuiltinPixelFormat(index); };
    const NamedCase cases[] = {
        {"RGB332 red widens without replication", builtin(kPixelFormatRGB332), 0xE0, builtin(kPixelFormatRGB565), 0xE000},
        {"RGB565 red into BGRA32", texture(kTexFormatRGB565), 0xF800, texture(kTexFormatBGRA32), 0xFFF80000},
        {"ARGB4444 alpha through the fast path", texture(kTexFormatARGB4444), 0xA000, texture(kTexFormatBGRA32), 0xAA000000},
        {"ARGB4444 alpha through the generic rule", texture(kTexFormatARGB4444), 0xA000, texture(kTexFormatRGBA32), 0xA0000000},
        {"BGRA32 keeps the alpha nibble", texture(kTexFormatBGRA32), 0x9A123456, texture(kTexFormatARGB4444), 0x9135},
        {"RGB24 gains opaque alpha", texture(kTexFormatRGB24), 0x332211, texture(kTexFormatRGBA32), 0xFF332211},
        {"RGBA32 drops alpha", texture(kTexFormatRGBA32), 0x80332211, texture(kTexFormatRGB24), 0x332211},
        {"Alpha8 has no colour", texture(kTexFormatAlpha8), 0x7B, texture(kTexFormatRGBA32), 0x7B000000},
        {"Alpha8 has no grey bits", texture(kTexFormatRGB24), 0xFFFFFF, texture(kTexFormatAlpha8), 0xFF},
        {"grey from the luminance table", texture(kTexFormatRGB24), 0x0000FF, builtin(kPixelFormatI8), 76},
        {"grey of white", texture(kTexFormatRGB24), 0xFFFFFF, builtin(kPixelFormatI8), 254},
        {"ARGB1555 alpha bit fills ARGB8888 alpha", builtin(kPixelFormatARGB1555), 0x8000, builtin(kPixelFormatARGB8888), 0xFF000000},
    };
    for (const NamedCase& c : cases)
    {
        TestSurface from(1, 1, c.source), to(1, 1, c.destination);
        from.Set(0, 0, c.sourcePixel);
        BlitSurface(to.surface, from.surface, kBlitModeCopy);
        EXPECT_EQ(to.Get(0, 0), c.expected) << c.what;
    }
}

TEST(PixelConversion, FloatLayoutsCopyAsIsButNeverConvert)
{
    const PixelFormat floats = GetPixelFormatForTextureFormat(kTexFormatARGBFloat);
    TestSurface source(2, 2, floats), copy(2, 2, floats), scaled(1, 1, floats);
    for (size_t i = 0; i < source.bytes.size(); ++i)
        source.bytes[i] = static_cast<uint8_t>(i);
    BlitSurface(copy.surface, source.surface, kBlitModeBilinear);
    EXPECT_EQ(copy.bytes, source.bytes);

    ConsoleCapture capture;
    BlitSurface(scaled.surface, source.surface, kBlitModeBilinear);
    EXPECT_TRUE(capture.Contains("Float blitting is not supported in the standalone player"));
    EXPECT_EQ(scaled.bytes, std::vector<uint8_t>(16, 0));
    ClearSurface(copy.surface, 0xFFFFFFFF, kClearAll);
    EXPECT_TRUE(capture.Contains("Clearing float images not supported in player"));
    EXPECT_EQ(copy.bytes, source.bytes);
}
} // namespace
