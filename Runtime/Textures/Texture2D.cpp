#include "Runtime/Textures/Texture2D.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Texture2D)

namespace
{
// Pixel blocks are 32-byte aligned so the blitter's wide loads may start on any level.
constexpr int kPixelAlignment = 32;
constexpr uint8_t kNewPixelFill = 0xCD;

constexpr bool IsPowerOfTwoSize(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

int NextPowerOfTwo(int value)
{
    int result = 1;
    while (result < value && result < (1 << 30))
        result <<= 1;
    return result;
}

// In 64 bits and capped at the largest multiple an int holds: a stored size near the top of
// the range (a damaged file) must not overflow on its way to being refused.
int RoundUpToMultiple(int value, int multiple)
{
    if (multiple <= 1)
        return value;
    const int64_t rounded = (int64_t(value) + multiple - 1) / multiple * multiple;
    return static_cast<int>(std::min<int64_t>(rounded, std::numeric_limits<int>::max() / multiple * multiple));
}

size_t ImageSizeWithMips(int width, int height, int format, bool mipMap)
{
    return mipMap ? GetFullMipChainSize(width, height, format) : GetTextureImageSize(width, height, format);
}
} // namespace

Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode), m_UnscaledTextureID(NewTextureID())
{
}

Texture2D::~Texture2D()
{
    RemoveFromUploadQueue();
    FreeImageData();
    Texture2D::ReleaseDeviceResources();
}

Texture2D* ConstructTexture2D(void* storage, MemoryLabel label)
{
    return new (storage) Texture2D(label, ObjectCreationMode::Default);
}

void Texture2D::Reset()
{
    Base::Reset();
    m_TextureSettings.Reset();
}

bool Texture2D::ReleaseDeviceResources()
{
    DeleteGfxTextures();
    if (m_UnscaledTextureID != 0)
    {
        if (GfxDevice* device = GetCurrentGfxDevice())
            device->FreeTextureID(m_UnscaledTextureID);
        m_UnscaledTextureID = 0;
    }
    return Base::ReleaseDeviceResources();
}

size_t Texture2D::GetSlackBytes() const
{
    // One pixel of slack lets row loops read a whole word at the last pixel.
    return static_cast<size_t>(GetBytesPerPixel(m_TextureFormat));
}

void Texture2D::FreeImageData()
{
    if (m_TexData != nullptr)
        MemoryFree(m_TexData, GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture);
    m_TexData = nullptr;
}

bool Texture2D::AllocateImageData(size_t bytes, bool fill)
{
    const MemoryLabel label = GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
    const size_t total = bytes + GetSlackBytes();
    m_TexData = static_cast<uint8_t*>(MemoryAllocate(total, kPixelAlignment, label, 0, __FILE__, __LINE__));
    if (m_TexData != nullptr && fill)
        std::memset(m_TexData, kNewPixelFill, total);
    return m_TexData != nullptr;
}

bool Texture2D::InitTexture(int width, int height, int format, int flags, int imageCount, uint64_t nativeTexture)
{
    if (static_cast<uint32_t>(width) > kMaxSize || static_cast<uint32_t>(height) > kMaxSize)
    {
        ReportLogMessage("Texture has out of range width / height", 0, __FILE__, __LINE__, kLogModeError,
                         GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ReportLogMessage("TextureFormat is invalid!", 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
        return false;
    }
    const bool mipMap = (flags & kMipMapFlag) != 0;
    const uint64_t imageSize = ImageSizeWithMips(width, height, format, mipMap);
    const uint64_t total = static_cast<uint64_t>(imageCount < 0 ? 0 : imageCount) * imageSize;
    const uint64_t slack = static_cast<uint64_t>(GetBytesPerPixel(format));
    constexpr uint64_t kLimit = std::numeric_limits<uint32_t>::max();
    if (imageCount < 1 || imageSize > kLimit || total > kLimit || total + slack > kLimit)
        return false;

    uint8_t* newData = nullptr;
    if (nativeTexture != 0)
    {
        EnsureTextureID();
        if (GfxDevice* device = GetCurrentGfxDevice())
            device->RegisterNativeTexture(m_TextureID, nativeTexture);
    }
    else
    {
        const MemoryLabel label = GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
        newData = static_cast<uint8_t*>(
            MemoryAllocate(static_cast<size_t>(total + slack), kPixelAlignment, label, 0, __FILE__, __LINE__));
        if (newData != nullptr)
            std::memset(newData, kNewPixelFill, static_cast<size_t>(total + slack));
    }
    if ((flags & kKeepOldDataFlag) == 0)
    {
        FreeImageData();
        DeleteGfxTextures();
    }
    else if (m_TexData != nullptr && m_TexData != newData)
        FreeImageData(); // the buffer is replaced either way; only the device textures stay

    m_TextureDimension = static_cast<int32_t>(TextureDimension::Tex2D);
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    m_CompleteImageSize = static_cast<int32_t>(imageSize);
    m_TexData = newData;
    m_MipMap = mipMap;
    m_InitFlags = flags;
    m_ImageCount = imageCount;
    UpdatePowerOfTwo();
    UpdateGLSize();
    return true;
}

void Texture2D::UpdatePowerOfTwo()
{
    m_PowerOfTwo = IsPowerOfTwoSize(m_Width) && IsPowerOfTwoSize(m_Height);
    if (!m_PowerOfTwo && !m_MipMap && GetGraphicsCaps().npot == 1)
        m_TextureSettings.m_WrapMode = 1;
}

void Texture2D::UpdateGLSize()
{
    m_GLWidth = ComputeGLSize(m_Width, m_MipMap, m_TextureFormat);
    m_GLHeight = ComputeGLSize(m_Height, m_MipMap, m_TextureFormat);
    SetTexelSize(m_GLWidth > 0 ? 1.0f / static_cast<float>(m_GLWidth) : 1.0f,
                 m_GLHeight > 0 ? 1.0f / static_cast<float>(m_GLHeight) : 1.0f);
}

int Texture2D::ComputeGLSize(int size, bool mipMap, int format)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    size = RoundUpToMultiple(size, GetTextureFormatBlockSize(format));
    if (IsCompressedTextureFormat(format) && caps.npot < 2 && caps.compressedTexturesMustBePowerOfTwo)
        size = NextPowerOfTwo(size);
    const bool accepted = mipMap ? caps.npot == 2 : caps.npot > 0;
    return accepted ? size : NextPowerOfTwo(size);
}

bool Texture2D::HasNonPowerOfTwoSupport() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.npot == 0)
        return false;
    if (caps.npot == 1 && caps.compressedTexturesMustBePowerOfTwo && IsCompressedTextureFormat(m_TextureFormat))
        return false;
    return m_MipMap ? caps.npot == 2 : true;
}

