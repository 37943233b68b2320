#include "Runtime/Textures/Image/ETCDecoder.h"

#include <algorithm>
#include <cstring>

namespace
{
// Intensity modifiers a and b by table codeword; index values 0, 1, 2, 3 select +a, +b, -a, -b.
constexpr int kETCIntensityModifiers[8][2] = {{2, 8},   {5, 17},  {9, 29},  {13, 42},
                                              {18, 60}, {24, 80}, {33, 106}, {47, 183}};
// Distances between the paint colours of T and H blocks.
constexpr int kETCDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
constexpr int kEACModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11}, {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10}, {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},  {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},  {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};
// In punch-through blocks without the opaque bit, pixels with this index value are transparent.
constexpr uint32_t kETCTransparentIndex = 2;

uint32_t ETCField(uint64_t block, int lowBit, int bitCount)
{
    return static_cast<uint32_t>(block >> lowBit) & ((1u << bitCount) - 1u);
}

int ETCExtend4(uint32_t value)
{
    return static_cast<int>((value << 4) | value);
}

int ETCExtend5(uint32_t value)
{
    return static_cast<int>((value << 3) | (value >> 2));
}

int ETCExtend6(uint32_t value)
{
    return static_cast<int>((value << 2) | (value >> 4));
}

int ETCExtend7(uint32_t value)
{
    return static_cast<int>((value << 1) | (value >> 6));
}

int ETCSigned3(uint32_t value)
{
    return value >= 4 ? static_cast<int>(value) - 8 : static_cast<int>(value);
}

uint8_t ClampETCChannel(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// Index value (most significant bit times 2 plus least significant bit) of the pixel at
// column x, row y; the pixels are numbered down the columns.
uint32_t ETCPixelIndex(uint64_t block, int x, int y)
{
    const int pixel = x * 4 + y;
    return (ETCField(block, 16 + pixel, 1) << 1) | ETCField(block, pixel, 1);
}

struct ETCColor
{
    int r;
    int g;
    int b;
};

ColorRGBA ETCOffsetColor(const ETCColor& base, int offset)
{
    return ColorRGBA(ClampETCChannel(base.r + offset), ClampETCChannel(base.g + offset),
                     ClampETCChannel(base.b + offset), 255);
}

// Individual and differential blocks: two sub-blocks (side by side, or one above the other
// when the flip bit is set), each a base colour moved by its table's modifiers.
void DecodeETCSubBlocks(uint64_t block, const ETCColor& base1, const ETCColor& base2, bool canBeTransparent,
                        ColorRGBA (&colors)[16])
{
    const bool flip = ETCField(block, 32, 1) != 0;
    const uint32_t tables[2] = {ETCField(block, 37, 3), ETCField(block, 34, 3)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const int subBlock = (flip ? y : x) < 2 ? 0 : 1;
            const uint32_t index = ETCPixelIndex(block, x, y);
            ColorRGBA& out = colors[y * 4 + x];
            if (canBeTransparent && index == kETCTransparentIndex)
            {
                out = ColorRGBA(0, 0, 0, 0);
                continue;
            }
            int modifier = kETCIntensityModifiers[tables[subBlock]][index & 1u];
            if (index & 2u)
                modifier = -modifier;
            // Without the opaque bit, the index values left to opaque pixels with low bit 0
            // keep the base colour.
            if (canBeTransparent && (index & 1u) == 0)
                modifier = 0;
            out = ETCOffsetColor(subBlock == 0 ? base1 : base2, modifier);
        }
}

// T and H blocks: each pixel's index value picks one of four paint colours.
void DecodeETCPaintColors(uint64_t block, const ColorRGBA (&paint)[4], bool canBeTransparent, ColorRGBA (&colors)[16])
{
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const uint32_t index = ETCPixelIndex(block, x, y);
            colors[y * 4 + x] =
                canBeTransparent && index == kETCTransparentIndex ? ColorRGBA(0, 0, 0, 0) : paint[index];
        }
}

