// Blits on distinct images from several threads at once give what one thread gives: the
// layouts and the luminance table are constants, and every blit works on its own stack.
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace
{
std::vector<uint8_t> ConvertAndScale(int seed)
{
    ImageBuffer source(37, 29, kTexFormatRGB24);
    for (int i = 0; i < 37 * 29 * 3; ++i)
        source.GetPixels()[i] = static_cast<uint8_t>(i * 7 + seed);
    ImageBuffer grey(1, 1, kTexFormatAlpha8);
    grey.ConvertFrom(source.GetView(), 37, 29, kTexFormatRGBA32, kBlitModeCopy);
    ImageBuffer small(16, 16, kTexFormatRGBA32);
    BlitImage(small.GetView(), grey.GetView(), kBlitModeBilinear);
    ImageBuffer packed(16, 16, kTexFormatRGB565);
    BlitImage(packed.GetView(), small.GetView(), kBlitModeCopy);
    ClearImage(small.GetView(), ColorRGBA(1, 2, 3, 4), kClearAlpha);
    std::vector<uint8_t> result(16 * 16 * 6);
    std::memcpy(result.data(), small.GetPixels(), 16 * 16 * 4);
    std::memcpy(result.data() + 16 * 16 * 4, packed.GetPixels(), 16 * 16 * 2);
    return result;
}

TEST(ConcurrentBlits, DistinctImagesOnSeveralThreads)
{
    constexpr int kThreads = 4;
    std::vector<std::vector<uint8_t>> expected;
    for (int t = 0; t < kThreads; ++t)
        expected.push_back(ConvertAndScale(t));
    std::vector<std::vector<uint8_t>> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &results] {
            for (int round = 0; round < 20; ++round)
                results[static_cast<size_t>(t)] = ConvertAndScale(t);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(results[static_cast<size_t>(t)], expected[static_cast<size_t>(t)]) << t;
}
} // namespace
