#include "Runtime/Textures/Texture2D.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Threads/ThreadSleep.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace
{
// Textures read on the loading thread wait here for the main thread's upload.
std::mutex g_UploadQueueMutex;
std::vector<Texture2D*> g_UploadQueue;
std::atomic<bool> g_IntegrationHoldsLock{false};
bool g_LastIntegrationHeldLock = false;

constexpr double kLoadingThreadYieldSeconds = 0.001;

int LevelSize(int size, int level)
{
    return std::max(1, size >> level);
}
} // namespace

void Texture2D::DeleteGfxTextures()
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (m_TextureUploaded && device != nullptr)
        device->DeleteTexture(m_TextureID);
    if (m_UnscaledTextureUploaded && device != nullptr)
        device->DeleteTexture(m_UnscaledTextureID);
    m_TextureUploaded = false;
    m_UnscaledTextureUploaded = false;
}

bool Texture2D::FillScaledCopy(const UploadBuffer& copy, int mipCount) const
{
    for (int image = 0; image < m_ImageCount; ++image)
    {
        uint8_t* imageStart = copy.pixels + static_cast<size_t>(image) * copy.imageSize;
        for (int level = 0; level < mipCount; ++level)
        {
            const int width = LevelSize(copy.width, level), height = LevelSize(copy.height, level);
            ImageView destination(width, height, GetRowBytes(width, copy.format), copy.format,
                                  imageStart + GetMipChainSize(copy.width, copy.height, copy.format, level));
            if (!ExtractImageInternal(destination, true, image))
                return false;
        }
    }
    return true;
}

bool Texture2D::FillPaddedCopy(const UploadBuffer& copy, int mipCount) const
{
    const int sourceMipCount = GetImageMipCount();
    for (int image = 0; image < m_ImageCount; ++image)
    {
        const uint8_t* sourceImage = m_TexData + static_cast<size_t>(image) * m_CompleteImageSize;
        uint8_t* imageStart = copy.pixels + static_cast<size_t>(image) * copy.imageSize;
        for (int level = 0; level < mipCount; ++level)
        {
            // The data has fewer levels than the larger copy: the smallest one stands in.
            const int sourceLevel = std::min(level, sourceMipCount - 1);
            const int sourceWidth = LevelSize(m_Width, sourceLevel), sourceHeight = LevelSize(m_Height, sourceLevel);
            const int width = LevelSize(copy.width, level), height = LevelSize(copy.height, level);
            const uint8_t* source = sourceImage + GetMipChainSize(m_Width, m_Height, m_TextureFormat, sourceLevel);
            uint8_t* destination = imageStart + GetMipChainSize(copy.width, copy.height, copy.format, level);
            if (IsCompressedTextureFormat(m_TextureFormat))
            {
                if (sourceWidth <= width && sourceHeight <= height)
                    CopyCompressedBlocks(m_TextureFormat, source, sourceWidth, sourceHeight, destination, width,
                                         height, true);
                continue;
            }
            const int rowBytes = GetRowBytes(sourceWidth, m_TextureFormat);
            const ImageView sourceView(sourceWidth, sourceHeight, rowBytes, m_TextureFormat, const_cast<uint8_t*>(source));
            const ImageView destinationView(width, height, GetRowBytes(width, copy.format), copy.format, destination);
            BlitImage(destinationView, sourceView, kBlitModeCopy);
            PadImageEdges(destinationView, std::min(sourceWidth, width), std::min(sourceHeight, height));
        }
    }
    return true;
}

void Texture2D::PrepareUploadBuffers(UploadBuffer& main, UploadBuffer& unscaled)
{
    if (m_TextureDimension == 1)
        m_TextureDimension = static_cast<int32_t>(TextureDimension::Tex2D);
    const UploadBuffer own{m_TexData, m_Width, m_Height, m_TextureFormat, m_CompleteImageSize};
    const int block = GetTextureFormatBlockSize(m_TextureFormat);
    if (m_Width % block == 0 && m_Height % block == 0 && (m_PowerOfTwo || HasNonPowerOfTwoSupport()))
    {
        main = unscaled = own;
        SetTexelSize(1.0f / static_cast<float>(m_Width), 1.0f / static_cast<float>(m_Height));
        return;
    }
    const int mipCount = m_MipMap ? CalculateMipMapCount3D(m_GLWidth, m_GLHeight, 1) : 1;
    const auto makeCopy = [&](int format) {
        UploadBuffer copy;
        copy.width = m_GLWidth;
        copy.height = m_GLHeight;
        copy.format = format;
        copy.imageSize = static_cast<int>(GetMipChainSize(m_GLWidth, m_GLHeight, format, mipCount));
        const size_t bytes = static_cast<size_t>(copy.imageSize) * m_ImageCount + GetBytesPerPixel(format);
        copy.pixels = static_cast<uint8_t*>(MemoryAllocate(bytes, 32, kMemTexture, 0, __FILE__, __LINE__));
        if (copy.pixels != nullptr)
            std::memset(copy.pixels, 0, bytes);
        return copy;
    };
    UploadBuffer padded = makeCopy(m_TextureFormat);
    if (padded.pixels != nullptr)
        FillPaddedCopy(padded, mipCount);
    if (m_UsageMode == kUsageAlwaysPadded)
    {
        main = padded;
        unscaled = own;
        return;
    }
    main = makeCopy(IsCompressedTextureFormat(m_TextureFormat) ? static_cast<int>(kTexFormatRGBA32) : m_TextureFormat);
    if (main.pixels != nullptr)
        FillScaledCopy(main, mipCount);
    unscaled = padded;
}

