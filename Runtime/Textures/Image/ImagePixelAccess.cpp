#include "Runtime/Textures/Image/ImagePixelAccess.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Memory/MemoryLabel.h"
#include "Runtime/Textures/Image/DXTBlocks.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr char kUnsupportedWrite[] = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
constexpr char kUnsupportedRead[] = "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";
// Decoded pixels of a compressed rectangle kept on the stack up to this many.
constexpr int kStackDecodePixels = 496;

void ReportError(const char* message)
{
    ReportLogMessage(message, 0, "", 0, kLogModeError, 0);
}

uint8_t ByteFromFloat(float value, int maximum)
{
    if (value < 0.0f)
        return 0;
    if (value > 1.0f)
        return static_cast<uint8_t>(maximum);
    return static_cast<uint8_t>(static_cast<int>(value * static_cast<float>(maximum) + 0.5f));
}

const uint8_t* PixelAt(const uint8_t* pixels, int width, int format, int x, int y)
{
    const size_t index = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    return pixels + index * static_cast<size_t>(GetBytesPerPixel(format));
}

uint16_t Load16(const uint8_t* at)
{
    uint16_t value;
    std::memcpy(&value, at, 2);
    return value;
}

uint8_t Expand4(uint32_t value)
{
    return static_cast<uint8_t>((value & 0xF) * 17);
}

ColorRGBA ExpandRGB565(uint16_t value)
{
    const uint32_t r = value >> 11, g = (value >> 5) & 0x3F, b = value & 0x1F;
    return ColorRGBA(static_cast<uint8_t>(r * 8 + r / 4), static_cast<uint8_t>(g * 4 + g / 16),
                     static_cast<uint8_t>(b * 8 + b / 4), 255);
}

ColorRGBAf ToFloat(const ColorRGBA& colour)
{
    return ColorRGBAf(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
}

// The uncompressed pixel formats the rectangle and sample reads take; false for others.
bool ReadUncompressed(const uint8_t* at, int format, bool withRGB565, ColorRGBA& out)
{
    switch (format)
    {
        case kTexFormatAlpha8: out = ColorRGBA(255, 255, 255, at[0]); return true;
        case kTexFormatRGB24: out = ColorRGBA(at[0], at[1], at[2], 255); return true;
        case kTexFormatRGBA32: out = ColorRGBA(at[0], at[1], at[2], at[3]); return true;
        case kTexFormatARGB32: out = ColorRGBA(at[1], at[2], at[3], at[0]); return true;
        case kTexFormatBGRA32: out = ColorRGBA(at[2], at[1], at[0], at[3]); return true;
        case kTexFormatRGB565:
            if (!withRGB565)
                return false;
            out = ExpandRGB565(Load16(at));
            return true;
        default: return false;
    }
}

bool ReadsUncompressed(int format, bool withRGB565)
{
    return format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32 ||
           format == kTexFormatARGB32 || format == kTexFormatBGRA32 || (withRGB565 && format == kTexFormatRGB565);
}

bool IsBlockCompressed(int format)
{
    return format >= kTexFormatDXT1 && format != kTexFormatRGBA4444 && format != kTexFormatBGRA32;
}

// Floor of a sample position, kept well inside the int range for any float.
int FloorCoordinate(float position)
{
    constexpr float kLimit = 1073741824.0f;
    if (!(position > -kLimit))
        position = std::isnan(position) ? 0.0f : -kLimit;
    position = std::min(position, kLimit);
    return position < 0.0f ? static_cast<int>(position - 0.99999994f) : static_cast<int>(position);
}

ColorRGBAf Blend(const ColorRGBAf& t00, const ColorRGBAf& t10, const ColorRGBAf& t01, const ColorRGBAf& t11, float fx,
                 float fy)
{
    auto mix = [&](float a, float b, float c, float d) { return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy; };
    return ColorRGBAf(mix(t00.r, t10.r, t01.r, t11.r), mix(t00.g, t10.g, t01.g, t11.g), mix(t00.b, t10.b, t01.b, t11.b),
                      mix(t00.a, t10.a, t01.a, t11.a));
}
} // namespace

int WrapImageCoordinate(int coordinate, int size, int clamp)
{
    if (coordinate >= 0 && coordinate < size)
        return coordinate;
    if (clamp != 0)
        return (size < 1 || coordinate < 0) ? 0 : std::min(coordinate, size - 1);
    if (size < 1)
        return 0;
    // In 64 bits: moving the most negative int up by whole sizes must not overflow.
    int64_t c = coordinate;
    if (c < 0)
        c += (1 - c / size) * size;
    return static_cast<int>(c % size);
}

