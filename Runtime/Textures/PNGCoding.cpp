#include "Runtime/Textures/PNGCoding.h"

#include "Runtime/Foundation/Files/FileUtilities.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Textures/DecodedImageTarget.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/ImageView.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <limits>

namespace
{
constexpr size_t kPNGSignatureBytes = 8;
constexpr double kScreenGamma = 2.0;
constexpr size_t kInitialOutputBytes = 4096;
constexpr int kFastestCompression = 1;

// libpng reports a fault by long jump to the recovery point; its warnings are dropped.
void OnPNGFault(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnPNGWarning(png_structp, png_const_charp) {}

struct PNGMemorySource
{
    const uint8_t* data;
    size_t size;
    size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep destination, png_size_t requested)
{
    auto* source = static_cast<PNGMemorySource*>(png_get_io_ptr(png));
    const size_t available = source->size - source->offset;
    const size_t count = std::min(static_cast<size_t>(requested), available);
    std::memcpy(destination, source->data + source->offset, count);
    source->offset += count;
    // Asking for more than is left is a truncated file; libpng's own check of short reads
    // would otherwise see rows of stale bytes.
    if (count < requested)
        png_error(png, "Read past the end of the data");
}

// Everything that may jump lives in this frame; the caller's locals survive the jump intact.
struct PNGReadJob
{
    png_structp png;
    png_infop info;
    Texture2D* texture;
    bool compress;
    DecodedImageScratch* scratch;
    png_bytep* rows;
};

bool ReadPNG(PNGReadJob& job)
{
    if (setjmp(png_jmpbuf(job.png)))
        return false;
    png_structp png = job.png;
    png_infop info = job.info;
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);

    if (bitDepth == 16)
        png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // ARGB32 for the texture; the compressing path wants RGBA32, so the filler goes last there.
    if (!job.compress)
        png_set_swap_alpha(png);
    png_set_filler(png, 0xFF, job.compress ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, kScreenGamma, fileGamma);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    if (width > static_cast<png_uint_32>(std::numeric_limits<int>::max()) ||
        height > static_cast<png_uint_32>(std::numeric_limits<int>::max()) ||
        png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4u)
        return false;
    const int format = job.compress ? kTexFormatDXT5 : kTexFormatARGB32;
    ImageView destination;
    if (!PrepareDecodedImageTarget(*job.texture, static_cast<int>(width), static_cast<int>(height), format,
                                   job.compress, *job.scratch, destination))
        return false;

    job.rows = static_cast<png_bytep*>(
        MemoryAllocate(sizeof(png_bytep) * height, 16, kMemTexture, 0, __FILE__, __LINE__));
    if (job.rows == nullptr)
        return false;
    for (png_uint_32 row = 0; row < height; ++row)
        job.rows[row] = destination.GetPixels() +
                        static_cast<size_t>(height - 1 - row) * static_cast<size_t>(destination.GetRowBytes());
    png_read_image(png, job.rows);
    png_read_end(png, nullptr);
    return true;
}

struct PNGWriteJob
{
    png_structp png;
    png_infop info;
    const ImageView* image;
    bool bgr;
    png_bytep* rows;
};

void WriteToOutput(png_structp png, png_bytep bytes, png_size_t count)
{
    auto* output = static_cast<DynamicArray<uint8_t>*>(png_get_io_ptr(png));
    if (!AppendEncodedBytes(*output, bytes, count))
        png_error(png, "Out of memory for the encoded image");
}

void FlushOutput(png_structp) {}

bool WritePNG(PNGWriteJob& job, DynamicArray<uint8_t>& output)
{
    if (setjmp(png_jmpbuf(job.png)))
        return false;
    const ImageView& image = *job.image;
    png_set_write_fn(job.png, &output, WriteToOutput, FlushOutput);
    png_set_compression_level(job.png, kFastestCompression);
    const bool rgb = image.GetFormat() == kTexFormatRGB24 || image.GetFormat() == kTexFormatBGR24;
    png_set_IHDR(job.png, job.info, static_cast<png_uint_32>(image.GetWidth()),
                 static_cast<png_uint_32>(image.GetHeight()), 8, rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(job.png, job.info);
    // Stored blue, green, red: libpng swaps them back so the file holds the true colours.
    if (job.bgr)
        png_set_bgr(job.png);
    const int height = image.GetHeight();
    for (int row = 0; row < height; ++row)
        job.rows[row] = image.GetPixels() + static_cast<size_t>(height - 1 - row) * image.GetRowBytes();
    png_write_image(job.png, job.rows);
    png_write_end(job.png, nullptr);
    return true;
}

int PNGSourceFormat(int format)
{
    if (format == kTexFormatBGR24)
        return kTexFormatBGR24;
    if (format == kTexFormatRGB24 || format == kTexFormatRGB565)
        return kTexFormatRGB24;
    return kTexFormatRGBA32;
}
} // namespace

bool AppendEncodedBytes(DynamicArray<uint8_t>& output, const uint8_t* bytes, size_t count)
{
    const size_t needed = output.size() + count;
    if (needed > output.capacity() && !output.Reserve(std::max(needed, output.capacity() * 2)))
        return false;
    return output.InsertRange(output.end(), bytes, bytes + count) != nullptr;
}

bool DecodePNGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool compress,
                          DecodedImageScratch& scratch)
{
    if (data == nullptr || size < kPNGSignatureBytes || png_sig_cmp(data, 0, kPNGSignatureBytes) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPNGFault, OnPNGWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PNGMemorySource source{data, size, 0};
    png_set_read_fn(png, &source, ReadFromMemory);
    PNGReadJob job{png, info, &texture, compress, &scratch, nullptr};
    const bool decoded = ReadPNG(job);
    if (job.rows != nullptr)
        MemoryFree(job.rows, kMemTexture);
    png_destroy_read_struct(&png, &info, nullptr);
    return decoded;
}

bool EncodePNG(const ImageView& image, DynamicArray<uint8_t>& output)
{
    if (!image.HasPixels())
        return false;
    const int format = PNGSourceFormat(image.GetFormat());
    const int width = image.GetWidth(), height = image.GetHeight();
    const size_t rowBytes = static_cast<size_t>(GetRowBytes(width, format));
    const size_t imageBytes = rowBytes * static_cast<size_t>(height);
    auto* converted =
        static_cast<uint8_t*>(MemoryAllocate(imageBytes + 4, 16, kMemTexture, 0, __FILE__, __LINE__));
    auto* rows = static_cast<png_bytep*>(
        MemoryAllocate(sizeof(png_bytep) * static_cast<size_t>(height), 16, kMemTexture, 0, __FILE__, __LINE__));
    if (converted == nullptr || rows == nullptr)
    {
        MemoryFree(converted, kMemTexture);
        MemoryFree(rows, kMemTexture);
        return false;
    }
    const ImageView convertedView(width, height, static_cast<int>(rowBytes), format, converted);
    BlitImage(convertedView, image, kBlitModeCopy);

    bool encoded = false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPNGFault, OnPNGWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info != nullptr && output.Reserve(output.size() + kInitialOutputBytes))
    {
        PNGWriteJob job{png, info, &convertedView, format == kTexFormatBGR24, rows};
        encoded = WritePNG(job, output);
    }
    png_destroy_write_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr);
    MemoryFree(rows, kMemTexture);
    MemoryFree(converted, kMemTexture);
    return encoded && !output.empty();
}

bool SavePNGFile(const ImageView& image, const std::string& path)
{
    DynamicArray<uint8_t> file(kMemDynamicArray);
    if (!EncodePNG(image, file) || file.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return false;
    return WriteBytesToFile(file.data(), static_cast<int32_t>(file.size()), path);
}
