#include "Runtime/Textures/Texture3D.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/ImageView.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Texture3D)

namespace
{
constexpr uint8_t kNewVolumeFill = 0xCD;

// Zero passes, as the volume's own rule has it: a zero-sized axis is as empty as any.
constexpr bool IsPowerOfTwoOrZero(int value)
{
    return value >= 0 && (value & (value - 1)) == 0;
}

uint64_t VolumeChainBytes(int width, int height, int depth, int format, int levels)
{
    const uint64_t pixelBytes = static_cast<uint64_t>(GetBytesPerPixel(format));
    uint64_t total = 0;
    for (int level = 0; level < levels; ++level)
        total += pixelBytes * static_cast<uint64_t>(std::max(1, width >> level)) *
                 static_cast<uint64_t>(std::max(1, height >> level)) * static_cast<uint64_t>(std::max(1, depth >> level));
    return total;
}

int VolumeLevelCount(int width, int height, int depth, bool mipMap)
{
    return mipMap ? CalculateMipMapCount3D(width, height, depth) : 1;
}
} // namespace

Texture3D::Texture3D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

Texture3D::~Texture3D()
{
    FreePixels();
    Texture3D::ReleaseDeviceResources();
}

void Texture3D::Reset()
{
    Base::Reset();
    m_TextureSettings.Reset();
}

void Texture3D::FreePixels()
{
    if (m_Data != nullptr)
        MemoryFree(m_Data, kMemTexture);
    m_Data = nullptr;
}

void Texture3D::DeleteGfxTexture()
{
    if (m_Uploaded)
        if (GfxDevice* device = GetCurrentGfxDevice())
            device->DeleteTexture(m_TextureID);
    m_Uploaded = false;
}

bool Texture3D::ReleaseDeviceResources()
{
    DeleteGfxTexture();
    return Base::ReleaseDeviceResources();
}

int Texture3D::CountMipmaps() const
{
    return VolumeLevelCount(m_Width, m_Height, m_Depth, m_MipMap);
}

uint64_t Texture3D::ComputeChainBytes() const
{
    const int format = static_cast<int>(m_Format);
    if (m_Format > kTexFormatAlphaLum16 || !IsValidTextureFormat(format) || m_Width < 0 || m_Width > kMaxSize ||
        m_Height < 0 || m_Height > kMaxSize || m_Depth < 0 || m_Depth > kMaxSize)
        return 0;
    return VolumeChainBytes(m_Width, m_Height, m_Depth, format, CountMipmaps());
}

bool Texture3D::InitTexture(int width, int height, int depth, int format, bool mipMap)
{
    if (!IsPowerOfTwoOrZero(width) || !IsPowerOfTwoOrZero(height) || !IsPowerOfTwoOrZero(depth))
    {
        ReportLogMessage("Texture3D has non-power of two size", 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
        return false;
    }
    if (format > kTexFormatAlphaLum16 || !IsValidTextureFormat(format))
    {
        ReportLogMessage("Invalid texture format for Texture3D", 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
        return false;
    }
    const uint64_t bytes = VolumeChainBytes(width, height, depth, format, VolumeLevelCount(width, height, depth, mipMap));
    const uint64_t slack = static_cast<uint64_t>(GetBytesPerPixel(format));
    // The size is counted in 64 bits: a volume whose bytes do not fit the 32-bit size is refused
    // as out of range rather than allocated short.
    if (width > kMaxSize || height > kMaxSize || depth > kMaxSize ||
        bytes + slack > std::numeric_limits<uint32_t>::max())
    {
        ReportLogMessage("Texture3D has out of range width / height / depth", 0, __FILE__, __LINE__, kLogModeError,
                         GetInstanceID());
        return false;
    }
    auto* data = static_cast<uint8_t*>(
        MemoryAllocate(static_cast<size_t>(bytes + slack), 32, kMemTexture, 0, __FILE__, __LINE__));
    if (data == nullptr)
        return false;
    std::memset(data, kNewVolumeFill, static_cast<size_t>(bytes + slack));
    FreePixels();
    DeleteGfxTexture();
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = static_cast<uint32_t>(format);
    m_MipMap = mipMap;
    m_Data = data;
    m_DataSize = static_cast<uint32_t>(bytes);
    SetTexelSize(width > 0 ? 1.0f / static_cast<float>(width) : 1.0f, height > 0 ? 1.0f / static_cast<float>(height) : 1.0f);
    return true;
}

void Texture3D::ValidateLoadedData()
{
    if (m_Data == nullptr)
        return;
    const uint64_t needed = ComputeChainBytes();
    if (needed != 0 && m_DataSize >= needed)
        return;
    if (m_DataSize == 0 && needed == 0)
    {
        FreePixels();
        return;
    }
    const std::string message = "Texture3D '" + GetName() + "': its image data (" + std::to_string(m_DataSize) +
                                " bytes) does not hold the volume its fields describe; it has no pixel data";
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
    FreePixels();
    m_DataSize = 0;
}

void Texture3D::RebuildMipMap()
{
    if (!m_MipMap || m_Data == nullptr)
        return;
    if (IsCompressedTextureFormat(static_cast<int>(m_Format)))
    {
        ReportLogMessage("Rebuilding mipmaps of compressed textures is not supported", 0, __FILE__, __LINE__,
                         kLogModeError, GetInstanceID());
        return;
    }
    GenerateMipMaps(m_Data, m_Width, m_Height, m_Depth, static_cast<int>(m_Format));
}

void Texture3D::UploadTexture(bool force)
{
    if (!GetGraphicsCaps().has3DTexture || m_Data == nullptr)
        return;
    EnsureTextureID();
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->UploadTexture3D(m_TextureID, m_Data, static_cast<int>(m_DataSize), m_Width, m_Height, m_Depth,
                                static_cast<int>(m_Format), CountMipmaps(), (force || !m_Uploaded) ? 1u : 0u);
    ApplySettings();
    m_Uploaded = true;
}

void Texture3D::Apply(bool updateMipmaps)
{
    if (updateMipmaps)
        RebuildMipMap();
    UploadTexture(false);
}

void Texture3D::UploadToGfxDevice()
{
    UploadTexture(true);
}

void Texture3D::UnloadFromGfxDevice(bool)
{
    DeleteGfxTexture();
}

void Texture3D::Awaken(AwakeMode mode)
{
    const auto bits = static_cast<int32_t>(mode);
    if ((bits & ~4) == 0 && m_Data == nullptr)
        return;
    UploadTexture(false);
}

bool Texture3D::ExtractImage(ImageView& destination, int) const
{
    if (m_Data == nullptr)
        return false;
    const int format = static_cast<int>(m_Format);
    const ImageView slice(m_Width, m_Height, GetRowBytes(m_Width, format), format, m_Data);
    BlitImage(destination, slice, kBlitModeBilinear);
    return true;
}
