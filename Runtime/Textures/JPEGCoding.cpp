#include "Runtime/Textures/JPEGCoding.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Textures/DecodedImageTarget.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/ImageView.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/PNGCoding.h"
#include "Runtime/Textures/Texture2D.h"

#include <csetjmp>
#include <cstdio>
#include <limits>

#include <jerror.h>
#include <jpeglib.h>

namespace
{
constexpr size_t kStagingBytes = 65535;
const JOCTET kFakeEndOfImage[2] = {0xFF, static_cast<JOCTET>(JPEG_EOI)};

// The standard error manager with a fault handler that jumps back instead of exiting.
struct JPEGErrorManager
{
    jpeg_error_mgr standard;
    jmp_buf recoveryPoint;
};

void OnJPEGFault(j_common_ptr info)
{
    longjmp(reinterpret_cast<JPEGErrorManager*>(info->err)->recoveryPoint, 1);
}

// Warnings (such as the premature end) reach the log; faults are answered by the caller.
void OnJPEGMessage(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    ReportLogMessage(text, 0, __FILE__, __LINE__, kLogModeWarning, 0);
}

void InstallErrorManager(JPEGErrorManager& errors)
{
    jpeg_std_error(&errors.standard);
    errors.standard.error_exit = OnJPEGFault;
    errors.standard.output_message = OnJPEGMessage;
}

// MemoryJPEGSource: the whole file is one buffer; asking for more means the file ended early.
void InitSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr info)
{
    WARNMS(info, JWRN_JPEG_EOF);
    info->src->next_input_byte = kFakeEndOfImage;
    info->src->bytes_in_buffer = sizeof(kFakeEndOfImage);
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = info->src;
    while (count > static_cast<long>(source->bytes_in_buffer))
    {
        count -= static_cast<long>(source->bytes_in_buffer);
        FillInputBuffer(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

void TerminateSource(j_decompress_ptr) {}

struct MemoryJPEGSource
{
    jpeg_source_mgr manager;

    MemoryJPEGSource(const uint8_t* data, size_t size)
    {
        manager.next_input_byte = data;
        manager.bytes_in_buffer = size;
        manager.init_source = InitSource;
        manager.fill_input_buffer = FillInputBuffer;
        manager.skip_input_data = SkipInputData;
        manager.resync_to_restart = jpeg_resync_to_restart;
        manager.term_source = TerminateSource;
    }
};

struct JPEGReadJob
{
    jpeg_decompress_struct info;
    JPEGErrorManager errors;
    Texture2D* texture;
    bool compress;
    DecodedImageScratch* scratch;
};

void StoreScanline(const JSAMPLE* scanline, int components, int width, int format, uint8_t* row)
{
    if (format == kTexFormatRGBA32)
    {
        for (int x = 0; x < width; ++x, row += 4)
        {
            const JSAMPLE* pixel = scanline + x * components;
            row[0] = pixel[0];
            row[1] = pixel[components == 3 ? 1 : 0];
            row[2] = pixel[components == 3 ? 2 : 0];
            row[3] = 255;
        }
        return;
    }
    for (int x = 0; x < width; ++x, row += 3)
    {
        const JSAMPLE* pixel = scanline + x * components;
        row[0] = pixel[0];
        row[1] = pixel[components == 3 ? 1 : 0];
        row[2] = pixel[components == 3 ? 2 : 0];
    }
}

bool ReadJPEG(JPEGReadJob& job, MemoryJPEGSource& source)
{
    if (setjmp(job.errors.recoveryPoint))
        return false;
    jpeg_decompress_struct& info = job.info;
    jpeg_create_decompress(&info);
    info.src = &source.manager;
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);

    const uint64_t rowSize = static_cast<uint64_t>(info.output_width) * static_cast<uint64_t>(info.output_components);
    if (rowSize > std::numeric_limits<uint32_t>::max() || info.output_height == 0)
        return false;
    const int components = info.output_components;
    if (components != 1 && components != 3)
        return false;
    if (info.output_width > static_cast<JDIMENSION>(std::numeric_limits<int>::max()) ||
        info.output_height > static_cast<JDIMENSION>(std::numeric_limits<int>::max()))
        return false;
    JSAMPARRAY scanline =
        (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, static_cast<JDIMENSION>(rowSize), 1);

    const int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
    ImageView destination;
    if (!PrepareDecodedImageTarget(*job.texture, width, height, job.compress ? kTexFormatDXT1 : kTexFormatRGB24,
                                   job.compress, *job.scratch, destination))
        return false;
    while (info.output_scanline < info.output_height)
    {
        const int line = static_cast<int>(info.output_scanline);
        uint8_t* row = destination.GetPixels() + static_cast<size_t>(height - 1 - line) * destination.GetRowBytes();
        // Colour scanlines already have the texture's layout: the library writes them in place.
        const bool inPlace = components == 3 && destination.GetFormat() == kTexFormatRGB24;
        JSAMPROW target = inPlace ? row : scanline[0];
        if (jpeg_read_scanlines(&info, &target, 1) != 1)
            return false;
        if (!inPlace)
            StoreScanline(scanline[0], components, width, destination.GetFormat(), row);
    }
    jpeg_finish_decompress(&info);
    return true;
}

// The destination: a staging buffer flushed whole into the output, in order.
struct JPEGDestination
{
    jpeg_destination_mgr manager;
    JOCTET* staging;
    DynamicArray<uint8_t>* output;
    int flushCount;
    size_t lastBytes;
};

void InitDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<JPEGDestination*>(info->dest);
    destination->manager.next_output_byte = destination->staging;
    destination->manager.free_in_buffer = kStagingBytes;
    destination->flushCount = 0;
    destination->lastBytes = 0;
}

boolean EmptyOutputBuffer(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<JPEGDestination*>(info->dest);
    if (!AppendEncodedBytes(*destination->output, destination->staging, kStagingBytes))
        ERREXIT(info, JERR_OUT_OF_MEMORY);
    destination->manager.next_output_byte = destination->staging;
    destination->manager.free_in_buffer = kStagingBytes;
    ++destination->flushCount;
    return TRUE;
}

void TerminateDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<JPEGDestination*>(info->dest);
    destination->lastBytes = kStagingBytes - destination->manager.free_in_buffer;
}

