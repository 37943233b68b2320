#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"

#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/TextureFormatsGLES.h"
#include "Runtime/Gfx/GLES/TextureSamplingGLES.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{
void ReportTextureError(const std::string& message)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0);
}

// The external-allocation registry is keyed by address; a texture's key is its ID.
const void* AllocationKey(TextureID texture)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(static_cast<uint32_t>(texture)));
}

bool IsFormatSupported(int format)
{
    const TextureFormatGLES entry = GetTextureFormatGLES(format);
    const bool hasGLFormat = entry.linearFormat != -1;
    return hasGLFormat && format >= 0 && format < GraphicsCaps::kTextureFormatCount &&
           GetGraphicsCaps().supportsTextureFormat[format];
}

// Colour spaces 1 and 2 ask for sRGB formats; a device without them gets the same bytes as
// linear colour, since an sRGB format it does not know would leave the texture undefined.
bool AsksForSRGB(int colorSpace)
{
    return (colorSpace == 1 || colorSpace == 2) && GetGraphicsCaps().hasSRGBReadWrite;
}

// Bytes of one source level as the texture classes lay levels out.
size_t SourceLevelSize(int width, int height, int format)
{
    return GetTextureImageSize(width, height, format);
}

// How one upload turns source levels into GL levels: the format GL gets, whether the source
// is decoded or converted first, and the one scratch buffer all levels share.
class LevelUploader
{
public:
    LevelUploader(int sourceFormat, int colorSpace)
        : m_SourceFormat(sourceFormat),
          m_UploadFormat(IsFormatSupported(sourceFormat) ? sourceFormat : GetFallbackTextureFormatGLES(sourceFormat)),
          m_Decompress(m_UploadFormat != sourceFormat && IsCompressedTextureFormatGLES(sourceFormat)),
          m_Convert(m_UploadFormat != sourceFormat && !m_Decompress),
          m_Entry(GetTextureFormatGLES(m_UploadFormat)),
          m_Srgb(AsksForSRGB(colorSpace))
    {
    }

    int UploadFormat() const { return m_UploadFormat; }
    bool Decompresses() const { return m_Decompress; }
    // False when the source cannot reach GL in any form.
    bool CanUpload() const
    {
        if (m_Convert && !IsImageFormat(m_SourceFormat))
            return false;
        if (IsCompressedTextureFormatGLES(m_UploadFormat))
            return m_Entry.linearFormat != -1;
        return m_Entry.linearFormat != -1 && m_Entry.type != -1;
    }

    // Makes room for the largest level once; later levels reuse it.
    void Reserve(int width, int height)
    {
        if (!m_Decompress && !m_Convert)
            return;
        const size_t bytes = m_Decompress ? static_cast<size_t>(Padded(width)) * Padded(height) * 4
                                          : GetTextureImageSize(width, height, m_UploadFormat);
        if (bytes > m_ScratchSize)
        {
            m_Scratch.reset(new uint8_t[bytes]);
            m_ScratchSize = bytes;
        }
    }

    void Upload(GLenum target, int glLevel, int sourceLevel, const uint8_t* source, int width, int height,
                bool swapDXTChannels)
    {
        const GLESDispatch& gl = GLES();
        const uint8_t* pixels = source;
        if (m_Decompress)
            pixels = Decompress(sourceLevel, source, width, height, swapDXTChannels);
        else if (m_Convert)
            pixels = Convert(source, width, height);
        const GLint glFormat = m_Srgb && m_Entry.srgbFormat != -1 ? m_Entry.srgbFormat : m_Entry.linearFormat;
        if (IsCompressedTextureFormatGLES(m_UploadFormat))
        {
            const size_t size = GetCompressedLevelSizeGLES(m_UploadFormat, width, height);
            gl.CompressedTexImage2D(target, glLevel, static_cast<GLenum>(glFormat), width, height, 0,
                                    static_cast<GLsizei>(size), pixels);
        }
        else
            gl.TexImage2D(target, glLevel, GetInternalFormatGLES(m_UploadFormat, glFormat), width, height, 0,
                          static_cast<GLenum>(glFormat), static_cast<GLenum>(m_Entry.type), pixels);
    }

private:
    static int Padded(int size) { return std::max(4, (size + 3) & ~3); }

