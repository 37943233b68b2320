#include "Runtime/Gfx/GLES/TextureUploadGLES30.h"

#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES30.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/ImageView.h"
#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
using Kind = TextureFormatKindGLES30;

constexpr uint32_t kCompressedSRGBDXT1 = 0x8C4C, kCompressedSRGBDXT3 = 0x8C4E, kCompressedSRGBDXT5 = 0x8C4F;
constexpr int kFormatBGRA32 = 14;

TextureFormatRowGLES30 PlainRow(uint32_t linear, uint32_t srgb, uint32_t pixelFormat, uint32_t type)
{
    return {Kind::Plain, linear, srgb, pixelFormat, type, 0};
}

TextureFormatRowGLES30 CompressedRow(uint32_t linear, uint32_t srgb = 0)
{
    return {Kind::Compressed, linear, srgb, 0, 0, 0};
}

void ReportUploadError(const std::string& message)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0);
}

const void* TextureAllocationKey(TextureID texture)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(static_cast<uint32_t>(texture)));
}

int LevelSize(int size, int level)
{
    return std::max(size >> level, 1);
}

int RoundUpTo4(int size)
{
    return std::max(4, (size + 3) & ~3);
}

uint32_t InternalFormat(const TextureFormatRowGLES30& row, bool srgb)
{
    return srgb && row.srgbFormat != 0 ? row.srgbFormat : row.linearFormat;
}

// Colour spaces 1 and 2 ask for the sRGB form where the format has one.
bool ColorSpaceAsksForSRGB(int colorSpace)
{
    return colorSpace == 1 || colorSpace == 2;
}

// Decoded rows are as long as the rounded width; GL is told so, rather than reading a
// level of another width as if its rows were packed.
void SetUnpackRowLength(int pixels)
{
    GLES().PixelStorei(GL_UNPACK_ROW_LENGTH, pixels);
}

// Decodes one level into the zeroed buffer; a refused level stays zeros, never what the
// buffer held before.
bool DecodeLevel(int format, int width, int height, const uint8_t* source, std::vector<uint8_t>& buffer)
{
    const int paddedWidth = RoundUpTo4(width), paddedHeight = RoundUpTo4(height);
    buffer.assign(static_cast<size_t>(paddedWidth) * paddedHeight * 4, 0);
    return source != nullptr && DecompressTextureImage(format, width, height, source,
                                                       GetTextureImageSize(width, height, format), paddedWidth,
                                                       paddedHeight, buffer.data());
}

// Converts a level (or one slice) of the source into the target format.
void ConvertLevel(int format, int targetFormat, int width, int height, const uint8_t* source, uint8_t* destination)
{
    const ImageView target(width, height, GetRowBytes(width, targetFormat), targetFormat, destination);
    if (source == nullptr)
    {
        std::memset(destination, 0, GetTextureImageSize(width, height, targetFormat));
        return;
    }
    const ImageView view(width, height, GetRowBytes(width, format), format, const_cast<uint8_t*>(source));
    BlitImage(target, view, kBlitModeCopy);
}

// How a 2D or cube upload reaches GL, with the console line it prints.
enum class UploadPath
{
    Refused,
    Plain,
    Compressed,
    Converted,
    Decompressed,
};

struct ChosenPath
{
    UploadPath path = UploadPath::Refused;
    int targetFormat = 0;
};