void DecodeETCTBlock(uint64_t block, bool canBeTransparent, ColorRGBA (&colors)[16])
{
    const ETCColor color1{ETCExtend4((ETCField(block, 59, 2) << 2) | ETCField(block, 56, 2)),
                          ETCExtend4(ETCField(block, 52, 4)), ETCExtend4(ETCField(block, 48, 4))};
    const ETCColor color2{ETCExtend4(ETCField(block, 44, 4)), ETCExtend4(ETCField(block, 40, 4)),
                          ETCExtend4(ETCField(block, 36, 4))};
    const int distance = kETCDistances[(ETCField(block, 34, 2) << 1) | ETCField(block, 32, 1)];
    const ColorRGBA paint[4] = {ETCOffsetColor(color1, 0), ETCOffsetColor(color2, distance),
                                ETCOffsetColor(color2, 0), ETCOffsetColor(color2, -distance)};
    DecodeETCPaintColors(block, paint, canBeTransparent, colors);
}

void DecodeETCHBlock(uint64_t block, bool canBeTransparent, ColorRGBA (&colors)[16])
{
    const uint32_t r1 = ETCField(block, 59, 4);
    const uint32_t g1 = (ETCField(block, 56, 3) << 1) | ETCField(block, 52, 1);
    const uint32_t b1 = (ETCField(block, 51, 1) << 3) | ETCField(block, 47, 3);
    const uint32_t r2 = ETCField(block, 43, 4), g2 = ETCField(block, 39, 4), b2 = ETCField(block, 35, 4);
    // The order of the two colours holds the distance index's lowest bit.
    const uint32_t order = ((r1 << 8) | (g1 << 4) | b1) >= ((r2 << 8) | (g2 << 4) | b2) ? 1u : 0u;
    const int distance =
        kETCDistances[(ETCField(block, 34, 1) << 2) | (ETCField(block, 32, 1) << 1) | order];
    const ETCColor color1{ETCExtend4(r1), ETCExtend4(g1), ETCExtend4(b1)};
    const ETCColor color2{ETCExtend4(r2), ETCExtend4(g2), ETCExtend4(b2)};
    const ColorRGBA paint[4] = {ETCOffsetColor(color1, distance), ETCOffsetColor(color1, -distance),
                                ETCOffsetColor(color2, distance), ETCOffsetColor(color2, -distance)};
    DecodeETCPaintColors(block, paint, canBeTransparent, colors);
}

// Planar blocks: a colour at the block's origin, its right edge and its bottom edge, the
// pixels between them interpolated.
void DecodeETCPlanarBlock(uint64_t block, ColorRGBA (&colors)[16])
{
    const ETCColor origin{
        ETCExtend6(ETCField(block, 57, 6)), ETCExtend7((ETCField(block, 56, 1) << 6) | ETCField(block, 49, 6)),
        ETCExtend6((ETCField(block, 48, 1) << 5) | (ETCField(block, 43, 2) << 3) | ETCField(block, 39, 3))};
    const ETCColor horizontal{ETCExtend6((ETCField(block, 34, 5) << 1) | ETCField(block, 32, 1)),
                              ETCExtend7(ETCField(block, 25, 7)), ETCExtend6(ETCField(block, 19, 6))};
    const ETCColor vertical{ETCExtend6(ETCField(block, 13, 6)), ETCExtend7(ETCField(block, 6, 7)),
                            ETCExtend6(ETCField(block, 0, 6))};
    const auto channel = [](int o, int h, int v, int x, int y) {
        return ClampETCChannel((4 * o + x * (h - o) + y * (v - o) + 2) >> 2);
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            colors[y * 4 + x] = ColorRGBA(channel(origin.r, horizontal.r, vertical.r, x, y),
                                          channel(origin.g, horizontal.g, vertical.g, x, y),
                                          channel(origin.b, horizontal.b, vertical.b, x, y), 255);
}

uint64_t ReadETCBlock(const uint8_t* at)
{
    uint64_t word = 0;
    for (int byte = 0; byte < 8; ++byte)
        word = (word << 8) | at[byte];
    return word;
}

enum class ETCBlockKind
{
    RGB,
    RGBA1,
    RGBA8,
};

template <ETCBlockKind Kind>
void DecompressETCImage(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth)
{
    constexpr size_t blockBytes = Kind == ETCBlockKind::RGBA8 ? 16 : 8;
    const int blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    const size_t rowBytes = static_cast<size_t>(destinationWidth) * 4;
    ColorRGBA colors[16];
    for (int blockY = 0; blockY < blocksY; ++blockY)
        for (int blockX = 0; blockX < blocksX; ++blockX)
        {
            if constexpr (Kind == ETCBlockKind::RGBA8)
            {
                DecodeETCBlock(ReadETCBlock(source + 8), colors, false);
                DecodeEACAlphaBlock(ReadETCBlock(source), colors);
            }
            else
                DecodeETCBlock(ReadETCBlock(source), colors, Kind == ETCBlockKind::RGBA1);
            source += blockBytes;
            const int columns = std::min(4, width - blockX * 4), rows = std::min(4, height - blockY * 4);
            uint8_t* out = destination + static_cast<size_t>(blockY) * 4 * rowBytes + static_cast<size_t>(blockX) * 16;
            for (int y = 0; y < rows; ++y, out += rowBytes)
                std::memcpy(out, &colors[y * 4], static_cast<size_t>(columns) * 4);
        }
}
} // namespace

