#include "Kits/Host/HostPNGWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace
{
// libpng reports fatal errors by long jump; the message is kept for the caller.
void OnPNGError(png_structp png, png_const_charp message)
{
    std::string* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error != nullptr)
        *error = message ? message : "libpng error";
    png_longjmp(png, 1);
}

void OnPNGWarning(png_structp, png_const_charp) {}

// The rows live outside the function that calls setjmp, so no local is clobbered by the jump.
bool WriteRows(png_structp png, png_infop info, FILE* file, int width, int height, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}
} // namespace

bool HostWritePNG(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error)
{
    if (width <= 0 || height <= 0 || rgba == nullptr)
    {
        error = "empty image";
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        error = "cannot open " + path + " for writing";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPNGError, OnPNGWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info != nullptr)
    {
        std::basic_string<png_bytep> rows(static_cast<size_t>(height), nullptr);
        for (int y = 0; y < height; ++y)
            rows[static_cast<size_t>(y)] = const_cast<png_bytep>(rgba + static_cast<size_t>(y) * width * 4);
        written = WriteRows(png, info, file, width, height, rows.data());
    }
    else
        error = "libpng could not start";
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (std::fclose(file) != 0 && written)
    {
        error = "cannot finish " + path;
        written = false;
    }
    return written;
}