ChosenPath ChoosePath(int format)
{
    const TextureFormatRowGLES30 row = GetTextureFormatRowGLES30(format);
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool native = format >= 0 && format < GraphicsCaps::kTextureFormatCount && caps.supportsTextureFormat[format];
    if (row.kind == Kind::Compressed && !native)
    {
        ConsolePrintf("WARNING: %s compressed texture format not supported, decompressing!\n",
                      CompressedFamilyName(format));
        return {UploadPath::Decompressed, 0};
    }
    // BGRA32 has no GL row here: its bytes are reordered to RGBA32 instead of sending nothing.
    const int target = row.kind == Kind::Conversion ? row.target : format == kFormatBGRA32 ? 4 : 0;
    if (target != 0)
    {
        ConsolePrintf("WARNING: no native support for texture format %d, converting to %d!\n", format, target);
        return {UploadPath::Converted, target};
    }
    if (row.kind == Kind::Compressed)
        return {UploadPath::Compressed, 0};
    if (row.kind == Kind::Plain)
        return {UploadPath::Plain, 0};
    ReportUploadError(FormatString("Format not supported: %u!", static_cast<unsigned>(format)));
    return {};
}

size_t UploadLevels(const ChosenPath& chosen, GLenum target, int format, bool srgb, int width, int height, int levels,
                    const uint8_t* data)
{
    switch (chosen.path)
    {
    case UploadPath::Plain: return UploadLevelsPlain(target, format, srgb, width, height, levels, data);
    case UploadPath::Compressed: return UploadLevelsCompressed(target, format, srgb, width, height, levels, data);
    case UploadPath::Converted:
        return UploadLevelsConverted(target, format, chosen.targetFormat, srgb, width, height, levels, data);
    case UploadPath::Decompressed: return UploadLevelsDecompressed(target, format, srgb, width, height, levels, data);
    default: return 0;
    }
}

// The texture ID's GL texture (made on first use), bound on unit 0.
void BindTexture(GfxDeviceGLES30& device, TextureID texture, TextureDimension dimension)
{
    device.GetOrCreateTextureNameGLES(texture);
    device.SetTexture(0, 0, 0, texture, dimension, 0.0f);
    GLES().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

size_t ChainBytes(int width, int height, int format, int levels)
{
    size_t bytes = 0;
    for (int level = 0; level < levels; ++level)
        bytes += GetTextureImageSize(LevelSize(width, level), LevelSize(height, level), format);
    return bytes;
}

// Texture data comes from files: a size given that is below what the chain needs is refused.
bool DataCovers(const uint8_t* data, int dataSize, size_t needed, int mipCount)
{
    if (data == nullptr || dataSize <= 0 || needed <= static_cast<size_t>(dataSize))
        return true;
    ReportUploadError(FormatString("Texture data of %d bytes is shorter than its %d mip levels", dataSize, mipCount));
    return false;
}

void RenewAllocation(TextureID texture, size_t bytes)
{
    UnregisterExternalAllocation(TextureAllocationKey(texture));
    RegisterExternalAllocation(TextureAllocationKey(texture), bytes, nullptr, __FILE__, __LINE__);
}
} // namespace

