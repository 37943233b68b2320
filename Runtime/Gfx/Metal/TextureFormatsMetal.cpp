#include "Runtime/Gfx/Metal/TextureFormatsMetal.h"

#include "Runtime/Textures/Image/TextureFormat.h"

namespace
{
struct MetalFormatEntry
{
    MTLPixelFormat linear;
    bool hasSRGB;
};

MetalFormatEntry MetalFormatOf(int textureFormat)
{
    switch (textureFormat)
    {
    case kTexFormatAlpha8: return {MTLPixelFormatA8Unorm, false};
    case kTexFormatARGB4444:
    case kTexFormatRGBA4444: return {MTLPixelFormatABGR4Unorm, false};
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatBGR24: return {MTLPixelFormatRGBA8Unorm, true};
    case kTexFormatARGBFloat: return {MTLPixelFormatRGBA32Float, false};
    case kTexFormatRGB565: return {MTLPixelFormatB5G6R5Unorm, false};
    case kTexFormatAlphaLum16: return {MTLPixelFormatR16Unorm, false};
    case kTexFormatBGRA32: return {MTLPixelFormatBGRA8Unorm, true};
    case kTexFormatPVRTC_RGB2: return {160, true};
    case kTexFormatPVRTC_RGBA2: return {164, true};
    case kTexFormatPVRTC_RGB4: return {162, true};
    case kTexFormatPVRTC_RGBA4: return {166, true};
    case kTexFormatEAC_R: return {170, false};
    case kTexFormatEAC_R_SIGNED: return {172, false};
    case kTexFormatEAC_RG: return {174, false};
    case kTexFormatEAC_RG_SIGNED: return {176, false};
    case kTexFormatETC2_RGB: return {180, true};
    case kTexFormatETC2_RGBA1: return {182, true};
    case kTexFormatETC2_RGBA8: return {178, true};
    default: return {MTLPixelFormatInvalid, false};
    }
}
} // namespace

MTLPixelFormat GetMetalPixelFormat(int textureFormat, bool sRGB)
{
    const MetalFormatEntry entry = MetalFormatOf(textureFormat);
    return sRGB && entry.hasSRGB ? entry.linear + 1 : entry.linear;
}

int GetMetalUploadFormat(int textureFormat)
{
    switch (textureFormat)
    {
    case kTexFormatARGB4444: return kTexFormatRGBA4444;
    case kTexFormatRGB24:
    case kTexFormatARGB32:
    case kTexFormatBGR24: return kTexFormatRGBA32;
    default: return textureFormat;
    }
}
