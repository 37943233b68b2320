#include "Tests/Support/GoldenFrame.h"

#include "Kits/Host/HostPNGWriter.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

bool ReadFramePNG(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height)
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
    ASSERT_TRUE(ReadFramePNG(goldenPath, golden, goldenWidth, goldenHeight)) << goldenPath;
    ASSERT_EQ(goldenWidth, width);
    ASSERT_EQ(goldenHeight, height);
    ASSERT_EQ(golden.size(), rgba.size());
    int worst = 0, differing = 0;
    int left = width, right = -1, bottom = height, top = -1;
    for (size_t i = 0; i < rgba.size(); ++i)
    {
        const int difference = std::abs(static_cast<int>(rgba[i]) - static_cast<int>(golden[i]));
        worst = std::max(worst, difference);
        if (difference <= tolerance)
            continue;
        ++differing;
        const int pixel = static_cast<int>(i / 4);
        left = std::min(left, pixel % width);
        right = std::max(right, pixel % width);
        bottom = std::min(bottom, pixel / width);
        top = std::max(top, pixel / width);
    }
    if (worst <= tolerance)
        return;
    // A frame that differs only on a loaded machine cannot be read again later: keep it beside
    // the report, with where it differs, so a rare failure can still be looked at.
    const std::filesystem::path kept =
        std::filesystem::temp_directory_path() / ("failed-" + std::filesystem::path(goldenPath).filename().string());
    std::string error;
    const bool saved = HostWritePNG(kept.string(), width, height, rgba.data(), error);
    ADD_FAILURE() << "largest channel difference from the golden frame " << goldenPath << ": " << worst << " (tolerance "
                  << tolerance << ") in " << differing << " channels, rows " << bottom << ".." << top << " columns "
                  << left << ".." << right << " counted from the first row read back; the frame "
                  << (saved ? "is kept in " + kept.string() : "could not be kept: " + error);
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