TextureFormatRowGLES30 GetTextureFormatRowGLES30(int format)
{
    switch (format)
    {
    case 1: return PlainRow(GL_ALPHA, 0, GL_ALPHA, GL_UNSIGNED_BYTE);
    case 2:
    case 13: return PlainRow(GL_RGBA4, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
    case 3: return PlainRow(GL_RGB8, GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE);
    case 4: return PlainRow(GL_RGBA8, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE);
    case 5: return {Kind::Conversion, 0, 0, 0, 0, 4};
    case 6: return PlainRow(GL_RGBA16F, 0, GL_RGBA, GL_HALF_FLOAT);
    case 7: return PlainRow(GL_RGB565, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
    case 8: return {Kind::Conversion, 0, 0, 0, 0, 3};
    case 9: return PlainRow(GL_LUMINANCE, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE);
    case 10: return CompressedRow(GL_COMPRESSED_RGB_S3TC_DXT1_EXT, kCompressedSRGBDXT1);
    case 11: return CompressedRow(0x83F2, kCompressedSRGBDXT3);
    case 12: return CompressedRow(0x83F3, kCompressedSRGBDXT5);
    case 30: return CompressedRow(0x8C01);
    case 31: return CompressedRow(0x8C03);
    case 32: return CompressedRow(0x8C00);
    case 33: return CompressedRow(0x8C02);
    case 34: return CompressedRow(GL_COMPRESSED_RGB8_ETC2);
    case 35: return CompressedRow(0x8C92);
    case 36: return CompressedRow(0x87EE);
    case 37: return PlainRow(GL_BGRA_EXT, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE);
    case 41: return CompressedRow(GL_COMPRESSED_R11_EAC);
    case 42: return CompressedRow(GL_COMPRESSED_SIGNED_R11_EAC);
    case 43: return CompressedRow(GL_COMPRESSED_RG11_EAC);
    case 44: return CompressedRow(GL_COMPRESSED_SIGNED_RG11_EAC);
    case 45: return CompressedRow(GL_COMPRESSED_RGB8_ETC2);
    case 46: return CompressedRow(GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2);
    case 47: return CompressedRow(GL_COMPRESSED_RGBA8_ETC2_EAC);
    default: break;
    }
    if (format >= 48 && format <= 59)
    {
        static constexpr uint32_t kASTC[6] = {0x93B0, 0x93B2, 0x93B4, 0x93B7, 0x93BB, 0x93BD};
        return CompressedRow(kASTC[(format - 48) % 6]);
    }
    return {};
}

const char* CompressedFamilyName(int format)
{
    if (format >= 10 && format <= 12)
        return "DXT";
    if (format >= 30 && format <= 33)
        return "PVRTC";
    if (format == 34)
        return "ETC1";
    if (format == 35 || format == 36)
        return "ATC";
    if (format >= 41 && format <= 44)
        return "EAC";
    if (format >= 45 && format <= 47)
        return "ETC2";
    return "UNKNOWN";
}

size_t UploadLevelsPlain(uint32_t target, int format, bool srgb, int width, int height, int levels,
                         const uint8_t* data)
{
    const TextureFormatRowGLES30 row = GetTextureFormatRowGLES30(format);
    const GLint internal = static_cast<GLint>(InternalFormat(row, srgb));
    size_t total = 0;
    for (int level = 0; level < levels; ++level)
    {
        const int w = LevelSize(width, level), h = LevelSize(height, level);
        GLES().TexImage2D(target, level, internal, w, h, 0, row.pixelFormat, row.type, data);
        const size_t bytes = GetTextureImageSize(w, h, format);
        total += bytes;
        if (data != nullptr)
            data += bytes;
    }
    return total;
}

size_t UploadLevelsCompressed(uint32_t target, int format, bool srgb, int width, int height, int levels,
                              const uint8_t* data)
{
    const TextureFormatRowGLES30 row = GetTextureFormatRowGLES30(format);
    const GLenum internal = InternalFormat(row, srgb);
    size_t total = 0;
    for (int level = 0; level < levels; ++level)
    {
        const int w = LevelSize(width, level), h = LevelSize(height, level);
        const size_t bytes = GetTextureImageSize(w, h, format);
        GLES().CompressedTexImage2D(target, level, internal, w, h, 0, static_cast<GLsizei>(bytes), data);
        total += bytes;
        if (data != nullptr)
            data += bytes;
    }
    return total;
}

size_t UploadLevelsConverted(uint32_t target, int format, int targetFormat, bool srgb, int width, int height,
                             int levels, const uint8_t* data)
{
    const TextureFormatRowGLES30 row = GetTextureFormatRowGLES30(targetFormat);
    const GLint internal = static_cast<GLint>(InternalFormat(row, srgb));
    std::vector<uint8_t> buffer(GetTextureImageSize(std::max(width, 1), std::max(height, 1), targetFormat));
    size_t total = 0;
    for (int level = 0; level < levels; ++level)
    {
        const int w = LevelSize(width, level), h = LevelSize(height, level);
        ConvertLevel(format, targetFormat, w, h, data, buffer.data());
        GLES().TexImage2D(target, level, internal, w, h, 0, row.pixelFormat, row.type, buffer.data());
        total += GetTextureImageSize(w, h, targetFormat);
        if (data != nullptr)
            data += GetTextureImageSize(w, h, format);
    }
    return total;
}

size_t UploadLevelsDecompressed(uint32_t target, int format, bool srgb, int width, int height, int levels,
                                const uint8_t* data)
{
    const GLint internal = srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    std::vector<uint8_t> buffer;
    size_t total = 0;
    for (int level = 0; level < levels; ++level)
    {
        const int w = LevelSize(width, level), h = LevelSize(height, level);
        if (!DecodeLevel(format, w, h, data, buffer))
            ReportUploadError(FormatString("Decompressing level %d failed!", level));
        SetUnpackRowLength(RoundUpTo4(w));
        GLES().TexImage2D(target, level, internal, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
        SetUnpackRowLength(0);
        total += buffer.size();
        if (data != nullptr)
            data += GetTextureImageSize(w, h, format);
    }
    return total;
}

void UploadTexture2DGLES30(GfxDeviceGLES30& device, TextureID texture, const uint8_t* data, int dataSize, int width,
                           int height, int format, int mipCount, int skippedLevels, int colorSpace)
{
    const ChosenPath chosen = ChoosePath(format);
    BindTexture(device, texture, TextureDimension::Tex2D);
    mipCount = std::max(mipCount, 1);
    if (chosen.path == UploadPath::Refused ||
        !DataCovers(data, dataSize, ChainBytes(width, height, format, mipCount), mipCount))
        return;
    // A skip beyond the chain keeps the smallest level, so the maximum level is never negative.
    const int skip = std::clamp(skippedLevels, 0, mipCount - 1);
    if (data != nullptr)
        data += ChainBytes(width, height, format, skip);
    const int levels = mipCount - skip;
    const size_t bytes = UploadLevels(chosen, GL_TEXTURE_2D, format, ColorSpaceAsksForSRGB(colorSpace), LevelSize(width, skip),
                                      LevelSize(height, skip), levels, data);
    GLES().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    RenewAllocation(texture, bytes);
}

void UploadTextureCubeGLES30(GfxDeviceGLES30& device, TextureID texture, const uint8_t* data, int dataSize,
                             int bytesPerFace, int size, int format, int mipCount, int colorSpace)
{
    const ChosenPath chosen = ChoosePath(format);
    BindTexture(device, texture, TextureDimension::Cube);
    mipCount = std::max(mipCount, 1);
    const size_t faceBytes = ChainBytes(size, size, format, mipCount);
    if (chosen.path == UploadPath::Refused)
        return;
    if (data != nullptr && (static_cast<size_t>(std::max(bytesPerFace, 0)) < faceBytes && bytesPerFace > 0))
    {
        ReportUploadError(FormatString("Texture data of %d bytes is shorter than its %d mip levels", bytesPerFace, mipCount));
        return;
    }
    const size_t stride = bytesPerFace > 0 ? static_cast<size_t>(bytesPerFace) : faceBytes;
    if (!DataCovers(data, dataSize, stride * 5 + faceBytes, mipCount))
        return;
    size_t bytes = 0;
    for (int face = 0; face < 6; ++face)
        bytes += UploadLevels(chosen, GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), format,
                              ColorSpaceAsksForSRGB(colorSpace), size, size, mipCount,
                              data != nullptr ? data + face * stride : nullptr);
    GLES().TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, mipCount - 1);
    RenewAllocation(texture, bytes);
}

void UploadTexture3DGLES30(GfxDeviceGLES30& device, TextureID texture, const uint8_t* data, int dataSize, int width,
                           int height, int depth, int format, int mipCount)
{
    const TextureFormatRowGLES30 row = GetTextureFormatRowGLES30(format);
    const bool converted = row.kind == Kind::Conversion;
    if (converted)
        ConsolePrintf("WARNING: no native support for texture format %d, converting to %d!\n", format, row.target);
    BindTexture(device, texture, TextureDimension::Tex3D);
    if (row.kind == Kind::Compressed)
    {
        ReportUploadError("Compressed 3D textures are not supported!");
        return;
    }
    if (row.kind == Kind::None)
    {
        ReportUploadError(FormatString("Format not supported: %u!", static_cast<unsigned>(format)));
        return;
    }
    mipCount = std::max(mipCount, 1);
    size_t needed = 0;
    for (int level = 0; level < mipCount; ++level)
        needed += GetTextureImageSize(LevelSize(width, level), LevelSize(height, level), format) *
                  static_cast<size_t>(LevelSize(depth, level));
    if (!DataCovers(data, dataSize, needed, mipCount))
        return;
    const int uploadFormat = converted ? row.target : format;
    const TextureFormatRowGLES30 upload = GetTextureFormatRowGLES30(uploadFormat);
    std::vector<uint8_t> buffer;
    size_t total = 0;
    for (int level = 0; level < mipCount; ++level)
    {
        const int w = LevelSize(width, level), h = LevelSize(height, level), d = LevelSize(depth, level);
        const size_t sourceSlice = GetTextureImageSize(w, h, format);
        const size_t uploadSlice = GetTextureImageSize(w, h, uploadFormat);
        const uint8_t* pixels = data;
        if (converted)
        {
            buffer.resize(uploadSlice * d);
            for (int slice = 0; slice < d; ++slice)
                ConvertLevel(format, uploadFormat, w, h, data != nullptr ? data + slice * sourceSlice : nullptr,
                             buffer.data() + slice * uploadSlice);
            pixels = buffer.data();
        }
        GLES().TexImage3D(GL_TEXTURE_3D, level, static_cast<GLint>(upload.linearFormat), w, h, d, 0,
                          upload.pixelFormat, upload.type, pixels);
        total += uploadSlice * d;
        if (data != nullptr)
            data += sourceSlice * d;
    }
    GLES().TexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, mipCount - 1);
    RenewAllocation(texture, total);
}

