#include "Runtime/Textures/Image/PixelFormat.h"

#include "Runtime/Textures/Image/TextureFormat.h"

using PixelFormatDetail::FromMasks;
using PixelFormatDetail::Grey8;

const PixelFormat& GetBuiltinPixelFormat(int index)
{
    return kBuiltinPixelFormats[index];
}

int FindBuiltinPixelFormat(const PixelFormat& format)
{
    for (int i = 0; i < kBuiltinPixelFormatCount; ++i)
    {
        if (kBuiltinPixelFormats[i].Equals(format))
            return i;
    }
    return -1;
}

PixelFormat GetPixelFormatForTextureFormat(int textureFormat)
{
    switch (textureFormat)
    {
        case kTexFormatAlpha8: return Grey8(0, 0xFF);
        case kTexFormatARGB4444: return FromMasks(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
        case kTexFormatRGB24: return FromMasks(24, 0xFF, 0xFF00, 0xFF0000, 0);
        case kTexFormatRGBA32: return FromMasks(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
        case kTexFormatARGB32: return FromMasks(32, 0xFF00, 0xFF0000, 0xFF000000, 0xFF);
        case kTexFormatARGBFloat: return FromMasks(128, 2, 4, 8, 1, PixelFormat::kFloatChannels);
        case kTexFormatRGB565: return FromMasks(16, 0xF800, 0x07E0, 0x001F, 0);
        case kTexFormatBGR24: return FromMasks(24, 0xFF0000, 0xFF00, 0xFF, 0);
        case kTexFormatRGBA4444: return FromMasks(16, 0xF000, 0x0F00, 0x00F0, 0x000F);
        case kTexFormatBGRA32: return FromMasks(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
        default: return PixelFormat();
    }
}