int Texture2D::CountMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount3D(m_GLWidth, m_GLHeight, 1) : 1;
}

int Texture2D::GetImageMipCount() const
{
    return m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, 1) : 1;
}

void Texture2D::ApplySettings()
{
    const int colorSpace = GetDeviceColorSpace();
    if (m_TextureID != 0)
        m_TextureSettings.Apply(m_TextureID, GetDimension(), HasMipMap(), colorSpace);
    if (m_UnscaledTextureUploaded)
        m_TextureSettings.Apply(m_UnscaledTextureID, GetDimension(), HasMipMap(), colorSpace);
    NotifyMipBiasChanged();
}

void Texture2D::RebuildMipMap()
{
    if (m_TexData == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ReportLogMessage("Rebuilding mipmaps of compressed textures is not supported", 0, __FILE__, __LINE__,
                         kLogModeError, GetInstanceID());
        return;
    }
    for (int image = 0; image < m_ImageCount; ++image)
        GenerateMipMaps(m_TexData + static_cast<size_t>(image) * m_CompleteImageSize, m_Width, m_Height, 1,
                        m_TextureFormat);
}

void Texture2D::UpdateImageData()
{
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::UpdateImageDataDontTouchMipmap()
{
    UploadTexture(false);
}

void Texture2D::ValidateLoadedImageData(uint32_t storedBytes)
{
    if (m_TexData == nullptr)
        return;
    // What the fields say the images need; a file whose data is shorter, or whose fields do not
    // describe a texture at all, gives no pixels rather than uploads that read past the block.
    // An edge of 0 needs no bytes but would still be read as one row or column.
    const bool validShape = m_Width >= 1 && m_Height >= 1 && static_cast<uint32_t>(m_Width) <= kMaxSize &&
                            static_cast<uint32_t>(m_Height) <= kMaxSize &&
                            IsValidTextureFormat(m_TextureFormat) && m_ImageCount >= 1 && m_CompleteImageSize >= 0;
    const uint64_t needed = validShape ? ImageSizeWithMips(m_Width, m_Height, m_TextureFormat, m_MipMap) : 0;
    const uint64_t declared = static_cast<uint64_t>(validShape ? m_ImageCount : 0) *
                              static_cast<uint64_t>(validShape ? m_CompleteImageSize : 0);
    if (validShape && static_cast<uint64_t>(m_CompleteImageSize) >= needed && storedBytes >= declared)
        return;
    if (storedBytes == 0 && m_CompleteImageSize == 0)
    {
        // Written after an upload dropped the pixels: the texture lives only on a device.
        FreeImageData();
        return;
    }
    const std::string message = "Texture2D '" + GetName() + "': its image data (" + std::to_string(storedBytes) +
                                " bytes) does not hold the images its fields describe; it has no pixel data";
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
    FreeImageData();
}

Texture2D* CreateTexture2DFromScript(int width, int height, int format, bool mipMap, bool linear,
                                     uint64_t nativeTexture)
{
    Texture2D* texture = NewEngineObject<Texture2D>(AwakeMode::CreatedFromCode, kMemTexture);
    if (texture == nullptr)
        return nullptr;
    if (!texture->InitTexture(width, height, format, mipMap ? Texture2D::kMipMapFlag : 0, 1, nativeTexture))
    {
        DeleteObject(texture);
        return nullptr;
    }
    texture->SetColorSpaceNoApply(linear ? 0 : 1);
    return texture;
}