    const uint8_t* Decompress(int sourceLevel, const uint8_t* source, int width, int height, bool swapDXTChannels)
    {
        const int paddedWidth = Padded(width), paddedHeight = Padded(height);
        uint8_t* scratch = m_Scratch.get();
        // A refused level goes to GL as zeros, never as what the buffer held before.
        std::memset(scratch, 0, static_cast<size_t>(paddedWidth) * paddedHeight * 4);
        if (source == nullptr ||
            !DecompressTextureImage(m_SourceFormat, width, height, source, SourceLevelSize(width, height, m_SourceFormat),
                                    paddedWidth, paddedHeight, scratch))
            ReportTextureError(FormatString("Decompressing level %d failed!", sourceLevel));
        // GL reads the level's rows packed, so the padding of each row goes.
        if (paddedWidth != width)
            for (int row = 1; row < height; ++row)
                std::memmove(scratch + static_cast<size_t>(row) * width * 4,
                             scratch + static_cast<size_t>(row) * paddedWidth * 4, static_cast<size_t>(width) * 4);
        if (swapDXTChannels)
        {
            const size_t bytes = static_cast<size_t>(width) * height * 4;
            for (size_t at = 0; at < bytes; at += 4)
            {
                std::swap(scratch[at], scratch[at + 3]);
                std::swap(scratch[at + 1], scratch[at + 2]);
            }
        }
        return scratch;
    }

    const uint8_t* Convert(const uint8_t* source, int width, int height)
    {
        uint8_t* scratch = m_Scratch.get();
        const ImageView destination(width, height, GetRowBytes(width, m_UploadFormat), m_UploadFormat, scratch);
        if (source == nullptr)
        {
            std::memset(scratch, 0, GetTextureImageSize(width, height, m_UploadFormat));
            return scratch;
        }
        const ImageView view(width, height, GetRowBytes(width, m_SourceFormat), m_SourceFormat,
                             const_cast<uint8_t*>(source));
        BlitImage(destination, view, kBlitModeCopy);
        return scratch;
    }

    int m_SourceFormat;
    int m_UploadFormat;
    bool m_Decompress;
    bool m_Convert;
    TextureFormatGLES m_Entry;
    bool m_Srgb;
    std::unique_ptr<uint8_t[]> m_Scratch;
    size_t m_ScratchSize = 0;
};
} // namespace

uint32_t GfxDeviceGLES20::GetTextureNameGLES(TextureID texture)
{
    return static_cast<uint32_t>(GetNativeTextureID(texture));
}

uint32_t GfxDeviceGLES20::GetOrCreateTextureNameGLES(TextureID texture)
{
    uint32_t name = GetTextureNameGLES(texture);
    if (name == 0)
    {
        GLES().GenTextures(1, &name);
        RegisterNativeTexture(texture, name);
    }
    return name;
}

void GfxDeviceGLES20::SetTexture(int, int unit, int, TextureID texture, TextureDimension dimension, float)
{
    if (unit < 0 || unit >= DeviceStateGLES::kMaxTextureUnits)
        return;
    const GLESDispatch& gl = GLES();
    const GLuint name = GetTextureNameGLES(texture);
    if (m_State.activeTextureUnit != unit)
    {
        gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        m_State.activeTextureUnit = unit;
    }
    TextureUnitStateGLES& record = m_State.textureUnits[unit];
    if (unit < m_State.activeTextureUnitCount && record.textureName == static_cast<int32_t>(name))
        return;
    if (dimension == TextureDimension::Cube)
        gl.BindTexture(GL_TEXTURE_CUBE_MAP, name);
    else if (dimension == TextureDimension::Tex2D)
        gl.BindTexture(GL_TEXTURE_2D, name);
    m_State.activeTextureUnitCount = std::max(m_State.activeTextureUnitCount, unit + 1);
    record.textureName = static_cast<int32_t>(name);
    record.textureDimension = static_cast<int32_t>(dimension);
    if (record.texGenMode == -1)
        record.SetTexGen(0);
    const uint32_t bit = 1u << unit;
    m_State.texGenPositionMask =
        record.needsPosition ? m_State.texGenPositionMask | bit : m_State.texGenPositionMask & ~bit;
    m_State.texGenNormalMask = record.needsNormal ? m_State.texGenNormalMask | bit : m_State.texGenNormalMask & ~bit;
}

void GfxDeviceGLES20::SetTextureParams(TextureID texture, TextureDimension dimension, int filter, int wrap,
                                       int anisoLevel, bool hasMipMaps, int)
{
    const GLESDispatch& gl = GLES();
    const GraphicsCaps& caps = GetGraphicsCaps();
    GetOrCreateTextureNameGLES(texture);
    const GLenum target = dimension == TextureDimension::Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    SetTexture(0, 0, 0, texture, dimension, 0.0f);
    ApplyTextureSamplingGLES(gl, caps, target, filter, wrap, anisoLevel, hasMipMaps);
    // Unit 0 is left without a texture so a later upload of this one is not mistaken for a bind.
    SetTexture(0, 0, 0, 0, TextureDimension::Tex2D, 0.0f);
}

