#include "Runtime/Textures/DecodedImageTarget.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

#include <cstdint>

namespace
{
// The largest scratch the decoders ask for; beyond it a size has overflowed somewhere.
constexpr uint64_t kLargestScratchBytes = 4294967292ull;
} // namespace

void DecodedImageScratch::Release()
{
    if (pixels != nullptr)
        MemoryFree(pixels, kMemTexture);
    pixels = nullptr;
    bytes = 0;
    width = height = 0;
}

bool PrepareDecodedImageTarget(Texture2D& texture, int width, int height, int format, bool compress,
                               DecodedImageScratch& scratch, ImageView& outDestination)
{
    if (width <= 0 || height <= 0)
        return false;
    if (texture.GetDataWidth() != width || texture.GetDataHeight() != height || texture.GetTextureFormat() != format)
    {
        const int flags = texture.HasMipMap() ? Texture2D::kMipMapFlag : 0;
        if (!texture.InitTexture(width, height, format, flags, 1, 0))
            return false;
    }
    if (!compress)
        return texture.GetImageView(0, 0, outDestination);

    const uint64_t bytes = texture.HasMipMap() ? GetFullMipChainSize(width, height, kTexFormatRGBA32)
                                               : static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    if (bytes == 0 || bytes > kLargestScratchBytes)
        return false;
    scratch.Release();
    scratch.pixels = static_cast<uint8_t*>(
        MemoryAllocate(static_cast<size_t>(bytes) + 4, 32, kMemTexture, 0, __FILE__, __LINE__));
    if (scratch.pixels == nullptr)
        return false;
    scratch.bytes = static_cast<size_t>(bytes);
    scratch.width = width;
    scratch.height = height;
    outDestination = ImageView(width, height, width * 4, kTexFormatRGBA32, scratch.pixels);
    return outDestination.HasPixels();
}