void UploadTextureSubData2DGLES30(GfxDeviceGLES30& device, TextureID texture, const uint8_t* data, int dataSize,
                                  int mipLevel, int x, int y, int width, int height, int format)
{
    if (data == nullptr || width <= 0 || height <= 0)
        return;
    if (dataSize > 0 && GetTextureImageSize(width, height, format) > static_cast<size_t>(dataSize))
    {
        ReportUploadError(FormatString("Texture data of %d bytes is shorter than a %d x %d rectangle", dataSize, width,
                                 height));
        return;
    }
    const ChosenPath chosen = ChoosePath(format);
    BindTexture(device, texture, TextureDimension::Tex2D);
    const TextureFormatRowGLES30 row = GetTextureFormatRowGLES30(format);
    const GLESDispatch& gl = GLES();
    switch (chosen.path)
    {
    case UploadPath::Compressed:
        gl.CompressedTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, row.linearFormat,
                                   static_cast<GLsizei>(GetTextureImageSize(width, height, format)), data);
        break;
    case UploadPath::Decompressed:
    {
        std::vector<uint8_t> buffer;
        if (!DecodeLevel(format, width, height, data, buffer))
            ReportUploadError("Decompressing texture data failed!");
        SetUnpackRowLength(RoundUpTo4(width));
        gl.TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
        SetUnpackRowLength(0);
        break;
    }
    case UploadPath::Converted:
    {
        const TextureFormatRowGLES30 target = GetTextureFormatRowGLES30(chosen.targetFormat);
        std::vector<uint8_t> buffer(GetTextureImageSize(width, height, chosen.targetFormat));
        ConvertLevel(format, chosen.targetFormat, width, height, data, buffer.data());
        gl.TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, target.pixelFormat, target.type, buffer.data());
        break;
    }
    case UploadPath::Plain:
        gl.TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, row.pixelFormat, row.type, data);
        break;
    default: break;
    }
}
