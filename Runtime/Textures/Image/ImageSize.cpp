#include "Runtime/Textures/Image/ImageSize.h"

#include "Runtime/Textures/Image/TextureFormat.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace
{
size_t Multiply(size_t a, size_t b)
{
    size_t product;
    if (__builtin_mul_overflow(a, b, &product))
        return std::numeric_limits<size_t>::max();
    return product;
}

size_t Side(int value)
{
    return value > 0 ? static_cast<size_t>(value) : 0;
}

// Bytes of an image made of blocks of blockWidth × blockHeight pixels, each blockBytes long.
size_t BlockImageSize(int width, int height, size_t blockWidth, size_t blockHeight, size_t blockBytes)
{
    const size_t columns = (Side(width) + blockWidth - 1) / blockWidth;
    const size_t rows = (Side(height) + blockHeight - 1) / blockHeight;
    return Multiply(Multiply(columns, rows), blockBytes);
}

// PVRTC images are never smaller than the decoder's minimum of two blocks each way.
size_t PVRTCImageSize(int width, int height, int minimumWidth, size_t bitsPerPixel)
{
    const size_t w = std::max(Side(width), static_cast<size_t>(minimumWidth));
    const size_t h = std::max(Side(height), static_cast<size_t>(8));
    const size_t bits = Multiply(Multiply(w, bitsPerPixel), h);
    return bits == std::numeric_limits<size_t>::max() ? bits : (bits + 7) / 8;
}
} // namespace

CompressedBlockLayout GetCompressedBlockLayout(int format)
{
    switch (format)
    {
        case kTexFormatDXT3:
        case kTexFormatDXT5:
        case kTexFormatATC_RGBA8:
        case kTexFormatASTC_RGB_4x4:
        case kTexFormatASTC_RGBA_4x4:
        case kTexFormatEAC_RG:
        case kTexFormatEAC_RG_SIGNED:
        case kTexFormatETC2_RGBA8:
            return {4, 4, 16};
        case kTexFormatDXT1:
        case kTexFormatATC_RGB4:
        case kTexFormatETC_RGB4:
        case kTexFormatEAC_R:
        case kTexFormatEAC_R_SIGNED:
        case kTexFormatETC2_RGB:
        case kTexFormatETC2_RGBA1:
            return {4, 4, 8};
        case kTexFormatASTC_RGB_5x5:
        case kTexFormatASTC_RGBA_5x5:
            return {5, 5, 16};
        case kTexFormatASTC_RGB_6x6:
        case kTexFormatASTC_RGBA_6x6:
            return {6, 6, 16};
        case kTexFormatASTC_RGB_8x8:
        case kTexFormatASTC_RGBA_8x8:
            return {8, 8, 16};
        case kTexFormatASTC_RGB_10x10:
        case kTexFormatASTC_RGBA_10x10:
            return {10, 10, 16};
        case kTexFormatASTC_RGB_12x12:
        case kTexFormatASTC_RGBA_12x12:
            return {12, 12, 16};
        default:
            return {};
    }
}

size_t GetTextureImageSize(int width, int height, int format)
{
    const CompressedBlockLayout block = GetCompressedBlockLayout(format);
    if (block.bytes > 0)
        return BlockImageSize(width, height, static_cast<size_t>(block.width), static_cast<size_t>(block.height),
                              static_cast<size_t>(block.bytes));
    switch (format)
    {
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2:
            return PVRTCImageSize(width, height, 16, 2);
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
            return PVRTCImageSize(width, height, 8, 4);
        case kTexFormatATF_RGB_DXT1:
        case kTexFormatATF_RGBA_JPG:
        case kTexFormatATF_RGB_JPG:
            return 0;
        default:
            return Multiply(Multiply(Side(height), Side(width)), static_cast<size_t>(GetBytesPerPixel(format)));
    }
}

size_t GetDeviceImageSize(int width, int height, int format)
{
    if (format == kTexFormatRGB24 || format == kTexFormatBGR24)
        format = kTexFormatARGB32;
    return GetTextureImageSize(width, height, format);
}

int CalculateMipMapCount3D(int width, int height, int depth)
{
    const int largest = std::max({width, height, depth, 1});
    return std::bit_width(static_cast<unsigned>(largest));
}

size_t GetMipChainSize(int width, int height, int format, int mipCount)
{
    if (width <= 0 || height <= 0 || mipCount < 1)
        return 0;
    size_t total = 0;
    for (int level = 0; level < mipCount; ++level)
    {
        const int shift = std::min(level, 31);
        const size_t size = GetTextureImageSize(std::max(width >> shift, 1), std::max(height >> shift, 1), format);
        if (__builtin_add_overflow(total, size, &total))
            return std::numeric_limits<size_t>::max();
    }
    return total;
}

size_t GetFullMipChainSize(int width, int height, int format)
{
    return GetMipChainSize(width, height, format, CalculateMipMapCount3D(width, height, 1));
}
