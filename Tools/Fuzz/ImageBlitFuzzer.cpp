// libFuzzer driver for images whose format, size and row bytes come from outside: a header
// names them, the rest of the input is the pixel bytes. A view over those bytes keeps its
// pixels only when every row fits, and then no operation reads or writes outside them: blits
// in every mode to another image, placement, clears, flips, mip maps and pixel reads (DXT
// blocks included, given the bytes their size rule asks for).

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/ImagePixelAccess.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// format, width, height, row padding (signed), destination format, width, height, mode,
// operation, x, y
constexpr size_t kHeaderBytes = 11;

struct Header
{
    int sourceFormat, sourceWidth, sourceHeight, rowPadding;
    int destinationFormat, destinationWidth, destinationHeight, mode, operation, x, y;
};

Header ReadHeader(const uint8_t* data)
{
    Header header;
    header.sourceFormat = data[0] % 64;
    header.sourceWidth = data[1] % 48;
    header.sourceHeight = data[2] % 48;
    header.rowPadding = static_cast<int8_t>(data[3]);
    header.destinationFormat = data[4] % 64;
    header.destinationWidth = data[5] % 48;
    header.destinationHeight = data[6] % 48;
    header.mode = data[7] % 4;
    header.operation = data[8];
    header.x = static_cast<int8_t>(data[9]);
    header.y = static_cast<int8_t>(data[10]);
    return header;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kHeaderBytes)
        return 0;
    const Header h = ReadHeader(data);
    // The pixel bytes live in a block of exactly their size, so a read past them is seen.
    std::vector<uint8_t> pixels(data + kHeaderBytes, data + size);
    const int rowBytes = GetRowBytes(h.sourceWidth, h.sourceFormat) + h.rowPadding;
    ImageView source;
    source.InitOverBytes(h.sourceWidth, h.sourceHeight, rowBytes, h.sourceFormat, pixels.data(), pixels.size());

    ImageBuffer destination(h.destinationWidth, h.destinationHeight, h.destinationFormat);
    BlitImage(destination.GetView(), source, h.mode);
    BlitImageAt(destination.GetView(), h.x, h.y, source);
    BlitImage(destination.GetView(), source.GetSubImage(h.x, h.y, h.destinationWidth, h.destinationHeight), h.mode);
    ClearImage(source, ColorRGBA(data[0], data[1], data[2], data[3]), h.operation % 4);
    FlipImageY(source);
    if (source.HasPixels())
        PadImageEdges(source, h.x, h.y);

    // Reads by (pixels, width, height, format) need the bytes the size rule gives.
    const int width = h.sourceWidth, height = h.sourceHeight, format = h.sourceFormat;
    if (pixels.size() >= GetTextureImageSize(width, height, format) && width > 0 && height > 0)
    {
        GetImagePixel32(pixels.data(), width, height, format, h.operation & 1, h.x, h.y);
        GetImagePixelBilinear(pixels.data(), width, height, format, h.operation & 2, h.x / 16.0f, h.y / 16.0f);
        std::vector<ColorRGBAf> rectangle(static_cast<size_t>(h.destinationWidth) * static_cast<size_t>(h.destinationHeight));
        GetImagePixels(pixels.data(), width, height, format, h.x, h.y, h.destinationWidth, h.destinationHeight,
                       rectangle.data());
        if (IsImageFormat(format) && rowBytes == GetRowBytes(width, format))
        {
            SetImagePixel(source, h.x, h.y, h.operation & 1, ColorRGBAf(0.1f, 0.5f, 0.9f, 1.0f));
            const int depth = 1 + h.operation % 3;
            std::vector<uint8_t> chain(GetMipChainSize(width, height, format, CalculateMipMapCount3D(width, height, depth)) * depth);
            std::memcpy(chain.data(), pixels.data(), std::min(chain.size(), pixels.size()));
            GenerateMipMaps(chain.data(), width, height, depth, format);
        }
    }
    return 0;
}
