#include "Runtime/Textures/Texture2D.h"

#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Math/MathUtility.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/ImagePixelAccess.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/TexturePixelRows.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <string>

namespace
{
int Log2OfPowerOfTwo(int value)
{
    int log = 0;
    while ((1 << log) < value && log < 30)
        ++log;
    return log;
}

int RoundUpTo(int value, int multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

// Bytes of one image's chain from a level's offset on: what the decoder of that level may read.
size_t BytesAfter(int32_t completeImageSize, size_t offset)
{
    const size_t size = completeImageSize > 0 ? static_cast<size_t>(completeImageSize) : 0;
    return offset < size ? size - offset : 0;
}

bool IsReadPixelsFormat(int format, GfxDeviceRenderer renderer)
{
    if (format == kTexFormatARGB32 || format == kTexFormatRGB24)
        return true;
    return format == kTexFormatAlpha8 &&
           (renderer == GfxDeviceRenderer::OpenGLES20 || renderer == GfxDeviceRenderer::OpenGLES30 ||
            renderer == GfxDeviceRenderer::Metal);
}
} // namespace

bool Texture2D::CheckReadable() const
{
    if (m_TexData != nullptr)
        return true;
    const std::string name = GetName();
    const std::string message =
        m_IsReadable ? FormatString("Texture '%s' has no data", name.c_str())
                     : FormatString("Texture '%s' is not readable, the texture memory can not be accessed from "
                                    "scripts. You can make the texture readable in the Texture Import Settings.",
                                    name.c_str());
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
    return false;
}

bool Texture2D::GetImageView(int imageIndex, int mipLevel, ImageView& out) const
{
    if (m_TexData == nullptr || IsCompressedTextureFormat(m_TextureFormat) || !IsImageFormat(m_TextureFormat) ||
        imageIndex < 0 || imageIndex >= m_ImageCount || mipLevel < 0 || mipLevel >= GetImageMipCount())
        return false;
    const int width = std::max(1, m_Width >> mipLevel), height = std::max(1, m_Height >> mipLevel);
    uint8_t* pixels = m_TexData + static_cast<size_t>(imageIndex) * m_CompleteImageSize +
                      GetMipChainSize(m_Width, m_Height, m_TextureFormat, mipLevel);
    out = ImageView(width, height, GetRowBytes(width, m_TextureFormat), m_TextureFormat, pixels);
    return out.HasPixels();
}

void Texture2D::SetPixel(int imageIndex, int x, int y, const ColorRGBAf& colour)
{
    if (!CheckReadable())
        return;
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ReportLogMessage(FormatString("SetPixel called on an undefined image (valid values are 0 - %d",
                                      m_ImageCount - 1)
                             .c_str(),
                         0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
        return;
    }
    ImageView view;
    if (GetImageView(imageIndex, 0, view))
        SetImagePixel(view, x, y, m_TextureSettings.m_WrapMode, colour);
    else if (IsCompressedTextureFormat(m_TextureFormat))
        ReportLogMessage("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8", 0, __FILE__,
                         __LINE__, kLogModeError, GetInstanceID());
    else
        ReportLogMessage("Unable to retrieve image reference", 0, __FILE__, __LINE__, kLogModeError,
                         GetInstanceID());
}

ColorRGBAf Texture2D::GetPixelBilinearGeneral(int imageIndex, float u, float v) const
{
    ColorRGBAf sample;
#if defined(__SSE2__)
    // The other 8-bit formats inside the image, ahead of the checks they pass.
    if (m_TexData != nullptr && imageIndex >= 0 && imageIndex < m_ImageCount &&
        TrySampleBilinearInsideVector(m_TexData + static_cast<size_t>(imageIndex) * m_CompleteImageSize, m_Width,
                                      m_Height, m_TextureFormat, u, v, sample))
        return sample;
#endif
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    if (!CheckReadable())
        return white;
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ReportLogMessage(FormatString("GetPixelBilinear called on an undefined image (valid values are 0 - %d",
                                      m_ImageCount - 1)
                             .c_str(),
                         0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
        return white;
    }
    if (!IsImageFormat(m_TextureFormat) && !IsDXTFormat(m_TextureFormat))
        return white;
#if !defined(__SSE2__)
    if (TrySampleBilinearInside(m_TexData + static_cast<size_t>(imageIndex) * m_CompleteImageSize, m_Width, m_Height,
                                m_TextureFormat, u, v, sample))
        return sample;
#endif
    return GetImagePixelBilinear(m_TexData + static_cast<size_t>(imageIndex) * m_CompleteImageSize, m_Width,
                                 m_Height, m_TextureFormat, m_TextureSettings.m_WrapMode, u, v);
}

int Texture2D::SelectMipForSize(int width, int height, int destinationWidth, int destinationHeight)
{
    const auto log2np2 = [](int size) { return Log2OfPowerOfTwo(std::max(size, 1)); };
    return std::max({0, log2np2(width) - log2np2(destinationWidth), log2np2(height) - log2np2(destinationHeight)});
}

bool Texture2D::ExtractImageInternal(ImageView& destination, bool scale, int imageIndex) const
{
    if (m_TexData == nullptr)
    {
        ReportLogMessage("Texture is not accessible.", 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
        return false;
    }
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
        return false;
    int level = 0;
    if (m_MipMap)
        level = std::min(SelectMipForSize(m_Width, m_Height, destination.GetWidth(), destination.GetHeight()),
                         GetImageMipCount() - 1);
    const int width = std::max(1, m_Width >> level), height = std::max(1, m_Height >> level);
    const size_t levelOffset = GetMipChainSize(m_Width, m_Height, m_TextureFormat, level);
    const uint8_t* levelData = m_TexData + static_cast<size_t>(imageIndex) * m_CompleteImageSize + levelOffset;

    std::unique_ptr<uint8_t[]> decoded;
    ImageView source;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        const int decodedWidth = RoundUpTo(width, 4), decodedHeight = RoundUpTo(height, 4);
        decoded.reset(new uint8_t[static_cast<size_t>(decodedWidth) * decodedHeight * 4]);
        if (!DecompressTextureImage(m_TextureFormat, width, height, levelData, BytesAfter(m_CompleteImageSize, levelOffset),
                                    decodedWidth, decodedHeight, decoded.get()))
            return false;
        source = ImageView(width, height, decodedWidth * 4, kTexFormatRGBA32, decoded.get());
    }
    else
        source = ImageView(width, height, GetRowBytes(width, m_TextureFormat), m_TextureFormat,
                           const_cast<uint8_t*>(levelData));
    if (scale)
        BlitImage(destination, source, kBlitModeBilinear);
    else
    {
        BlitImage(destination, source, kBlitModeCopy);
        PadImageEdges(destination, std::min(width, destination.GetWidth()), std::min(height, destination.GetHeight()));
    }
    return true;
}

bool Texture2D::GetPixels32Level(int mipLevel, ColorRGBA* destination) const
{
    ImageView level;
    if (GetImageView(0, mipLevel, level))
    {
        if (m_TextureFormat == kTexFormatRGB24)
        {
            ConvertRGB24ToRGBA32(level.GetPixels(), reinterpret_cast<uint8_t*>(destination),
                                 static_cast<size_t>(level.GetWidth()) * level.GetHeight());
            return true;
        }
        BlitImage(ImageView(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTexFormatRGBA32, destination),
                  level, kBlitModeCopy);
        return true;
    }
    if (m_TexData == nullptr || !IsCompressedTextureFormat(m_TextureFormat) || mipLevel < 0 ||
        mipLevel >= GetImageMipCount())
        return false;
    const int unit = GetMinimumDecodeBlock(m_TextureFormat);
    const int width = std::max(m_Width >> mipLevel, unit), height = std::max(m_Height >> mipLevel, unit);
    const size_t levelOffset = GetMipChainSize(m_Width, m_Height, m_TextureFormat, mipLevel);
    const uint8_t* levelData = m_TexData + levelOffset;
    const size_t levelBytes = BytesAfter(m_CompleteImageSize, levelOffset);
    auto* out = reinterpret_cast<uint8_t*>(destination);
    if (width % unit == 0 && height % unit == 0)
        return DecompressTextureImage(m_TextureFormat, width, height, levelData, levelBytes, width, height, out);
    const int paddedWidth = RoundUpTo(width, unit), paddedHeight = RoundUpTo(height, unit);
    std::unique_ptr<uint8_t[]> scratch(new uint8_t[static_cast<size_t>(paddedWidth) * paddedHeight * 4]);
    if (!DecompressTextureImage(m_TextureFormat, width, height, levelData, levelBytes, paddedWidth, paddedHeight,
                                scratch.get()))
        return false;
    BlitImage(ImageView(width, height, width * 4, kTexFormatRGBA32, out),
              ImageView(width, height, paddedWidth * 4, kTexFormatRGBA32, scratch.get()), kBlitModeCopy);
    return true;
}

void Texture2D::ReadPixels(int imageIndex, float x, float y, float width, float height, int destinationX,
                           int destinationY, bool flip, bool recalculateMipMaps)
{
    const auto report = [this](const std::string& message) {
        ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
    };
    if (destinationX < 0 || destinationY < 0 || destinationX >= m_Width || destinationY >= m_Height)
    {
        report("Trying to read pixels out of bounds");
        return;
    }
    if (width < 0 || height < 0)
    {
        report("Negative read pixels rectangle width|height");
        return;
    }
    GfxDevice* device = GetCurrentGfxDevice();
    const bool renderTextureActive = device != nullptr && device->GetActiveRenderTexture() != nullptr;
    if (device == nullptr || (!device->IsInsideFrame() && !renderTextureActive))
        report("ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame.");
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        report(FormatString("ReadPixels called on undefined image %d (valid values are 0 - %d", imageIndex,
                            m_ImageCount - 1));
        return;
    }
    if (!IsReadPixelsFormat(m_TextureFormat, device != nullptr ? device->GetRenderer() : GfxDeviceRenderer::Unsupported))
    {
        report("Unsupported image format - the texture needs to be ARGB32 or RGB24");
        return;
    }
    ImageView image;
    if (!GetImageView(imageIndex, 0, image))
    {
        report("Unable to retrieve image reference");
        return;
    }
    if (!renderTextureActive)
    {
        const RectInt& viewport = GetCameraRegistry().GetCurrentPixelViewport();
        x += static_cast<float>(viewport.x);
        y += static_cast<float>(viewport.y);
    }
    // Script values: a NaN or a huge coordinate must not reach an undefined cast.
    int left = TruncateToIntClamped(x), bottom = TruncateToIntClamped(y);
    int readWidth = TruncateToIntClamped(width), readHeight = TruncateToIntClamped(height);
    if (left < 0)
    {
        readWidth += left;
        left = 0;
    }
    if (bottom < 0)
    {
        readHeight += bottom;
        bottom = 0;
    }
    readWidth = std::min(readWidth, m_Width - destinationX);
    readHeight = std::min(readHeight, m_Height - destinationY);
    if (readWidth <= 0 || readHeight <= 0 || device == nullptr)
        return;
    device->ReadbackImage(image, left, bottom, readWidth, readHeight, destinationX, destinationY);
    if (flip)
        FlipImageY(image.GetSubImage(destinationX, destinationY, readWidth, readHeight));
    if (recalculateMipMaps && m_MipMap)
        RebuildMipMap();
}

bool Texture2D::Resize(int width, int height, int format, bool mipMap)
{
    if (!m_IsReadable)
    {
        ReportLogMessage("Texture is not readable.", 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
        return false;
    }
    if (IsCompressedTextureFormat(format))
    {
        ReportLogMessage("Can't resize to a compressed texture format", 0, __FILE__, __LINE__, kLogModeError,
                         GetInstanceID());
        return false;
    }
    return InitTexture(width, height, format, mipMap ? kMipMapFlag : 0, 1, 0);
}

void Texture2D::Apply(bool updateMipMaps, bool makeNoLongerReadable)
{
    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        m_IsUnreloadable = true;
    }
    if (!IsCompressedTextureFormat(m_TextureFormat) && updateMipMaps)
        UpdateImageData();
    else
        UpdateImageDataDontTouchMipmap();
}
