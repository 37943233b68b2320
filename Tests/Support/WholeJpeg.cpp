#include "Tests/Support/WholeJpeg.h"

#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <vector>

namespace
{
struct StrictJpegError
{
    jpeg_error_mgr manager;
    jmp_buf jump;
};
} // namespace

bool IsWholeJpeg(const std::string& bytes)
{
    jpeg_decompress_struct info{};
    StrictJpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = [](j_common_ptr common) { std::longjmp(reinterpret_cast<StrictJpegError*>(common->err)->jump, 1); };
    error.manager.output_message = [](j_common_ptr) {};
    if (setjmp(error.jump) != 0)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    std::vector<unsigned char> row(static_cast<size_t>(info.output_width) * info.output_components);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    const bool whole = error.manager.num_warnings == 0 && info.output_width > 0;
    jpeg_destroy_decompress(&info);
    return whole;
}
