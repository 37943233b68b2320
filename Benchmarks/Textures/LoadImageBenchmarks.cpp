// LoadImage of a 1024 × 1024 PNG and JPEG against libpng and libjpeg alone decoding the same
// bytes into a buffer of the same layout (target: within 10%). The files are written by the
// engine's own encoders; the texture already has the decoded size, so no benchmark allocates a
// new texture per run.
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

#include <benchmark/benchmark.h>

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace
{
constexpr int kImageSide = 1024;

// A photo-like image: smooth gradients with some grain, as a downloaded slide would be.
std::vector<uint8_t> EncodedImage(int mode)
{
    Texture2D texture(kMemBaseObject, ObjectCreationMode::Default);
    texture.InitTexture(kImageSide, kImageSide, kTexFormatRGB24, 0, 1, 0);
    uint8_t* pixels = texture.GetRawImageData();
    uint32_t grain = 1;
    for (int y = 0; y < kImageSide; ++y)
        for (int x = 0; x < kImageSide; ++x)
        {
            grain = grain * 1103515245u + 12345u;
            uint8_t* p = pixels + (static_cast<size_t>(y) * kImageSide + x) * 3;
            p[0] = static_cast<uint8_t>((x >> 2) + (grain >> 29));
            p[1] = static_cast<uint8_t>((y >> 2) + (grain >> 28 & 3));
            p[2] = static_cast<uint8_t>(((x + y) >> 3) ^ (grain >> 30));
        }
    DynamicArray<uint8_t> output;
    if (!texture.EncodeImage(output, mode, 90))
        return {};
    return std::vector<uint8_t>(output.begin(), output.end());
}

const std::vector<uint8_t>& PNGFile()
{
    static const std::vector<uint8_t> file = EncodedImage(0);
    return file;
}

const std::vector<uint8_t>& JPEGFile()
{
    static const std::vector<uint8_t> file = EncodedImage(1);
    return file;
}

void BM_LoadImage(benchmark::State& state, const std::vector<uint8_t>& (*file)())
{
    const std::vector<uint8_t>& bytes = file();
    Texture2D texture(kMemBaseObject, ObjectCreationMode::Default);
    texture.LoadImage(bytes.data(), bytes.size(), 0, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(texture.LoadImage(bytes.data(), bytes.size(), 0, false));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kImageSide * kImageSide);
}
BENCHMARK_CAPTURE(BM_LoadImage, png, PNGFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadImage, jpeg, JPEGFile)->Unit(benchmark::kMillisecond);

struct PNGBytes
{
    const uint8_t* data;
    size_t offset;
};

void ReadPNGBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<PNGBytes*>(png_get_io_ptr(png));
    std::copy(source->data + source->offset, source->data + source->offset + count, out);
    source->offset += count;
}

bool DecodePNGAlone(const std::vector<uint8_t>& bytes, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PNGBytes source{bytes.data(), 0};
    bool read = false;
    if (!setjmp(png_jmpbuf(png)))
    {
        png_set_read_fn(png, &source, ReadPNGBytes);
        png_read_info(png, info);
        png_set_swap_alpha(png);
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
        png_read_update_info(png, info);
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        read = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return read;
}

void BM_LibpngAlone(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = PNGFile();
    std::vector<uint8_t> pixels(static_cast<size_t>(kImageSide) * kImageSide * 4);
    std::vector<png_bytep> rows(kImageSide);
    for (int y = 0; y < kImageSide; ++y)
        rows[y] = pixels.data() + static_cast<size_t>(kImageSide - 1 - y) * kImageSide * 4;
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodePNGAlone(bytes, rows));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kImageSide * kImageSide);
}
BENCHMARK(BM_LibpngAlone)->Unit(benchmark::kMillisecond);

void BM_LibjpegAlone(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = JPEGFile();
    std::vector<uint8_t> pixels(static_cast<size_t>(kImageSide) * kImageSide * 3);
    for (auto _ : state)
    {
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes.data(), bytes.size());
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = pixels.data() + static_cast<size_t>(kImageSide - 1 - info.output_scanline) * kImageSide * 3;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kImageSide * kImageSide);
}
BENCHMARK(BM_LibjpegAlone)->Unit(benchmark::kMillisecond);
} // namespace
