#pragma once
// Descriptions of pixel layouts for the blitter (channel masks of one little-endian pixel
// value), the non-owning surfaces it works on and the rectangles it clips with.

#include <cstdint>

struct ChannelMaskBits
{
    uint8_t bitCount;
    uint8_t topBit; // 255 for an empty mask
};

// Bit count (highest minus lowest set bit plus one) and highest set bit of a channel mask.
constexpr ChannelMaskBits GetChannelMaskBits(uint32_t mask)
{
    if (mask == 0)
        return {0, 255};
    int top = 31;
    while ((mask & (1u << top)) == 0)
        --top;
    int low = 0;
    while ((mask & (1u << low)) == 0)
        ++low;
    return {static_cast<uint8_t>(top - low + 1), static_cast<uint8_t>(top)};
}

struct PixelFormat
{
    static constexpr uint32_t kBitsPerPixelMask = 0xFFFF;
    static constexpr uint32_t kIntegerLayout = 0x80000000;
    static constexpr uint32_t kHalfFloatChannels = 0x40000000;
    static constexpr uint32_t kFloatChannels = 0x20000000;
    static constexpr uint32_t kFromMasks = 0x10000000;
    static constexpr uint32_t kGreyLayout = 0x08000000;

    // Channel indices of bitCounts and topBits.
    enum Channel
    {
        kBlue = 0,
        kGreen = 1,
        kRed = 2,
        kAlpha = 3
    };

    uint32_t type = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0; // the single grey channel in a grey layout
    uint32_t alphaMask = 0;
    uint8_t bitCounts[4] = {};
    uint8_t topBits[4] = {};

    constexpr void InitFromMasks(int bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
                                 uint32_t flag)
    {
        type = static_cast<uint32_t>(bitsPerPixel) | flag | kFromMasks;
        redMask = red;
        greenMask = green;
        blueMask = blue;
        alphaMask = alpha;
        FillChannelBits();
    }

    constexpr void FillChannelBits()
    {
        const uint32_t masks[4] = {blueMask, greenMask, redMask, alphaMask};
        for (int i = 0; i < 4; ++i)
        {
            const ChannelMaskBits bits = GetChannelMaskBits(masks[i]);
            bitCounts[i] = bits.bitCount;
            topBits[i] = bits.topBit;
        }
    }

    constexpr bool Equals(const PixelFormat& other) const
    {
        return type == other.type && redMask == other.redMask && greenMask == other.greenMask &&
               blueMask == other.blueMask && alphaMask == other.alphaMask;
    }

    constexpr int GetBitsPerPixel() const { return static_cast<int>(type & kBitsPerPixelMask); }
    constexpr int GetBytesPerPixel() const { return GetBitsPerPixel() / 8; }
    constexpr bool IsInteger() const { return (type & kIntegerLayout) != 0; }
    constexpr bool IsGrey() const { return (type & kGreyLayout) != 0; }
};

// The built-in layouts the fast paths know, in lookup order.
enum BuiltinPixelFormat : int
{
    kPixelFormatI8 = 0,
    kPixelFormatRGB332,
    kPixelFormatRGB565,
    kPixelFormatRGB888,
    kPixelFormatARGB1555,
    kPixelFormatARGB4444,
    kPixelFormatARGB8888,
    kBuiltinPixelFormatCount
};

namespace PixelFormatDetail
{
constexpr PixelFormat FromMasks(int bits, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
                                uint32_t flag = PixelFormat::kIntegerLayout)
{
    PixelFormat format;
    format.InitFromMasks(bits, red, green, blue, alpha, flag);
    return format;
}

// One grey channel (the blue mask) and alpha, integer layout of 8 bits.
constexpr PixelFormat Grey8(uint32_t grey, uint32_t alpha)
{
    PixelFormat format;
    format.type = PixelFormat::kIntegerLayout | PixelFormat::kGreyLayout | 8;
    format.blueMask = grey;
    format.alphaMask = alpha;
    format.FillChannelBits();
    return format;
}
} // namespace PixelFormatDetail

// The built-in descriptors. They are constants, so every thread may read them from the start
// and the fast paths can write their masks and shifts out at compile time.
inline constexpr PixelFormat kBuiltinPixelFormats[kBuiltinPixelFormatCount] = {
    PixelFormatDetail::Grey8(0xFF, 0),
    PixelFormatDetail::FromMasks(8, 0xE0, 0x1C, 0x03, 0),
    PixelFormatDetail::FromMasks(16, 0xF800, 0x07E0, 0x001F, 0),
    PixelFormatDetail::FromMasks(24, 0xFF0000, 0xFF00, 0xFF, 0),
    PixelFormatDetail::FromMasks(16, 0x7C00, 0x03E0, 0x001F, 0x8000),
    PixelFormatDetail::FromMasks(16, 0x0F00, 0x00F0, 0x000F, 0xF000),
    PixelFormatDetail::FromMasks(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000),
};

const PixelFormat& GetBuiltinPixelFormat(int index);
// Index of the first built-in descriptor equal to the format, -1 when there is none.
int FindBuiltinPixelFormat(const PixelFormat& format);
// The layout of a texture format; all zero (accepted by no operation) for formats without one.
PixelFormat GetPixelFormatForTextureFormat(int textureFormat);

// A non-owning view of pixels for the blitter; the caller keeps the pixels alive.
struct PixelSurface
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0; // bytes from one row to the next
    PixelFormat format;
    uint8_t* pixels = nullptr;

    void Init(int32_t inWidth, int32_t inHeight, int32_t inPitch, const PixelFormat& inFormat, void* inPixels)
    {
        width = inWidth;
        height = inHeight;
        pitch = inPitch;
        format = inFormat;
        pixels = static_cast<uint8_t*>(inPixels);
    }
};

struct PixelRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    void Init(int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight)
    {
        x = inX;
        y = inY;
        width = inWidth;
        height = inHeight;
    }
};
