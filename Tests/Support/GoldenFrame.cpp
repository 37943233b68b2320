#include "Tests/Support/GoldenFrame.h"

#include "Kits/Host/HostPNGWriter.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace
{
bool ReadGoldenPNG(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height)
{
    png_image reader{};
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str()))
        return false;
    reader.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(reader));
    width = static_cast<int>(reader.width);
    height = static_cast<int>(reader.height);
    return png_image_finish_read(&reader, nullptr, rgba.data(), 0, nullptr) != 0;
}
} // namespace

void ExpectMatchesGoldenFrame(const std::string& goldenPath, int width, int height, const std::vector<uint8_t>& rgba,
                              int tolerance)
{
    if (std::getenv("KESTO_WRITE_GOLDEN") != nullptr)
    {
        std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path());
        std::string error;
        ASSERT_TRUE(HostWritePNG(goldenPath, width, height, rgba.data(), error)) << error;
    }
    std::vector<uint8_t> golden;
    int goldenWidth = 0, goldenHeight = 0;
    ASSERT_TRUE(ReadGoldenPNG(goldenPath, golden, goldenWidth, goldenHeight)) << goldenPath;
    ASSERT_EQ(goldenWidth, width);
    ASSERT_EQ(goldenHeight, height);
    ASSERT_EQ(golden.size(), rgba.size());
    int worst = 0;
    for (size_t i = 0; i < rgba.size(); ++i)
        worst = std::max(worst, std::abs(static_cast<int>(rgba[i]) - static_cast<int>(golden[i])));
    EXPECT_LE(worst, tolerance) << "largest channel difference from the golden frame " << goldenPath;
}

RGBAPixel FramePixel(const std::vector<uint8_t>& rgba, int width, int x, int y)
{
    const uint8_t* p = &rgba.at(4 * (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)));
    return {p[0], p[1], p[2], p[3]};
}

void ExpectPixelNear(const RGBAPixel& actual, const RGBAPixel& expected, int tolerance, const char* what)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " channel " << i;
}
