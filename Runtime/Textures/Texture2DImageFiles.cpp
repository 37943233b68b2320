#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Textures/DecodedImageTarget.h"
#include "Runtime/Textures/Image/DXTBlocks.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/JPEGCoding.h"
#include "Runtime/Textures/PNGCoding.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kErrorImageSize = 8;
// The failed-load image, bottom row first: white with a red question mark.
constexpr const char* kErrorImageRows[kErrorImageSize] = {
    "WWWRRWWW", "WWWRRWWW", "WWWWWWWW", "WWWRRWWW", "WWWWRRWW", "WRRWWRRW", "WRRWWRRW", "WWRRRRWW",
};

void FillErrorImage(Texture2D& texture)
{
    if (!texture.InitTexture(kErrorImageSize, kErrorImageSize, kTexFormatRGB24, 0, 1, 0))
        return;
    ImageView view;
    if (!texture.GetImageView(0, 0, view))
        return;
    for (int y = 0; y < kErrorImageSize; ++y)
    {
        uint8_t* row = view.GetPixels() + static_cast<size_t>(y) * view.GetRowBytes();
        for (int x = 0; x < kErrorImageSize; ++x)
        {
            const bool red = kErrorImageRows[y][x] == 'R';
            row[x * 3 + 0] = 255;
            row[x * 3 + 1] = red ? 0 : 255;
            row[x * 3 + 2] = red ? 0 : 255;
        }
    }
}

// The decoded RGBA32 image (and its mips when the texture has them) into the texture's blocks.
void CompressScratchIntoTexture(Texture2D& texture, DecodedImageScratch& scratch)
{
    const int format = texture.GetTextureFormat();
    const int width = scratch.width, height = scratch.height;
    const int levels = texture.HasMipMap() ? CalculateMipMapCount3D(width, height, 1) : 1;
    if (levels > 1)
        GenerateMipMaps(scratch.pixels, width, height, 1, kTexFormatRGBA32);
    uint8_t* blocks = texture.GetRawImageData();
    for (int level = 0; level < levels; ++level)
    {
        const int levelWidth = std::max(1, width >> level), levelHeight = std::max(1, height >> level);
        CompressDXTImage(format, scratch.pixels + GetMipChainSize(width, height, kTexFormatRGBA32, level), levelWidth,
                         levelHeight, blocks + GetMipChainSize(width, height, format, level));
    }
}
} // namespace

bool Texture2D::LoadImage(const uint8_t* data, size_t size, int compressRequest, bool makeNoLongerReadable)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool compress =
        compressRequest != 0 && caps.supportsTextureFormat[kTexFormatDXT1] && caps.supportsTextureFormat[kTexFormatDXT5];
    DecodedImageScratch scratch;
    bool decoded = DecodeJPEGIntoTexture(*this, data, size, compress, scratch);
    if (!decoded)
    {
        scratch.Release();
        decoded = DecodePNGIntoTexture(*this, data, size, compress, scratch);
    }
    if (!decoded)
    {
        scratch.Release();
        FillErrorImage(*this);
    }
    const bool compressed = decoded && IsDXTFormat(m_TextureFormat) && scratch.pixels != nullptr;
    if (compressed && m_TexData != nullptr)
        CompressScratchIntoTexture(*this, scratch);
    scratch.Release();

    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        m_IsUnreloadable = true;
    }
    if (m_TexData == nullptr)
        return false;
    if (compressed)
        UpdateImageDataDontTouchMipmap();
    else
        UpdateImageData();
    return decoded;
}

bool Texture2D::EncodeImage(DynamicArray<uint8_t>& output, int mode, int quality) const
{
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ReportLogMessage("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8", 0, __FILE__,
                         __LINE__, kLogModeError, GetInstanceID());
        return false;
    }
    ImageView image;
    if (!GetImageView(0, 0, image))
    {
        ReportLogMessage("Unable to retrieve image reference", 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
        return false;
    }
    const bool encoded = mode == 0 ? EncodePNG(image, output) : EncodeJPEG(image, output, quality);
    if (!encoded)
    {
        const std::string message = std::string("Failed to encode to ") + (mode == 0 ? "PNG" : "JPG");
        ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
    }
    return encoded;
}
