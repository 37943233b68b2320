#pragma once
// PNG and JPEG files made in code with the libraries themselves, in the shapes the engine's own
// encoders never write (palettes, 16-bit and grey samples, interlacing, gamma, grey and CMYK JPEGs).
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

struct PNGFixture
{
    int width = 0, height = 0;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    double gamma = 0.0; // 0: no gAMA chunk
    std::vector<png_color> palette;
    std::vector<uint8_t> transparency; // tRNS alphas of the first palette entries
    // File rows, top row first, packed as the colour type and bit depth say.
    std::vector<std::vector<uint8_t>> rows;
};

inline void AppendPNGBytes(png_structp png, png_bytep bytes, png_size_t count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + count);
}

inline bool WritePNGFixtureRows(png_structp png, png_infop info, const PNGFixture& fixture, std::vector<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, fixture.width, fixture.height, fixture.bitDepth, fixture.colorType,
                 fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!fixture.palette.empty())
        png_set_PLTE(png, info, fixture.palette.data(), static_cast<int>(fixture.palette.size()));
    if (!fixture.transparency.empty())
        png_set_tRNS(png, info, fixture.transparency.data(), static_cast<int>(fixture.transparency.size()), nullptr);
    if (fixture.gamma > 0.0)
        png_set_gAMA(png, info, fixture.gamma);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

inline std::vector<uint8_t> MakePNGFile(const PNGFixture& fixture)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendPNGBytes, nullptr);
    std::vector<png_bytep> rows;
    for (const auto& row : fixture.rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    if (!WritePNGFixtureRows(png, info, fixture, rows))
        out.clear();
    png_destroy_write_struct(&png, &info);
    return out;
}

// A JPEG of the given components (1 grey, 3 RGB, 4 CMYK) from top-row-first samples, through the
// library's own memory destination.
inline std::vector<uint8_t> MakeJPEGFile(int width, int height, int components, const std::vector<uint8_t>& samples,
                                         int quality = 95)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + info.next_scanline * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}
