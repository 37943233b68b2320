#pragma once
// Texture format numbers, the same in serialized files, device uploads, the blitter and scripts,
// and the per-pixel facts every image operation needs about them.

#include <cstddef>

enum TextureFormat : int
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,
    kTexFormatAlphaLum16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatATF_RGB_DXT1 = 38,
    kTexFormatATF_RGBA_JPG = 39,
    kTexFormatATF_RGB_JPG = 40,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGB_5x5 = 49,
    kTexFormatASTC_RGB_6x6 = 50,
    kTexFormatASTC_RGB_8x8 = 51,
    kTexFormatASTC_RGB_10x10 = 52,
    kTexFormatASTC_RGB_12x12 = 53,
    kTexFormatASTC_RGBA_4x4 = 54,
    kTexFormatASTC_RGBA_5x5 = 55,
    kTexFormatASTC_RGBA_6x6 = 56,
    kTexFormatASTC_RGBA_8x8 = 57,
    kTexFormatASTC_RGBA_10x10 = 58,
    kTexFormatASTC_RGBA_12x12 = 59,
};

// Bytes of one pixel; 0 for block-compressed and unknown formats.
constexpr int GetBytesPerPixel(int format)
{
    switch (format)
    {
        case kTexFormatAlpha8: return 1;
        case kTexFormatARGB4444:
        case kTexFormatRGB565:
        case kTexFormatAlphaLum16:
        case kTexFormatRGBA4444: return 2;
        case kTexFormatRGB24:
        case kTexFormatBGR24: return 3;
        case kTexFormatRGBA32:
        case kTexFormatARGB32:
        case kTexFormatBGRA32: return 4;
        case kTexFormatARGBFloat: return 16;
        default: return 0;
    }
}

constexpr int GetRowBytes(int width, int format)
{
    return width * GetBytesPerPixel(format);
}

// The formats whose pixels the blitter can address, the only ones image views keep pixels of.
constexpr bool IsImageFormat(int format)
{
    return (format >= kTexFormatAlpha8 && format <= kTexFormatBGR24) || format == kTexFormatRGBA4444 ||
           format == kTexFormatBGRA32;
}

constexpr bool IsDXTFormat(int format)
{
    return format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5;
}

// The numbers that name a format: 1 to 14, 30 to 36, 38 to 59 (37 was never used).
constexpr bool IsValidTextureFormat(int format)
{
    return (format >= kTexFormatAlpha8 && format <= kTexFormatBGRA32) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatATC_RGBA8) ||
           (format >= kTexFormatATF_RGB_DXT1 && format <= kTexFormatASTC_RGBA_12x12);
}

constexpr bool IsCompressedTextureFormat(int format)
{
    return (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatATC_RGBA8) ||
           (format >= kTexFormatATF_RGB_DXT1 && format <= kTexFormatASTC_RGBA_12x12);
}

// The pixel multiple a texture's device size is rounded up to.
constexpr int GetTextureFormatBlockSize(int format)
{
    switch (format)
    {
        case kTexFormatDXT1:
        case kTexFormatDXT3:
        case kTexFormatDXT5:
        case kTexFormatETC_RGB4:
        case kTexFormatATC_RGB4:
        case kTexFormatATC_RGBA8: return 4;
        default: return format >= kTexFormatEAC_R && format <= kTexFormatETC2_RGBA8 ? 4 : 1;
    }
}

// The width and height multiple a block format is decoded in by software.
constexpr int GetMinimumDecodeBlock(int format)
{
    switch (format)
    {
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2: return 16;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4: return 8;
        default: return GetTextureFormatBlockSize(format);
    }
}
