#include "Runtime/Textures/Image/ImageOperations.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Memory/MemoryLabel.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <algorithm>
#include <cstring>

PixelSurface GetPixelSurface(const ImageView& view)
{
    PixelSurface surface;
    surface.Init(view.GetWidth(), view.GetHeight(), view.GetRowBytes(), GetPixelFormatForTextureFormat(view.GetFormat()),
                 view.GetPixels());
    return surface;
}

void BlitImage(const ImageView& destination, const ImageView& source, int mode)
{
    if (!destination.HasPixels() || !source.HasPixels())
        return;
    BlitSurface(GetPixelSurface(destination), GetPixelSurface(source), mode);
}

void FlipImageY(const ImageView& view)
{
    if (view.HasPixels())
        FlipSurfaceY(GetPixelSurface(view));
}

void BlitImageAt(const ImageView& destination, int x, int y, const ImageView& source)
{
    if (destination.HasPixels() && source.HasPixels())
        BlitSurfaceAt(GetPixelSurface(destination), x, y, GetPixelSurface(source));
}

void ClearImage(const ImageView& view, const ColorRGBA& colour, int channels)
{
    if (!view.HasPixels())
        return;
    const uint32_t packed = static_cast<uint32_t>(colour.a) << 24 | static_cast<uint32_t>(colour.r) << 16 |
                            static_cast<uint32_t>(colour.g) << 8 | colour.b;
    ClearSurface(GetPixelSurface(view), packed, channels);
}

void GenerateMipMaps(uint8_t* pixels, int width, int height, int depth, int format)
{
    if (pixels == nullptr || !IsImageFormat(format) || width < 1 || height < 1 || depth < 1)
        return;
    const size_t bytesPerPixel = static_cast<size_t>(GetBytesPerPixel(format));
    const int steps = CalculateMipMapCount3D(width, height, depth) - 1;
    uint8_t* slicePair = nullptr; // one slice of the next level, for averaging two slices
    uint8_t* current = pixels;
    for (int step = 0; step < steps; ++step)
    {
        const size_t sliceBytes = bytesPerPixel * static_cast<size_t>(height) * static_cast<size_t>(width);
        uint8_t* next = current + sliceBytes * static_cast<size_t>(depth);
        const int nextWidth = std::max(width / 2, 1);
        const int nextHeight = std::max(height / 2, 1);
        const int nextDepth = std::max(depth / 2, 1);
        const int rowBytes = GetRowBytes(width, format);
        const int nextRowBytes = GetRowBytes(nextWidth, format);
        if (depth < 2)
        {
            BlitImage(ImageView(nextWidth, nextHeight, nextRowBytes, format, next), ImageView(width, height, rowBytes, format, current),
                      kBlitModeBilinear);
        }
        else
        {
            const size_t nextSliceBytes = static_cast<size_t>(nextRowBytes) * static_cast<size_t>(nextHeight);
            if (slicePair == nullptr)
                slicePair = static_cast<uint8_t*>(MemoryAllocate(nextSliceBytes + bytesPerPixel, 16, kMemTempAlloc, kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__));
            if (slicePair == nullptr)
                return;
            for (int j = 0; j < nextDepth; ++j)
            {
                uint8_t* target = next + nextSliceBytes * static_cast<size_t>(j);
                const ImageView targetView(nextWidth, nextHeight, nextRowBytes, format, target);
                BlitImage(targetView, ImageView(width, height, rowBytes, format, current + sliceBytes * static_cast<size_t>(2 * j)),
                          kBlitModeBilinear);
                BlitImage(ImageView(nextWidth, nextHeight, nextRowBytes, format, slicePair),
                          ImageView(width, height, rowBytes, format, current + sliceBytes * static_cast<size_t>(2 * j + 1)),
                          kBlitModeBilinear);
                for (size_t i = 0; i < nextSliceBytes; ++i)
                    target[i] = static_cast<uint8_t>((slicePair[i] + target[i]) >> 1);
            }
        }
        current = next;
        width = nextWidth;
        height = nextHeight;
        depth = nextDepth;
    }
    if (slicePair != nullptr)
        MemoryFree(slicePair, kMemTempAlloc);
}

