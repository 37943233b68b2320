#include "Modules/Audio/BaseVideoTexture.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/ImageView.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr uint32_t kUploadCreate = 1;
constexpr uint32_t kBlankPixel = 255;
constexpr int kFullNPOT = 2;

std::vector<BaseVideoTexture*>& VideoTextures()
{
    static std::vector<BaseVideoTexture*> textures;
    return textures;
}

int NextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value && power < (1 << 30))
        power <<= 1;
    return power;
}
} // namespace

bool HasNPOTSupport()
{
    return GetGraphicsCaps().npot >= kFullNPOT;
}

const std::vector<BaseVideoTexture*>& GetVideoTextures()
{
    return VideoTextures();
}

BaseVideoTexture::BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    VideoTextures().push_back(this);
}

BaseVideoTexture::~BaseVideoTexture()
{
    FreeImageBuffer();
    auto& textures = VideoTextures();
    textures.erase(std::remove(textures.begin(), textures.end(), this), textures.end());
}

int BaseVideoTexture::GetBufferTextureFormat() const
{
    return kTexFormatARGB32;
}

void BaseVideoTexture::SetSizes(int videoWidth, int videoHeight, int textureWidth, int textureHeight, int bufferWidth,
                                int bufferHeight)
{
    m_VideoWidth = videoWidth;
    m_VideoHeight = videoHeight;
    m_TextureWidth = textureWidth;
    m_TextureHeight = textureHeight;
    m_BufferWidth = bufferWidth;
    m_BufferHeight = bufferHeight;
}

bool BaseVideoTexture::AllocateImageBuffer()
{
    FreeImageBuffer();
    int rows = 0;
    if (__builtin_add_overflow(m_BufferHeight, 1, &rows))
    {
        ReportLogMessage("integer overflow in addition", 0, "", 0, kLogModeError, GetInstanceID());
        return false;
    }
    int count = 0;
    if (__builtin_mul_overflow(m_BufferWidth, rows, &count) || count < 0 || m_BufferWidth < 0)
    {
        ReportLogMessage("integer overflow in multiplication", 0, "", 0, kLogModeError, GetInstanceID());
        return false;
    }
    m_Storage.assign(static_cast<size_t>(count), kBlankPixel);
    m_ImageBuffer = m_Storage.data() + m_BufferWidth;
    return true;
}

void BaseVideoTexture::FreeImageBuffer()
{
    m_Storage.clear();
    m_Storage.shrink_to_fit();
    m_ImageBuffer = nullptr;
}

void BaseVideoTexture::InitVideoMemory(int width, int height)
{
    const bool npot = HasNPOTSupport();
    const int textureWidth = npot ? width : NextPowerOfTwo(width);
    const int textureHeight = npot ? height : NextPowerOfTwo(height);
    // One border column and row where they fit within the texture.
    const int bufferWidth = width < std::numeric_limits<int>::max() ? std::min(width + 1, textureWidth) : textureWidth;
    const int bufferHeight = height < std::numeric_limits<int>::max() ? std::min(height + 1, textureHeight) : textureHeight;
    SetSizes(width, height, textureWidth, textureHeight, bufferWidth, bufferHeight);
    if (m_IsReadable && !AllocateImageBuffer())
        return;
    CreateGfxTextureAndUploadData(false);
}

void BaseVideoTexture::ReleaseVideoMemory()
{
    FreeImageBuffer();
}

void BaseVideoTexture::CreateGfxTextureAndUploadData(bool uploadFrame)
{
    GfxDevice* device = GetCurrentGfxDevice();
    EnsureTextureID();
    if (m_IsReadable && device != nullptr && m_TextureID != 0)
    {
        const int format = GetBufferTextureFormat();
        const int bytes = m_TextureWidth * m_TextureHeight * 4;
        if (m_ImageBuffer != nullptr && m_TextureWidth == m_BufferWidth && m_TextureHeight == m_BufferHeight)
            device->UploadTexture2D(m_TextureID, TextureDimension::Tex2D, reinterpret_cast<const uint8_t*>(m_ImageBuffer), bytes,
                                    m_TextureWidth, m_TextureHeight, format, 1, kUploadCreate, 0, GetDeviceColorSpace());
        else
        {
            const std::vector<uint32_t> blank(static_cast<size_t>(m_TextureWidth) * m_TextureHeight, kBlankPixel);
            device->UploadTexture2D(m_TextureID, TextureDimension::Tex2D, reinterpret_cast<const uint8_t*>(blank.data()),
                                    bytes, m_TextureWidth, m_TextureHeight, format, 1, kUploadCreate, 0,
                                    GetDeviceColorSpace());
            if (uploadFrame)
                UploadTextureData();
        }
        m_UpdatedThisFrame = true;
    }
    if (device != nullptr && m_TextureID != 0)
        m_TextureSettings.Apply(m_TextureID, TextureDimension::Tex2D, false, GetDeviceColorSpace());
    SetTexelSize(1.0f / static_cast<float>(std::max(m_TextureWidth, 1)), 1.0f / static_cast<float>(std::max(m_TextureHeight, 1)));
    m_UVScaleX = static_cast<float>(m_VideoWidth) / static_cast<float>(std::max(m_TextureWidth, 1));
    m_UVScaleY = static_cast<float>(m_VideoHeight) / static_cast<float>(std::max(m_TextureHeight, 1));
    NotifyUVScaleChanged();
}

void BaseVideoTexture::UploadTextureData()
{
    if (m_ImageBuffer != nullptr)
    {
        if (m_VideoHeight < m_BufferHeight && m_BufferHeight > 1 && m_VideoHeight > 0)
            std::copy_n(m_ImageBuffer + static_cast<size_t>(m_VideoHeight - 1) * m_BufferWidth, m_BufferWidth,
                        m_ImageBuffer + static_cast<size_t>(m_VideoHeight) * m_BufferWidth);
        if (m_VideoWidth < m_BufferWidth && m_BufferWidth > 1 && m_VideoWidth > 0)
            for (int row = 0; row < m_BufferHeight; ++row)
            {
                uint32_t* line = m_ImageBuffer + static_cast<size_t>(row) * m_BufferWidth;
                line[m_VideoWidth] = line[m_VideoWidth - 1];
            }
        GfxDevice* device = GetCurrentGfxDevice();
        if (device != nullptr && m_TextureID != 0)
            device->UploadTextureSubData2D(m_TextureID, reinterpret_cast<const uint8_t*>(m_ImageBuffer),
                                           m_BufferWidth * m_BufferHeight * 4, 0, 0, 0, m_BufferWidth, m_BufferHeight,
                                           GetBufferTextureFormat(), GetDeviceColorSpace());
        m_UpdatedThisFrame = true;
    }
    else
        m_UpdatedThisFrame = !m_IsReadable;
}

bool BaseVideoTexture::ExtractImage(ImageView& destination, int) const
{
    if (m_ImageBuffer == nullptr)
        return false;
    const ImageView frame(m_VideoWidth, m_VideoHeight, m_BufferWidth * 4, GetBufferTextureFormat(), m_ImageBuffer);
    BlitImage(destination, frame, 0);
    return true;
}

void BaseVideoTexture::UnloadFromGfxDevice(bool)
{
    if (GfxDevice* device = GetCurrentGfxDevice(); device != nullptr && m_TextureID != 0)
        device->DeleteTexture(m_TextureID);
}

void BaseVideoTexture::UploadToGfxDevice()
{
    CreateGfxTextureAndUploadData(m_ImageBuffer != nullptr);
}

bool BaseVideoTexture::SetReadable(bool readable)
{
    m_IsReadable = readable;
    return true;
}
