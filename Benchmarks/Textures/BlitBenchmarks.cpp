// The blitter's fast paths against memcpy of the same bytes in the same run, and bilinear
// halving through the written-out ARGB8888 filter against the generic one. Each benchmark also
// reports how many bytes the engine's allocators gained while it ran (0: blits allocate nothing).
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
constexpr int kSide = 1024;

size_t AllocatedBytes()
{
    MemoryHub& hub = GetMemoryHub();
    size_t total = 0;
    for (int i = 0; i < hub.GetAllocatorCount(); ++i)
        total += hub.GetAllocator(i)->GetAllocatedMemorySize();
    return total;
}

ImageBuffer FilledImage(int width, int height, int format)
{
    ImageBuffer image(width, height, format);
    const size_t bytes = static_cast<size_t>(image.GetRowBytes()) * static_cast<size_t>(height);
    for (size_t i = 0; i < bytes; ++i)
        image.GetPixels()[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
    return image;
}

// Sides of 1024 (beyond the caches once source and destination are counted) and 256 (inside them).
void BlitBetween(benchmark::State& state, int sourceFormat, int destinationFormat, int destinationDivisor, int mode)
{
    const int side = static_cast<int>(state.range(0));
    const int destinationSide = side / destinationDivisor;
    const ImageBuffer source = FilledImage(side, side, sourceFormat);
    ImageBuffer destination(destinationSide, destinationSide, destinationFormat);
    const size_t before = AllocatedBytes();
    for (auto _ : state)
    {
        BlitImage(destination.GetView(), source.GetView(), mode);
        benchmark::DoNotOptimize(destination.GetPixels());
        benchmark::ClobberMemory();
    }
    state.counters["allocatedBytes"] = static_cast<double>(AllocatedBytes() - before);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * destination.GetRowBytes() * destinationSide);
}

// memcpy of as many bytes as the blit writes: the yardstick for each fast path.
void BM_MemcpyOutput(benchmark::State& state)
{
    const size_t bytes = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> source(bytes, 7), destination(bytes);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), bytes);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MemcpyOutput)->Arg(kSide * kSide * 4)->Arg(kSide * kSide * 2)->Arg(kSide * kSide)->Arg(256 * 256 * 4)->Arg(256 * 256 * 2)->Arg(256 * 256);

void BM_SameLayoutBlit(benchmark::State& state)
{
    BlitBetween(state, kTexFormatRGBA32, kTexFormatRGBA32, 1, kBlitModeCopy);
}
BENCHMARK(BM_SameLayoutBlit)->Arg(kSide)->Arg(256);

void BM_RGB565ToARGB8888(benchmark::State& state)
{
    BlitBetween(state, kTexFormatRGB565, kTexFormatBGRA32, 1, kBlitModeCopy);
}
BENCHMARK(BM_RGB565ToARGB8888)->Arg(kSide)->Arg(256);

void BM_ARGB8888ToRGB565(benchmark::State& state)
{
    BlitBetween(state, kTexFormatBGRA32, kTexFormatRGB565, 1, kBlitModeCopy);
}
BENCHMARK(BM_ARGB8888ToRGB565)->Arg(kSide)->Arg(256);

void BM_ARGB4444ToARGB8888(benchmark::State& state)
{
    BlitBetween(state, kTexFormatARGB4444, kTexFormatBGRA32, 1, kBlitModeCopy);
}
BENCHMARK(BM_ARGB4444ToARGB8888)->Arg(kSide)->Arg(256);

// The same halving of an image through the ARGB8888 fast path (BGRA32 maps onto
// it) and through the generic filter (RGBA32 has no written-out one).
void BM_BilinearHalvingFastPath(benchmark::State& state)
{
    BlitBetween(state, kTexFormatBGRA32, kTexFormatBGRA32, 2, kBlitModeBilinear);
}
BENCHMARK(BM_BilinearHalvingFastPath)->Arg(kSide)->Arg(256);

void BM_BilinearHalvingGeneric(benchmark::State& state)
{
    BlitBetween(state, kTexFormatRGBA32, kTexFormatRGBA32, 2, kBlitModeBilinear);
}
BENCHMARK(BM_BilinearHalvingGeneric)->Arg(kSide)->Arg(256);
} // namespace