void SetImagePixel(const ImageView& view, int x, int y, int clamp, const ColorRGBAf& colour)
{
    const int format = view.GetFormat();
    if (format != kTexFormatAlpha8 && format != kTexFormatRGB24 && format != kTexFormatRGBA32 &&
        format != kTexFormatARGB32 && format != kTexFormatRGB565)
    {
        ReportError(kUnsupportedWrite);
        return;
    }
    if (!view.HasPixels())
        return;
    x = WrapImageCoordinate(x, view.GetWidth(), clamp);
    y = WrapImageCoordinate(y, view.GetHeight(), clamp);
    uint8_t* at = view.GetPixels() + static_cast<ptrdiff_t>(view.GetRowBytes()) * y +
                  static_cast<ptrdiff_t>(x) * GetBytesPerPixel(format);
    const uint8_t r = ByteFromFloat(colour.r, 255), g = ByteFromFloat(colour.g, 255), b = ByteFromFloat(colour.b, 255),
                  a = ByteFromFloat(colour.a, 255);
    switch (format)
    {
        case kTexFormatAlpha8: at[0] = a; break;
        case kTexFormatRGB24: at[0] = r, at[1] = g, at[2] = b; break;
        case kTexFormatRGBA32: at[0] = r, at[1] = g, at[2] = b, at[3] = a; break;
        case kTexFormatARGB32: at[0] = a, at[1] = r, at[2] = g, at[3] = b; break;
        case kTexFormatRGB565:
        {
            const uint16_t value = static_cast<uint16_t>(ByteFromFloat(colour.r, 31) << 11 | ByteFromFloat(colour.g, 63) << 5 |
                                                         ByteFromFloat(colour.b, 31));
            std::memcpy(at, &value, 2);
            break;
        }
        default: break;
    }
}

uint32_t GetImagePixel32(const uint8_t* pixels, int width, int height, int format, int clamp, int x, int y)
{
    const bool dxt = IsDXTFormat(format);
    const bool uncompressed = format == kTexFormatAlpha8 || format == kTexFormatARGB4444 || format == kTexFormatRGB24 ||
                              format == kTexFormatRGBA32 || format == kTexFormatARGB32 || format == kTexFormatBGRA32 ||
                              format == kTexFormatRGB565 || format == kTexFormatRGBA4444;
    if (!dxt && !uncompressed)
    {
        ReportError(kUnsupportedRead);
        return kOpaqueWhite;
    }
    if (pixels == nullptr || width < 1 || height < 1)
        return kOpaqueWhite;
    x = WrapImageCoordinate(x, width, clamp);
    y = WrapImageCoordinate(y, height, clamp);
    if (dxt)
    {
        ColorRGBA block[16];
        DecodeDXTBlock(format, GetDXTBlockAt(pixels, width, format, x / 4, y / 4), block);
        return block[(y % 4) * 4 + x % 4].GetPacked();
    }
    const uint8_t* at = PixelAt(pixels, width, format, x, y);
    ColorRGBA colour;
    if (format == kTexFormatARGB4444)
    {
        const uint16_t value = Load16(at);
        colour = ColorRGBA(Expand4(value >> 8), Expand4(value >> 4), Expand4(value), Expand4(value >> 12));
    }
    else if (format == kTexFormatRGBA4444)
    {
        const uint16_t value = Load16(at);
        colour = ColorRGBA(Expand4(value >> 12), Expand4(value >> 8), Expand4(value >> 4), Expand4(value));
    }
    else
        ReadUncompressed(at, format, true, colour);
    return colour.GetPacked();
}

