// libFuzzer driver for the software decoders: the format, the image's size, the destination's
// extra columns and rows and the block bytes all come from outside. A decode reads no byte past
// the blocks (they live in a block of exactly their size), and writes only the image's pixels of
// the destination, or nothing when it refuses; a stray write stops the run.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Textures/Image/TextureDecompression.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
// format, width (2 bytes, little-endian), height (2 bytes), destination padding
constexpr size_t kDecompressionHeaderBytes = 6;
// Large enough for several blocks each way, small enough to keep runs fast.
constexpr int kLargestSide = 128;
constexpr uint8_t kUnwritten = 0xA5;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kDecompressionHeaderBytes)
        return 0;
    const int format = data[0] % 64;
    const int width = (data[1] | data[2] << 8) % (kLargestSide + 1);
    const int height = (data[3] | data[4] << 8) % (kLargestSide + 1);
    // The low bits pad the destination; the top bit asks for one column too few.
    const int padding = data[5] & 7;
    const int destinationWidth = (data[5] & 0x80) != 0 ? width - 1 : width + padding;
    const int destinationHeight = height + padding;
    const std::vector<uint8_t> blocks(data + kDecompressionHeaderBytes, data + size);
    const size_t pixels = destinationWidth > 0 && destinationHeight > 0
                              ? static_cast<size_t>(destinationWidth) * static_cast<size_t>(destinationHeight)
                              : 0;
    std::vector<uint8_t> destination(pixels * 4 + 4, kUnwritten);
    const bool decoded = DecompressTextureImage(format, width, height, blocks.data(), blocks.size(),
                                                destinationWidth, destinationHeight, destination.data(), data[5]);
    if (decoded && (width <= 0 || height <= 0 || destinationWidth < width || destinationHeight < height))
        __builtin_trap();
    for (size_t at = 0; at < destination.size(); ++at)
    {
        const size_t pixel = at / 4;
        const bool inImage = decoded && at < pixels * 4 && static_cast<int>(pixel % destinationWidth) < width &&
                             static_cast<int>(pixel / destinationWidth) < height;
        if (!inImage && destination[at] != kUnwritten)
            __builtin_trap();
    }
    return 0;
}
