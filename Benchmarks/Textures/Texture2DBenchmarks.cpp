// A texture's pixel reads against the plain memory work they stand for: a whole 1024 x 1024
// RGB24 level read as RGBA32 against memcpy of the 4 MB it writes (target: at least half the
// speed), and a bilinear sample against four direct array reads of the same texels (target:
// within 4x).
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
constexpr int kSide = 1024;

void FillTexture(Texture2D& texture, int format)
{
    texture.InitTexture(kSide, kSide, format, 0, 1, 0);
    for (int i = 0; i < texture.GetCompleteImageSize(); ++i)
        texture.GetRawImageData()[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
}

void BM_GetPixels32LevelRGB24(benchmark::State& state)
{
    Texture2D texture(kMemBaseObject, ObjectCreationMode::Default);
    FillTexture(texture, kTexFormatRGB24);
    std::vector<ColorRGBA> output(static_cast<size_t>(kSide) * kSide);
    for (auto _ : state)
    {
        texture.GetPixels32Level(0, output.data());
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_GetPixels32LevelRGB24);

void BM_MemcpyOfTheOutput(benchmark::State& state)
{
    std::vector<uint8_t> source(static_cast<size_t>(kSide) * kSide * 4, 7), output(source.size());
    for (auto _ : state)
    {
        std::memcpy(output.data(), source.data(), output.size());
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_MemcpyOfTheOutput);

// Sample positions spread over the texture, the same for both forms.
std::vector<float> SamplePositions()
{
    std::vector<float> positions;
    for (int i = 0; i < 4096; ++i)
        positions.push_back(static_cast<float>((i * 7919) % 10007) / 10007.0f);
    return positions;
}

void SampleBilinear(benchmark::State& state, int format)
{
    Texture2D texture(kMemBaseObject, ObjectCreationMode::Default);
    FillTexture(texture, format);
    const std::vector<float> positions = SamplePositions();
    size_t i = 0;
    for (auto _ : state)
    {
        const float u = positions[i & 4095], v = positions[(i + 1) & 4095];
        benchmark::DoNotOptimize(texture.GetPixelBilinear(0, u, v));
        ++i;
    }
}

void BM_GetPixelBilinearARGB32(benchmark::State& state)
{
    SampleBilinear(state, kTexFormatARGB32);
}
BENCHMARK(BM_GetPixelBilinearARGB32);

// Three-byte texels, widened to four channels and sampled out of line.
void BM_GetPixelBilinearRGB24(benchmark::State& state)
{
    SampleBilinear(state, kTexFormatRGB24);
}
BENCHMARK(BM_GetPixelBilinearRGB24);

void BM_FourDirectTexelReads(benchmark::State& state)
{
    std::vector<uint32_t> texels(static_cast<size_t>(kSide) * kSide);
    for (size_t t = 0; t < texels.size(); ++t)
        texels[t] = static_cast<uint32_t>(t * 2654435761u);
    const std::vector<float> positions = SamplePositions();
    size_t i = 0;
    for (auto _ : state)
    {
        const int x = static_cast<int>(positions[i & 4095] * (kSide - 1));
        const int y = static_cast<int>(positions[(i + 1) & 4095] * (kSide - 1));
        const size_t at = static_cast<size_t>(y) * kSide + x;
        benchmark::DoNotOptimize(texels[at] + texels[at + 1] + texels[at + kSide] + texels[at + kSide + 1]);
        ++i;
    }
}
BENCHMARK(BM_FourDirectTexelReads);
} // namespace