void PadImageEdges(const ImageView& view, int usedWidth, int usedHeight)
{
    if (!view.HasPixels() || usedWidth < 1 || usedHeight < 1)
        return;
    const int width = view.GetWidth();
    const int height = view.GetHeight();
    usedWidth = std::min(usedWidth, width);
    usedHeight = std::min(usedHeight, height);
    const size_t pixelBytes = static_cast<size_t>(GetBytesPerPixel(view.GetFormat()));
    auto row = [&](int y) { return view.GetPixels() + static_cast<ptrdiff_t>(view.GetRowBytes()) * y; };
    auto fillRight = [&](uint8_t* line, const uint8_t* pixel) {
        for (int x = usedWidth; x < width; ++x)
            std::memcpy(line + pixelBytes * static_cast<size_t>(x), pixel, pixelBytes);
    };
    for (int y = 0; y < usedHeight; ++y)
        fillRight(row(y), row(y) + pixelBytes * static_cast<size_t>(usedWidth - 1));
    const uint8_t* lastUsed = row(usedHeight - 1);
    for (int y = usedHeight; y < height; ++y)
    {
        std::memcpy(row(y), lastUsed, pixelBytes * static_cast<size_t>(usedWidth));
        fillRight(row(y), lastUsed + pixelBytes * static_cast<size_t>(usedWidth - 1));
    }
}

namespace
{
size_t BlockCount(int pixels, int blockSide)
{
    return pixels > 0 ? (static_cast<size_t>(pixels) + blockSide - 1) / blockSide : 0;
}

size_t BlockCount(int pixels)
{
    return BlockCount(pixels, 4);
}
} // namespace

void CopyCompressedBlocks(int format, const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                          int destinationWidth, int destinationHeight, bool clearRest)
{
    // Rows of blocks of the format's own size: copying a 10 x 10 format as 4 x 4 blocks writes
    // past the destination's level. Formats not stored in rows are not copied.
    const CompressedBlockLayout block = GetCompressedBlockLayout(format);
    if (source == nullptr || destination == nullptr || block.bytes == 0)
        return;
    const size_t blockBytes = static_cast<size_t>(block.bytes);
    const size_t sourceRowBytes = BlockCount(sourceWidth, block.width) * blockBytes;
    const size_t destinationRowBytes = BlockCount(destinationWidth, block.width) * blockBytes;
    const size_t copied = std::min(sourceRowBytes, destinationRowBytes);
    const size_t sourceRows = std::min(BlockCount(sourceHeight, block.height), BlockCount(destinationHeight, block.height));
    for (size_t y = 0; y < sourceRows; ++y)
    {
        uint8_t* target = destination + y * destinationRowBytes;
        std::memcpy(target, source + y * sourceRowBytes, copied);
        if (clearRest)
            std::memset(target + copied, 0, destinationRowBytes - copied);
    }
    const size_t destinationRows = BlockCount(destinationHeight, block.height);
    if (clearRest && destinationRows > sourceRows)
        std::memset(destination + sourceRows * destinationRowBytes, 0, (destinationRows - sourceRows) * destinationRowBytes);
}

void ExpandDXT1BlocksToDXT5(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                            int destinationWidth)
{
    if (source == nullptr || destination == nullptr)
        return;
    const size_t columns = BlockCount(sourceWidth);
    const size_t rows = BlockCount(sourceHeight);
    const size_t destinationRowBytes = BlockCount(destinationWidth) * 16;
    for (size_t y = 0; y < rows; ++y)
    {
        uint8_t* target = destination + y * destinationRowBytes;
        for (size_t x = 0; x < columns; ++x, source += 8, target += 16)
        {
            std::memset(target, 0xFF, 8); // an alpha block that decodes to opaque
            std::memcpy(target + 8, source, 8);
        }
    }
}