void GfxDeviceGLES20::UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize,
                                      int width, int height, int format, int mipCount, uint32_t, int skipMipLevels,
                                      int colorSpace)
{
    FinishBeforeTextureReupload(GetTextureNameGLES(texture) != 0);
    if (dimension != TextureDimension::Tex2D)
    {
        ReportTextureError(FormatString("Incorrect texture dimension! (dimension = %d)", static_cast<int>(dimension)));
        return;
    }
    LevelUploader uploader(format, colorSpace);
    if (const char* warning = uploader.Decompresses() ? GetDecompressionWarningGLES(format) : nullptr)
        ConsolePrintf("%s", warning);
    UnregisterExternalAllocation(AllocationKey(texture));
    GetOrCreateTextureNameGLES(texture);
    SetTexture(0, 0, 0, texture, TextureDimension::Tex2D, 0.0f);
    const GLESDispatch& gl = GLES();
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);

    const int maxSize = GetGraphicsCaps().maxTextureSize;
    const int skip = std::max(0, std::min(skipMipLevels, mipCount - 1));
    const bool swapDXT = uploader.Decompresses() && (format == 11 || format == 12);
    if (swapDXT)
        ConsolePrintf("swapping DXT channels\n");
    size_t totalBytes = 0;
    int uploaded = 0;
    bool failed = false;
    const uint8_t* level = data;
    int levelWidth = std::max(width, 1), levelHeight = std::max(height, 1);
    for (int sourceLevel = 0; sourceLevel < mipCount; ++sourceLevel)
    {
        const size_t levelBytes = SourceLevelSize(levelWidth, levelHeight, format);
        // Texture data comes from files: a chain longer than the bytes given is cut where the
        // bytes end (a size of 0 is the engine's own data, whose size is the chain's).
        if (!failed && data != nullptr && dataSize > 0 &&
            totalBytes + levelBytes > static_cast<size_t>(dataSize))
        {
            ReportTextureError(FormatString("Texture data of %d bytes is shorter than its %d mip levels", dataSize,
                                            mipCount));
            failed = true;
        }
        const bool fits = levelWidth <= maxSize && levelHeight <= maxSize;
        if (!failed && sourceLevel >= skip && fits)
        {
            if (!uploader.CanUpload())
            {
                ReportTextureError(FormatString("Format not supported: %u!", static_cast<unsigned>(format)));
                failed = true;
            }
            else
            {
                uploader.Reserve(levelWidth, levelHeight);
                uploader.Upload(GL_TEXTURE_2D, uploaded, sourceLevel, level, levelWidth, levelHeight, swapDXT);
                ++uploaded;
            }
        }
        totalBytes += levelBytes;
        if (level != nullptr)
            level += levelBytes;
        levelWidth = std::max(levelWidth / 2, 1);
        levelHeight = std::max(levelHeight / 2, 1);
    }
    if (GetGraphicsCaps().hasMipMaxLevel && uploaded > 0)
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL_APPLE, uploaded - 1);
    RegisterExternalAllocation(AllocationKey(texture), totalBytes, nullptr, __FILE__, __LINE__);
}

void GfxDeviceGLES20::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel,
                                             int x, int y, int width, int height, int format, int colorSpace)
{
    if (GetTextureNameGLES(texture) == 0 || data == nullptr || width <= 0 || height <= 0)
        return;
    // A size of 0 is the engine's own data; a given size bounds what the rectangle may read.
    if (dataSize > 0 && GetTextureImageSize(width, height, format) > static_cast<size_t>(dataSize))
    {
        ReportTextureError(FormatString("Texture data of %d bytes is shorter than a %d x %d rectangle", dataSize,
                                        width, height));
        return;
    }
    SetTexture(0, 0, 0, texture, TextureDimension::Tex2D, 0.0f);
    const GLESDispatch& gl = GLES();
    if (m_State.activeTextureUnit != 0)
    {
        gl.ActiveTexture(GL_TEXTURE0);
        m_State.activeTextureUnit = 0;
    }
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int uploadFormat = IsFormatSupported(format) ? format : GetFallbackTextureFormatGLES(format);
    const TextureFormatGLES entry = GetTextureFormatGLES(uploadFormat);
    // Rectangles of blocks cannot be replaced through this call on OpenGL ES 2.0.
    if (IsCompressedTextureFormatGLES(format) || IsCompressedTextureFormatGLES(uploadFormat) || entry.type == -1 ||
        (uploadFormat != format && !IsImageFormat(format)))
    {
        ReportTextureError(FormatString("Format not supported: %u!", static_cast<unsigned>(format)));
        return;
    }
    std::unique_ptr<uint8_t[]> scratch;
    const uint8_t* pixels = data;
    if (uploadFormat != format)
    {
        scratch.reset(new uint8_t[GetTextureImageSize(width, height, uploadFormat)]);
        const ImageView source(width, height, GetRowBytes(width, format), format, const_cast<uint8_t*>(data));
        BlitImage(ImageView(width, height, GetRowBytes(width, uploadFormat), uploadFormat, scratch.get()), source,
                  kBlitModeCopy);
        pixels = scratch.get();
    }
    const bool srgb = AsksForSRGB(colorSpace);
    const GLint glFormat = srgb && entry.srgbFormat != -1 ? entry.srgbFormat : entry.linearFormat;
    gl.TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, static_cast<GLenum>(glFormat),
                     static_cast<GLenum>(entry.type), pixels);
}