struct JPEGWriteJob
{
    jpeg_compress_struct info;
    JPEGErrorManager errors;
    JPEGDestination destination;
    const ImageView* image;
    int quality;
};

bool WriteJPEG(JPEGWriteJob& job)
{
    if (setjmp(job.errors.recoveryPoint))
        return false;
    jpeg_compress_struct& info = job.info;
    jpeg_create_compress(&info);
    job.destination.manager.init_destination = InitDestination;
    job.destination.manager.empty_output_buffer = EmptyOutputBuffer;
    job.destination.manager.term_destination = TerminateDestination;
    info.dest = &job.destination.manager;
    const ImageView& image = *job.image;
    info.image_width = static_cast<JDIMENSION>(image.GetWidth());
    info.image_height = static_cast<JDIMENSION>(image.GetHeight());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, job.quality, FALSE);
    jpeg_start_compress(&info, TRUE);
    const int height = image.GetHeight();
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = image.GetPixels() + static_cast<size_t>(height - 1 - static_cast<int>(info.next_scanline)) *
                                               image.GetRowBytes();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return AppendEncodedBytes(*job.destination.output, job.destination.staging, job.destination.lastBytes);
}
} // namespace

bool DecodeJPEGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool compress,
                           DecodedImageScratch& scratch)
{
    if (data == nullptr || size == 0)
        return false;
    MemoryJPEGSource source(data, size);
    auto* job = new JPEGReadJob{};
    job->texture = &texture;
    job->compress = compress;
    job->scratch = &scratch;
    job->info.err = &job->errors.standard;
    InstallErrorManager(job->errors);
    const bool decoded = ReadJPEG(*job, source);
    jpeg_destroy_decompress(&job->info);
    delete job;
    return decoded;
}

bool EncodeJPEG(const ImageView& image, DynamicArray<uint8_t>& output, int quality)
{
    if (!image.HasPixels())
        return false;
    const int width = image.GetWidth(), height = image.GetHeight();
    const int rowBytes = GetRowBytes(width, kTexFormatRGB24);
    const size_t imageBytes = static_cast<size_t>(rowBytes) * static_cast<size_t>(height);
    auto* converted = static_cast<uint8_t*>(MemoryAllocate(imageBytes + 4, 16, kMemTexture, 0, __FILE__, __LINE__));
    auto* staging = static_cast<JOCTET*>(MemoryAllocate(kStagingBytes, 16, kMemTexture, 0, __FILE__, __LINE__));
    bool encoded = false;
    if (converted != nullptr && staging != nullptr)
    {
        const ImageView convertedView(width, height, rowBytes, kTexFormatRGB24, converted);
        BlitImage(convertedView, image, kBlitModeCopy);
        auto* job = new JPEGWriteJob{};
        job->image = &convertedView;
        job->quality = quality;
        job->destination.staging = staging;
        job->destination.output = &output;
        job->info.err = &job->errors.standard;
        InstallErrorManager(job->errors);
        encoded = WriteJPEG(*job);
        jpeg_destroy_compress(&job->info);
        delete job;
    }
    MemoryFree(staging, kMemTexture);
    MemoryFree(converted, kMemTexture);
    return encoded;
}