ColorRGBAf GetImagePixelBilinear(const uint8_t* pixels, int width, int height, int format, int clamp, float u, float v)
{
    const ColorRGBAf white(1, 1, 1, 1);
    const float x = u * static_cast<float>(width);
    const float y = v * static_cast<float>(height);
    const int x0 = FloorCoordinate(x);
    const int y0 = FloorCoordinate(y);
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    ColorRGBAf taps[4];
    if (IsBlockCompressed(format))
    {
        if (!IsDXTFormat(format))
        {
            ReportError(kUnsupportedRead);
            return white;
        }
        if (x0 >= 0 && y0 >= 0 && x0 + 1 < width && y0 + 1 < height)
        {
            if (!GetImagePixels(pixels, width, height, format, x0, y0, 2, 2, taps))
                return white;
        }
        else
        {
            for (int i = 0; i < 4; ++i)
            {
                const int tx = WrapImageCoordinate(x0 + (i & 1), width, clamp);
                const int ty = WrapImageCoordinate(y0 + (i >> 1), height, clamp);
                taps[i] = ToFloat(ColorRGBA::FromPacked(GetImagePixel32(pixels, width, height, format, clamp, tx, ty)));
            }
        }
        return Blend(taps[0], taps[1], taps[2], taps[3], fx, fy);
    }
    if (!ReadsUncompressed(format, false))
    {
        ReportError(kUnsupportedRead);
        return white;
    }
    if (pixels == nullptr || width < 1 || height < 1)
        return white;
    for (int i = 0; i < 4; ++i)
    {
        const int tx = WrapImageCoordinate(static_cast<int>(std::min<int64_t>(static_cast<int64_t>(x0) + (i & 1), INT32_MAX)), width, clamp);
        const int ty = WrapImageCoordinate(static_cast<int>(std::min<int64_t>(static_cast<int64_t>(y0) + (i >> 1), INT32_MAX)), height, clamp);
        ColorRGBA colour;
        ReadUncompressed(PixelAt(pixels, width, format, tx, ty), format, false, colour);
        taps[i] = ToFloat(colour);
    }
    return Blend(taps[0], taps[1], taps[2], taps[3], fx, fy);
}

bool GetImagePixels(const uint8_t* pixels, int width, int height, int format, int x, int y, int blockWidth,
                    int blockHeight, ColorRGBAf* out)
{
    if (blockWidth < 1 || blockHeight < 1)
    {
        ReportError("Width and height must be positive");
        return false;
    }
    const int64_t right = static_cast<int64_t>(x) + blockWidth;
    const int64_t bottom = static_cast<int64_t>(y) + blockHeight;
    if (x < 0 || y < 0 || right > width || bottom > height)
    {
        // Each applicable check replaces the text of the one before: the last one is reported.
        char message[128] = {};
        if (x < 0)
            std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", x);
        if (y < 0)
            std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", y);
        if (right > width)
            std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", x, blockWidth, width);
        if (bottom > height)
            std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", y, blockHeight, height);
        ReportError(message);
        return false;
    }
    if (pixels == nullptr || out == nullptr)
        return false;

    if (IsDXTFormat(format))
    {
        // Whole blocks around the rectangle, decoded one strip of blocks at a time.
        const int firstBlockX = x / 4, firstBlockY = y / 4;
        const int blockColumns = static_cast<int>((right + 3) / 4) - firstBlockX;
        const int blockRows = static_cast<int>((bottom + 3) / 4) - firstBlockY;
        const int decodedWidth = blockColumns * 4;
        const size_t decodedPixels = static_cast<size_t>(decodedWidth) * static_cast<size_t>(blockRows) * 4;
        ColorRGBA onStack[kStackDecodePixels];
        ColorRGBA* decoded = onStack;
        if (decodedPixels > static_cast<size_t>(kStackDecodePixels))
            decoded = static_cast<ColorRGBA*>(MemoryAllocate(decodedPixels * sizeof(ColorRGBA), 16, kMemTempAlloc, kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__));
        if (decoded == nullptr)
            return false;
        for (int row = 0; row < blockRows; ++row)
        {
            for (int column = 0; column < blockColumns; ++column)
            {
                ColorRGBA block[16];
                DecodeDXTBlock(format, GetDXTBlockAt(pixels, width, format, firstBlockX + column, firstBlockY + row), block);
                for (int line = 0; line < 4; ++line)
                    std::memcpy(decoded + static_cast<size_t>(row * 4 + line) * decodedWidth + column * 4, block + line * 4,
                                4 * sizeof(ColorRGBA));
            }
        }
        const int offsetX = x - firstBlockX * 4, offsetY = y - firstBlockY * 4;
        for (int j = 0; j < blockHeight; ++j)
            for (int i = 0; i < blockWidth; ++i)
                out[static_cast<size_t>(j) * blockWidth + i] =
                    ToFloat(decoded[static_cast<size_t>(offsetY + j) * decodedWidth + offsetX + i]);
        if (decoded != onStack)
            MemoryFree(decoded, kMemTempAlloc);
        return true;
    }

    if (!ReadsUncompressed(format, true))
    {
        ReportError(kUnsupportedRead);
        return false;
    }
    for (int j = 0; j < blockHeight; ++j)
    {
        for (int i = 0; i < blockWidth; ++i)
        {
            ColorRGBA colour;
            ReadUncompressed(PixelAt(pixels, width, format, x + i, y + j), format, true, colour);
            out[static_cast<size_t>(j) * blockWidth + i] = ToFloat(colour);
        }
    }
    return true;
}
