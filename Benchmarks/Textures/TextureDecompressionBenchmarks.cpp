// The software PVRTC and ETC2 decoders on 1024 × 1024 images of varied blocks, in pixels per
// second on one thread (the target is 20 megapixels per second per core or better). The 2 bpp
// PVRTC image has the mode bit in every block, so half its pixels average their neighbours; the
// ETC2 images mix all five colour modes.
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr int kDecodeSide = 1024;

// Deterministic varied bytes: a 64-bit xorshift stream.
std::vector<uint8_t> VariedBlocks(int format, uint8_t forcedBitsMask, uint8_t forcedBits)
{
    std::vector<uint8_t> bytes(GetTextureImageSize(kDecodeSide, kDecodeSide, format));
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        bytes[i] = static_cast<uint8_t>(state >> 24);
    }
    // PVRTC: the colour word's first byte (block byte 4) holds the mode bit.
    if (forcedBitsMask != 0)
        for (size_t block = 4; block < bytes.size(); block += 8)
            bytes[block] = static_cast<uint8_t>((bytes[block] & ~forcedBitsMask) | forcedBits);
    return bytes;
}

void DecodeImage(benchmark::State& state, int format, std::vector<uint8_t> blocks)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kDecodeSide) * kDecodeSide * 4);
    for (auto _ : state)
    {
        const bool decoded = DecompressTextureImage(format, kDecodeSide, kDecodeSide, blocks.data(), blocks.size(),
                                                    kDecodeSide, kDecodeSide, pixels.data());
        benchmark::DoNotOptimize(decoded);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kDecodeSide * kDecodeSide);
    state.counters["MPixels/s"] =
        benchmark::Counter(static_cast<double>(kDecodeSide) * kDecodeSide / 1e6 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void BM_DecodePVRTC4bpp(benchmark::State& state)
{
    DecodeImage(state, kTexFormatPVRTC_RGBA4, VariedBlocks(kTexFormatPVRTC_RGBA4, 0, 0));
}
BENCHMARK(BM_DecodePVRTC4bpp)->Unit(benchmark::kMillisecond);

void BM_DecodePVRTC2bppInterpolated(benchmark::State& state)
{
    DecodeImage(state, kTexFormatPVRTC_RGBA2, VariedBlocks(kTexFormatPVRTC_RGBA2, 1, 1));
}
BENCHMARK(BM_DecodePVRTC2bppInterpolated)->Unit(benchmark::kMillisecond);

void BM_DecodeETC2RGB(benchmark::State& state)
{
    DecodeImage(state, kTexFormatETC2_RGB, VariedBlocks(kTexFormatETC2_RGB, 0, 0));
}
BENCHMARK(BM_DecodeETC2RGB)->Unit(benchmark::kMillisecond);

void BM_DecodeETC2RGBA1(benchmark::State& state)
{
    DecodeImage(state, kTexFormatETC2_RGBA1, VariedBlocks(kTexFormatETC2_RGBA1, 0, 0));
}
BENCHMARK(BM_DecodeETC2RGBA1)->Unit(benchmark::kMillisecond);

void BM_DecodeETC2RGBA8(benchmark::State& state)
{
    DecodeImage(state, kTexFormatETC2_RGBA8, VariedBlocks(kTexFormatETC2_RGBA8, 0, 0));
}
BENCHMARK(BM_DecodeETC2RGBA8)->Unit(benchmark::kMillisecond);
} // namespace
