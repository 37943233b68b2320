// With KESTO_WRITE_DECOMPRESSION_SEEDS=<corpus folder> set, writes the seed inputs of the
// software decoders' fuzz driver (<folder>/texture_decompression): PVRTC images of both widths
// and modulation modes, ETC2 images with a block of every mode in each format, and the inputs
// that are refused (three PVRTC block columns, a short source, a format without a decoder, a
// destination too narrow). Without it, does nothing.
#include "Tests/Textures/CompressedBlockFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace decompression_seed_writer
{
using namespace CompressedBlockFixtures;

// The driver's header: format, width and height (little-endian), destination padding.
std::vector<uint8_t> SeedInput(int format, int width, int height, uint8_t padding, const std::vector<uint8_t>& blocks)
{
    std::vector<uint8_t> input;
    input.reserve(6 + blocks.size());
    for (int value : {format, width, width >> 8, height, height >> 8, static_cast<int>(padding)})
        input.push_back(static_cast<uint8_t>(value));
    input.insert(input.end(), blocks.begin(), blocks.end());
    return input;
}

void WriteSeed(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr) << file;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

TEST(DecompressionSeeds, WrittenOnRequest)
{
    const char* folder = std::getenv("KESTO_WRITE_DECOMPRESSION_SEEDS");
    if (folder == nullptr || *folder == 0)
        GTEST_SKIP() << "KESTO_WRITE_DECOMPRESSION_SEEDS is not set";
    const std::filesystem::path corpus = std::filesystem::path(folder) / "texture_decompression";
    std::filesystem::create_directories(corpus);

    PVRTCImage blend(8, 8, false);
    blend.SetAll(0x1B1B1B1Bu, OpaqueColorB(0, 0, 31) | OpaqueColorA(0, 0, 0));
    blend.SetBlock(0, 0, 0xE4E4E4E4u, OpaqueColorB(31, 31, 0) | OpaqueColorA(31, 0, 0));
    WriteSeed(corpus / "pvrtc4_blend", SeedInput(kTexFormatPVRTC_RGB4, 8, 8, 0, blend.bytes));
    PVRTCImage punch(16, 8, false);
    punch.SetAll(0xAAAA5555u, OpaqueColorB(0, 31, 0) | 0x3210u | 1u);
    WriteSeed(corpus / "pvrtc4_punch_through", SeedInput(kTexFormatPVRTC_RGBA4, 16, 8, 3, punch.bytes));
    PVRTCImage interpolated(16, 16, true);
    interpolated.SetAll(0xFFFFFFFCu, OpaqueColorB(31, 31, 31) | 1u);
    interpolated.SetBlock(1, 2, 0x0F0F0F0Fu, OpaqueColorB(31, 31, 31));
    WriteSeed(corpus / "pvrtc2_interpolated", SeedInput(kTexFormatPVRTC_RGBA2, 16, 16, 1, interpolated.bytes));
    PVRTCImage small(2, 2, false);
    small.SetAll(0x0u, OpaqueColorA(31, 31, 15));
    WriteSeed(corpus / "pvrtc4_two_by_two", SeedInput(kTexFormatPVRTC_RGB4, 2, 2, 2, small.bytes));
    WriteSeed(corpus / "pvrtc4_three_columns",
              SeedInput(kTexFormatPVRTC_RGB4, 12, 8, 0, std::vector<uint8_t>(48, 0x6C)));

    std::vector<uint8_t> rgb, punchThrough, rgba8;
    for (bool bit33 : {true, false})
        for (const BlockBits& block : {DifferentialBlock(bit33), TBlock(bit33), HBlock(bit33), PlanarBlock(bit33)})
        {
            AppendBigEndian(bit33 ? rgb : punchThrough, block.word);
            AppendBigEndian(rgba8, BlockBits{}.Set(56, 8, 200).Set(52, 4, 5).Set(48, 4, 13).Set(0, 45, 0x123456789AB).word);
            AppendBigEndian(rgba8, block.word);
        }
    AppendBigEndian(rgb, IndividualBlock().word);
    AppendBigEndian(punchThrough, IndividualBlock().word);
    WriteSeed(corpus / "etc2_rgb_every_mode", SeedInput(kTexFormatETC2_RGB, 18, 4, 2, rgb));
    WriteSeed(corpus / "etc2_rgba1_punch_through", SeedInput(kTexFormatETC2_RGBA1, 18, 4, 0, punchThrough));
    WriteSeed(corpus / "etc2_rgba8_partial_blocks", SeedInput(kTexFormatETC2_RGBA8, 15, 6, 1, rgba8));
    rgb.resize(31);
    WriteSeed(corpus / "etc2_short", SeedInput(kTexFormatETC2_RGB, 8, 8, 0, rgb));
    WriteSeed(corpus / "dxt1_no_decoder", SeedInput(kTexFormatDXT1, 4, 4, 0, std::vector<uint8_t>(8, 0x11)));
    WriteSeed(corpus / "destination_too_narrow", SeedInput(kTexFormatETC2_RGB, 4, 4, 0x80, std::vector<uint8_t>(8, 0)));
}
} // namespace decompression_seed_writer
