#include "Tests/ServiceStandIn/StandInImages.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>

namespace StandInTests
{
namespace
{
struct ErrorExit
{
    jpeg_error_mgr standard;
    jmp_buf recovery;
};

void JumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorExit*>(info->err)->recovery, 1);
}

DecodedImage Decode(const unsigned char* data, size_t size)
{
    DecodedImage image;
    jpeg_decompress_struct info{};
    ErrorExit errors{};
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = JumpBack;
    if (setjmp(errors.recovery))
    {
        jpeg_destroy_decompress(&info);
        return DecodedImage{};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.rgb.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = image.rgb.data() + static_cast<size_t>(info.output_scanline) * static_cast<size_t>(image.width) * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}
} // namespace

DecodedImage DecodeJPEG(const std::string& bytes)
{
    return Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

DecodedImage DecodeJPEG(const std::vector<uint8_t>& bytes)
{
    return Decode(bytes.data(), bytes.size());
}

double StainSaturation(const DecodedImage& image, double hue, double width)
{
    // Above the stroma's faint pink, which lies near the red stains' hues.
    constexpr double kStromaSaturation = 0.12;
    // The darker part of what is stained, as the strength question asks.
    constexpr double kShare = 0.9;
    constexpr size_t kFewestPixels = 100;
    std::vector<double> saturations;
    for (size_t i = 0; i + 2 < image.rgb.size(); i += 3)
    {
        const double r = image.rgb[i];
        const double g = image.rgb[i + 1];
        const double b = image.rgb[i + 2];
        const double high = std::max({r, g, b});
        const double low = std::min({r, g, b});
        if (high <= 0.0 || high == low)
            continue;
        const double saturation = (high - low) / high;
        double pixelHue = high == r ? 60.0 * (g - b) / (high - low) : high == g ? 120.0 + 60.0 * (b - r) / (high - low)
                                                                                 : 240.0 + 60.0 * (r - g) / (high - low);
        pixelHue = std::fmod(pixelHue + 360.0, 360.0);
        const double distance = std::min(std::fabs(pixelHue - hue), 360.0 - std::fabs(pixelHue - hue));
        if (distance <= width && saturation > kStromaSaturation)
            saturations.push_back(saturation);
    }
    if (saturations.size() < kFewestPixels)
        return 0.0;
    const size_t at = static_cast<size_t>(kShare * static_cast<double>(saturations.size() - 1));
    std::nth_element(saturations.begin(), saturations.begin() + static_cast<long>(at), saturations.end());
    return saturations[at];
}

double MeanDifference(const DecodedImage& a, const DecodedImage& b)
{
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty())
        return 0.0;
    double sum = 0.0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        sum += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
    return sum / static_cast<double>(a.rgb.size());
}
} // namespace StandInTests
