#include "Runtime/Textures/Cubemap.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/TextureFormat.h"

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Cubemap)

namespace
{
constexpr bool IsPowerOfTwoFace(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}
} // namespace

Cubemap::Cubemap(MemoryLabel label, ObjectCreationMode mode)
    : Texture2D(label, mode), m_SourceTextures(kFaceCount)
{
    m_TextureDimension = static_cast<int32_t>(TextureDimension::Cube);
}

bool Cubemap::InitTexture(int width, int height, int format, int flags, int, uint64_t nativeTexture)
{
    if (!IsPowerOfTwoFace(width) || !IsPowerOfTwoFace(height))
    {
        ReportLogMessage("Texture has non-power of two size", 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
        return false;
    }
    if (width != height)
    {
        ReportLogMessage("Cubemap faces must be square", 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
        return false;
    }
    if (!Texture2D::InitTexture(width, width, format, flags, kFaceCount, nativeTexture))
        return false;
    m_TextureDimension = static_cast<int32_t>(TextureDimension::Cube);
    return true;
}

void Cubemap::UploadTexture(bool force)
{
    if (m_TexData == nullptr)
    {
        ReportLogMessage("No Texture memory available to upload", 0, __FILE__, __LINE__, kLogModeError,
                         GetInstanceID());
        return;
    }
    if (GetGLWidth() != GetGLHeight() || m_ImageCount != kFaceCount)
        ReportLogMessage("GetGLWidth() != GetGLHeight() || m_ImageCount != 6", 0, __FILE__, __LINE__, kLogModeError,
                         GetInstanceID());
    // The device reads six faces of the device size from the pixels: a file whose faces are
    // fewer, or not of that size, would have it read past them.
    if (m_ImageCount < kFaceCount || GetGLWidth() != m_Width || GetGLHeight() != m_Height || m_Width == 0)
        return;
    EnsureTextureID();
    if (GfxDevice* device = GetCurrentGfxDevice())
    {
        const uint32_t flags = (force || !m_TextureUploaded) ? 1u : 0u;
        device->UploadTextureCube(m_TextureID, m_TexData, kFaceCount * m_CompleteImageSize, m_CompleteImageSize,
                                  GetGLWidth(), m_TextureFormat, CountMipmaps(), flags, GetDeviceColorSpace());
    }
    m_TextureSettings.m_WrapMode = 1;
    ApplySettings();
    m_TextureUploaded = true;
    if (!m_IsReadable)
    {
        FreeImageData();
        m_CompleteImageSize = 0;
    }
}

void Cubemap::RebuildMipMap()
{
    if (m_TexData == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ReportLogMessage("Rebuilding mipmaps of compressed textures is not supported", 0, __FILE__, __LINE__,
                         kLogModeError, GetInstanceID());
        return;
    }
    if (m_ImageCount != kFaceCount)
    {
        ReportLogMessage("Cubemap must have 6 faces", 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
        return;
    }
    for (int face = 0; face < kFaceCount; ++face)
        GenerateMipMaps(m_TexData + static_cast<size_t>(face) * m_CompleteImageSize, m_Width, m_Height, 1,
                        m_TextureFormat);
}