void DecodeETCBlock(uint64_t block, ColorRGBA (&colors)[16], bool punchThrough)
{
    const bool differentialBit = ETCField(block, 33, 1) != 0;
    // In punch-through blocks that bit is the opaque bit and the mode is always differential.
    const bool canBeTransparent = punchThrough && !differentialBit;
    if (!punchThrough && !differentialBit)
    {
        const ETCColor base1{ETCExtend4(ETCField(block, 60, 4)), ETCExtend4(ETCField(block, 52, 4)),
                             ETCExtend4(ETCField(block, 44, 4))};
        const ETCColor base2{ETCExtend4(ETCField(block, 56, 4)), ETCExtend4(ETCField(block, 48, 4)),
                             ETCExtend4(ETCField(block, 40, 4))};
        DecodeETCSubBlocks(block, base1, base2, false, colors);
        return;
    }
    const int r = static_cast<int>(ETCField(block, 59, 5)), g = static_cast<int>(ETCField(block, 51, 5)),
              b = static_cast<int>(ETCField(block, 43, 5));
    const int r2 = r + ETCSigned3(ETCField(block, 56, 3)), g2 = g + ETCSigned3(ETCField(block, 48, 3)),
              b2 = b + ETCSigned3(ETCField(block, 40, 3));
    // A second base colour outside 5 bits marks the modes ETC2 added.
    if (r2 < 0 || r2 > 31)
        DecodeETCTBlock(block, canBeTransparent, colors);
    else if (g2 < 0 || g2 > 31)
        DecodeETCHBlock(block, canBeTransparent, colors);
    else if (b2 < 0 || b2 > 31)
        DecodeETCPlanarBlock(block, colors);
    else
    {
        const ETCColor base1{ETCExtend5(static_cast<uint32_t>(r)), ETCExtend5(static_cast<uint32_t>(g)),
                             ETCExtend5(static_cast<uint32_t>(b))};
        const ETCColor base2{ETCExtend5(static_cast<uint32_t>(r2)), ETCExtend5(static_cast<uint32_t>(g2)),
                             ETCExtend5(static_cast<uint32_t>(b2))};
        DecodeETCSubBlocks(block, base1, base2, canBeTransparent, colors);
    }
}

void DecodeEACAlphaBlock(uint64_t block, ColorRGBA (&colors)[16])
{
    const int base = static_cast<int>(ETCField(block, 56, 8));
    const int multiplier = static_cast<int>(ETCField(block, 52, 4));
    const int* modifiers = kEACModifiers[ETCField(block, 48, 4)];
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
        {
            // 3-bit indices from the most significant end, down the columns.
            const uint32_t index = ETCField(block, 45 - 3 * (x * 4 + y), 3);
            colors[y * 4 + x].a = ClampETCChannel(base + modifiers[index] * multiplier);
        }
}

size_t GetETCImageBytes(int width, int height, size_t blockBytes)
{
    if (width <= 0 || height <= 0)
        return 0;
    return (static_cast<size_t>(width) + 3) / 4 * ((static_cast<size_t>(height) + 3) / 4) * blockBytes;
}

void DecompressETC2RGB(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth, int)
{
    DecompressETCImage<ETCBlockKind::RGB>(destination, source, width, height, destinationWidth);
}

void DecompressETC2RGBA1(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth, int)
{
    DecompressETCImage<ETCBlockKind::RGBA1>(destination, source, width, height, destinationWidth);
}

void DecompressETC2RGBA8(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth, int)
{
    DecompressETCImage<ETCBlockKind::RGBA8>(destination, source, width, height, destinationWidth);
}
