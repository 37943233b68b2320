#include "Kits/Metal/MetalTypes.h"

#include <algorithm>

bool MTLPixelFormatIsPVRTC(MTLPixelFormat format)
{
    return format >= 160 && format <= 167;
}

bool MTLPixelFormatIsDepthOrStencil(MTLPixelFormat format)
{
    return format >= 250 && format <= 261;
}

uint32_t MTLPixelFormatBlockWidth(MTLPixelFormat format)
{
    if (MTLPixelFormatIsPVRTC(format))
        return (format == 160 || format == 161 || format == 164 || format == 165) ? 8 : 4;
    if (format >= 170 && format <= 183)
        return 4;
    return 1;
}

uint32_t MTLPixelFormatBlockHeight(MTLPixelFormat format)
{
    if (MTLPixelFormatIsPVRTC(format) || (format >= 170 && format <= 183))
        return 4;
    return 1;
}

uint32_t MTLPixelFormatBytesPerBlock(MTLPixelFormat format)
{
    switch (format)
    {
    case MTLPixelFormatA8Unorm:
    case MTLPixelFormatR8Unorm:
    case MTLPixelFormatR8Unorm_sRGB:
    case MTLPixelFormatStencil8: return 1;
    case MTLPixelFormatR16Unorm:
    case MTLPixelFormatR16Float:
    case MTLPixelFormatB5G6R5Unorm:
    case MTLPixelFormatA1BGR5Unorm:
    case MTLPixelFormatABGR4Unorm:
    case MTLPixelFormatBGR5A1Unorm: return 2;
    case MTLPixelFormatR32Float:
    case MTLPixelFormatR32Uint:
    case MTLPixelFormatRGB10A2Unorm:
    case MTLPixelFormatRG11B10Float:
    case MTLPixelFormatRG16Float:
    case MTLPixelFormatRGBA8Unorm:
    case MTLPixelFormatRGBA8Unorm_sRGB:
    case MTLPixelFormatBGRA8Unorm:
    case MTLPixelFormatBGRA8Unorm_sRGB:
    case MTLPixelFormatDepth32Float:
    case MTLPixelFormatDepth24Unorm_Stencil8: return 4;
    case MTLPixelFormatRG32Float:
    case MTLPixelFormatRG32Uint:
    case MTLPixelFormatRGBA16Float: return 8;
    case MTLPixelFormatRGBA32Float:
    case MTLPixelFormatRGBA32Uint: return 16;
    default: break;
    }
    if (MTLPixelFormatIsPVRTC(format))
        return 8;
    if (format == 170 || format == 171 || format == 172 || format == 173 || format == 180 || format == 181 ||
        format == 182 || format == 183)
        return 8;
    if (format >= 174 && format <= 179)
        return 16;
    return 0;
}

uint64_t MTLPixelFormatImageBytes(MTLPixelFormat format, uint32_t width, uint32_t height)
{
    const uint32_t blockWidth = MTLPixelFormatBlockWidth(format);
    const uint32_t blockHeight = MTLPixelFormatBlockHeight(format);
    if (MTLPixelFormatIsPVRTC(format))
    {
        // The hardware needs at least two blocks in each direction.
        width = std::max(width, blockWidth * 2);
        height = std::max(height, blockHeight * 2);
    }
    const uint64_t columns = (width + blockWidth - 1) / blockWidth;
    const uint64_t rows = (height + blockHeight - 1) / blockHeight;
    return columns * rows * MTLPixelFormatBytesPerBlock(format);
}
