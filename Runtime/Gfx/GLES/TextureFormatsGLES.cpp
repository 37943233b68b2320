#include "Runtime/Gfx/GLES/TextureFormatsGLES.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace
{
constexpr int32_t kNone = -1;
constexpr int32_t kETC1 = 0x8D64;
constexpr int32_t kATCRGB = 0x8C92;
constexpr int32_t kATCRGBAInterpolated = 0x87EE;
constexpr int32_t kSRGBDXT1 = 0x8C4C;

size_t Blocks(int width, int height)
{
    return static_cast<size_t>((width + 3) / 4) * static_cast<size_t>((height + 3) / 4);
}
} // namespace

TextureFormatGLES GetTextureFormatGLES(int format)
{
    switch (format)
    {
        case 1: return {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0};
        case 2: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0};
        case 3: return {GL_RGB, GL_SRGB_EXT, GL_UNSIGNED_BYTE, 0};
        case 4: return {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE, 0};
        case 5: return {kNone, kNone, kNone, 4};
        case 6: return {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_HALF_FLOAT_OES, 4};
        case 7: return {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0};
        case 8: return {kNone, kNone, kNone, 3};
        case 9: return {kNone, kNone, kNone, 1};
        case 10: return {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, kSRGBDXT1, kNone, 0};
        case 11: return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, kNone, 0};
        case 12: return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, kNone, 0};
        case 13: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0};
        case 14: return {GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0};
        case 30: return {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, kNone, kNone, 0};
        case 31: return {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, kNone, kNone, 0};
        case 32: return {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, kNone, kNone, 0};
        case 33: return {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, kNone, kNone, 0};
        case 34: return {kETC1, kNone, kNone, 0};
        case 35: return {kATCRGB, kNone, kNone, 0};
        case 36: return {kATCRGBAInterpolated, kNone, kNone, 0};
        default: return {};
    }
}

int GetFallbackTextureFormatGLES(int format)
{
    const int fallback = GetTextureFormatGLES(format).fallback;
    return fallback == 0 ? 4 : fallback;
}

int32_t GetInternalFormatGLES(int format, int32_t glFormat)
{
    return format == 14 ? GL_RGBA : glFormat;
}

bool IsCompressedTextureFormatGLES(int format)
{
    return (format >= 10 && format <= 12) || (format >= 30 && format <= 36) || (format >= 38 && format <= 59);
}

size_t GetCompressedLevelSizeGLES(int format, int width, int height)
{
    const size_t w = static_cast<size_t>(width < 1 ? 1 : width), h = static_cast<size_t>(height < 1 ? 1 : height);
    switch (format)
    {
        case 10:
        case 34:
        case 35: return Blocks(width, height) * 8;
        case 11:
        case 12:
        case 36: return Blocks(width, height) * 16;
        case 30:
        case 31: return ((h < 8 ? 8 : h) * (w < 16 ? 16 : w) * 2 + 7) / 8;
        case 32:
        case 33: return ((h < 8 ? 8 : h) * (w < 8 ? 8 : w) * 4 + 7) / 8;
        default: return 0;
    }
}

const char* GetDecompressionWarningGLES(int format)
{
    if (format >= 30 && format <= 33)
        return "WARNING: PVRTC texture format is not supported, decompressing texture\n";
    if (format >= 10 && format <= 12)
        return "WARNING: DXT texture format is not supported, decompressing texture\n";
    if (format == 34)
        return "WARNING: ETC texture format is not supported, decompressing texture\n";
    if (format == 35 || format == 36)
        return "WARNING: ATC texture format is not supported, decompressing texture\n";
    return nullptr;
}