void GfxDeviceGLES20::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                                        int format, int mipCount, uint32_t, int colorSpace)
{
    FinishBeforeTextureReupload(GetTextureNameGLES(texture) != 0);
    LevelUploader uploader(format, colorSpace);
    if (const char* warning = uploader.Decompresses() ? GetDecompressionWarningGLES(format) : nullptr)
        ConsolePrintf("%s", warning);
    UnregisterExternalAllocation(AllocationKey(texture));
    GetOrCreateTextureNameGLES(texture);
    SetTexture(0, 0, 0, texture, TextureDimension::Cube, 0.0f);
    const GLESDispatch& gl = GLES();
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    size_t totalBytes = 0;
    bool failed = false;
    for (int face = 0; face < 6; ++face)
    {
        const uint8_t* level = data != nullptr ? data + static_cast<size_t>(face) * std::max(faceDataSize, 0) : nullptr;
        // Sizes of 0 are the engine's own data; given sizes bound what is read, as for 2D uploads.
        if (!failed && level != nullptr && dataSize > 0 && faceDataSize > 0 &&
            static_cast<int64_t>(face + 1) * faceDataSize > dataSize)
        {
            ReportTextureError(FormatString("Cube texture data of %d bytes is shorter than six faces of %d bytes",
                                            dataSize, faceDataSize));
            failed = true;
        }
        size_t faceBytes = 0;
        int levelSize = std::max(size, 1);
        for (int mip = 0; mip < mipCount; ++mip)
        {
            const size_t levelBytes = SourceLevelSize(levelSize, levelSize, format);
            if (!failed && level != nullptr && faceDataSize > 0 &&
                faceBytes + levelBytes > static_cast<size_t>(faceDataSize))
            {
                ReportTextureError(FormatString("Texture data of %d bytes is shorter than its %d mip levels",
                                                faceDataSize, mipCount));
                failed = true;
            }
            faceBytes += levelBytes;
            if (!failed && !uploader.CanUpload())
            {
                ReportTextureError(FormatString("Format not supported: %u!", static_cast<unsigned>(format)));
                failed = true;
            }
            if (!failed)
            {
                uploader.Reserve(levelSize, levelSize);
                uploader.Upload(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), mip, mip, level, levelSize,
                                levelSize, false);
            }
            totalBytes += levelBytes;
            if (level != nullptr)
                level += levelBytes;
            levelSize = std::max(levelSize / 2, 1);
        }
    }
    RegisterExternalAllocation(AllocationKey(texture), totalBytes, nullptr, __FILE__, __LINE__);
}

void GfxDeviceGLES20::UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, int, uint32_t)
{
    ReportTextureError("3D textures are not supported by OpenGLES!");
}

void GfxDeviceGLES20::DeleteTexture(TextureID texture)
{
    const GLuint name = GetTextureNameGLES(texture);
    if (name == 0)
        return;
    UnregisterExternalAllocation(AllocationKey(texture));
    GLES().DeleteTextures(1, &name);
    const int units = std::clamp(GetGraphicsCaps().maxTexUnits, 0, DeviceStateGLES::kMaxTextureUnits);
    for (int unit = 0; unit < units; ++unit)
        if (m_State.textureUnits[unit].textureName == static_cast<int32_t>(name))
            m_State.textureUnits[unit].Reset();
    ForgetNativeTexture(texture);
}

void* GfxDeviceGLES20::GetNativeTexturePointer(TextureID texture)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(GetTextureNameGLES(texture)));
}
