#include "Runtime/Textures/Image/DXTBlocks.h"

#include "Runtime/Textures/Image/TextureFormat.h"

#include <squish.h>

size_t GetDXTBlockBytes(int format)
{
    return format == kTexFormatDXT1 ? 8 : 16;
}

const uint8_t* GetDXTBlockAt(const uint8_t* pixels, int width, int format, int blockX, int blockY)
{
    const size_t blocksPerRow = width > 0 ? (static_cast<size_t>(width) + 3) / 4 : 1;
    const size_t index = static_cast<size_t>(blockX) + static_cast<size_t>(blockY) * blocksPerRow;
    return pixels + index * GetDXTBlockBytes(format);
}

void DecodeDXTBlock(int format, const uint8_t* block, ColorRGBA (&out)[16])
{
    const int flags = format == kTexFormatDXT1 ? squish::kDxt1 : format == kTexFormatDXT3 ? squish::kDxt3 : squish::kDxt5;
    static_assert(sizeof(out) == 64);
    squish::Decompress(reinterpret_cast<squish::u8*>(&out[0]), block, flags);
}

void CompressDXTImage(int format, const uint8_t* rgba, int width, int height, uint8_t* blocks)
{
    const int flags = format == kTexFormatDXT1 ? squish::kDxt1 : format == kTexFormatDXT3 ? squish::kDxt3 : squish::kDxt5;
    // Range fit: decoded images are compressed while a script waits, so speed beats the last
    // bit of quality here.
    squish::CompressImage(rgba, width, height, blocks, flags | squish::kColourRangeFit);
}