void Texture2D::ReleaseUploadBuffers(UploadBuffer& main, UploadBuffer& unscaled)
{
    if (main.pixels != nullptr && main.pixels != m_TexData)
        MemoryFree(main.pixels, kMemTexture);
    if (unscaled.pixels != nullptr && unscaled.pixels != m_TexData && unscaled.pixels != main.pixels)
        MemoryFree(unscaled.pixels, kMemTexture);
    main = unscaled = UploadBuffer();
    if (!m_IsReadable)
    {
        FreeImageData();
        m_CompleteImageSize = 0;
    }
}

void Texture2D::UploadBufferToDevice(TextureID texture, const UploadBuffer& buffer, bool create)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr || buffer.pixels == nullptr)
        return;
    const int mipCount = CountMipmaps();
    const int mipSkip = std::max(0, std::min(GetGlobalMipSkip(), mipCount - 1));
    uint32_t flags = create ? 1u : 0u;
    if ((m_InitFlags & kDeviceFlag) != 0)
        flags |= 2u;
    device->UploadTexture2D(texture, GetDimension(), buffer.pixels, buffer.imageSize, buffer.width, buffer.height,
                            buffer.format, mipCount, flags, mipSkip, GetDeviceColorSpace());
}

void Texture2D::UploadTexture(bool force)
{
    if (m_TexData == nullptr)
    {
        ReportLogMessage("No Texture memory available to upload", 0, __FILE__, __LINE__, kLogModeError,
                         GetInstanceID());
        return;
    }
    if (m_Width == 0 || m_Height == 0)
        return;
    EnsureTextureID();
    if (m_UnscaledTextureID == 0)
        m_UnscaledTextureID = NewTextureID();

    UploadBuffer main, unscaled;
    PrepareUploadBuffers(main, unscaled);
    if (m_UsageMode == kUsageAlwaysPadded)
    {
        m_GLWidth = main.width;
        m_GLHeight = main.height;
        SetTexelSize(1.0f / static_cast<float>(main.width), 1.0f / static_cast<float>(main.height));
    }
    const int colorSpace = GetDeviceColorSpace();
    UploadBufferToDevice(m_TextureID, main, force || !m_TextureUploaded);
    m_TextureSettings.Apply(m_TextureID, GetDimension(), m_MipMap, colorSpace);
    m_TextureUploaded = true;

    if ((m_Width != m_GLWidth || m_Height != m_GLHeight) && m_UsageMode != kUsageAlwaysPadded)
    {
        const bool create = force || !m_UnscaledTextureUploaded;
        m_UnscaledTextureUploaded = true;
        UploadBufferToDevice(m_UnscaledTextureID, unscaled, create);
        m_TextureSettings.Apply(m_UnscaledTextureID, GetDimension(), m_MipMap, colorSpace);
    }
    ReleaseUploadBuffers(main, unscaled);
}

void Texture2D::UnloadFromGfxDevice(bool force)
{
    if (m_IsUnreloadable && !force)
        return;
    DeleteGfxTextures();
}

void Texture2D::UploadToGfxDevice()
{
    if (m_IsUnreloadable)
        return;
    if (m_TexData != nullptr || m_IsReadable)
    {
        UploadTexture(true);
        return;
    }
    // The pixels live only on the device: read the object again from its file, keeping the
    // sampling settings scripts may have changed since.
    const GLTextureSettings settings = m_TextureSettings;
    GetPersistentManager().ReloadFromDisk(*this);
    m_TextureSettings = settings;
    ApplySettings();
}

void Texture2D::Awaken(AwakeMode mode)
{
    const auto bits = static_cast<int32_t>(mode);
    if ((bits & ~4) == 0 && m_TexData == nullptr)
        return;
    if ((bits & 2) != 0 && m_TextureUploaded)
        return;
    UploadTexture(false);
}

void Texture2D::QueueForUpload()
{
    std::lock_guard<std::mutex> lock(g_UploadQueueMutex);
    if (m_QueuedForUpload)
        return;
    g_UploadQueue.push_back(this);
    m_QueuedForUpload = true;
}

void Texture2D::AwakeOnLoadingThread()
{
    QueueForUpload();
    ThreadSleep(kLoadingThreadYieldSeconds);
}

void Texture2D::RemoveFromUploadQueue()
{
    // A texture destroyed before the main thread integrated it must not be uploaded after.
    std::lock_guard<std::mutex> lock(g_UploadQueueMutex);
    if (!m_QueuedForUpload)
        return;
    g_UploadQueue.erase(std::remove(g_UploadQueue.begin(), g_UploadQueue.end(), this), g_UploadQueue.end());
    m_QueuedForUpload = false;
}

void Texture2D::IntegrateLoadedTextures()
{
    std::unique_lock<std::mutex> lock(g_UploadQueueMutex);
    std::vector<Texture2D*> loaded;
    loaded.swap(g_UploadQueue);
    size_t totalBytes = 0;
    for (Texture2D* texture : loaded)
    {
        texture->m_QueuedForUpload = false;
        totalBytes += static_cast<size_t>(std::max(texture->m_CompleteImageSize, 0));
    }
    const bool holdLock = totalBytes > kUnlockedIntegrationBytes;
    g_LastIntegrationHeldLock = holdLock;
    if (!holdLock)
        lock.unlock();
    g_IntegrationHoldsLock = holdLock;
    for (Texture2D* texture : loaded)
        if (texture->m_TexData != nullptr)
            texture->UploadTexture(false);
    g_IntegrationHoldsLock = false;
}

size_t Texture2D::GetQueuedUploadCount()
{
    std::lock_guard<std::mutex> lock(g_UploadQueueMutex);
    return g_UploadQueue.size();
}

bool Texture2D::LastIntegrationHeldLock()
{
    return g_LastIntegrationHeldLock;
}

bool Texture2D::IsUploadQueueLockedForIntegration()
{
    return g_IntegrationHoldsLock;
}
