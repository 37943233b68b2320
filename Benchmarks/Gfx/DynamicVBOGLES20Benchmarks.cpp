// The OpenGL ES 2.0 device's dynamic buffer on Mesa: 1,000 blocks of 64 quads (position and
// colour) per frame, written, released and drawn. GL calls per block show that unchanged
// attribute arrays are not enabled or disabled again; the vertex bytes per second are set
// against a plain memcpy of the same bytes in the same run.
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/DynamicVBOGLES20.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
constexpr int kBlocksPerFrame = 1000;
constexpr uint32_t kVerticesPerBlock = 64 * 4;
constexpr uint32_t kPositionAndColor = 0b101;
constexpr size_t kBlockBytes = kVerticesPerBlock * 16;

std::vector<uint8_t> MakeSourceVertices()
{
    std::vector<uint8_t> bytes(kBlockBytes);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 31);
    return bytes;
}

void BM_DynamicQuadBlocks(benchmark::State& state)
{
    SetHostSurfaceWantsWindow(false);
    SetHostSurfaceSize(64, 64);
    SetSelectedRenderingAPI(2);
    auto* device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
    if (device == nullptr)
    {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    SetCurrentGfxDevice(device);
    DynamicVBO& dynamic = device->GetDynamicVBO();
    ShaderChannelMap map;
    map.Bind(0, 1);
    map.Bind(2, 2);
    const std::vector<uint8_t> source = MakeSourceVertices();
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    counter.SetLogging(false);
    // One frame first, so the quad index buffer and the program exist.
    const auto frame = [&] {
        for (int block = 0; block < kBlocksPerFrame; ++block)
        {
            void* vertices = nullptr;
            void* indices = nullptr;
            if (!dynamic.AcquireBlock(kPositionAndColor, kVerticesPerBlock, 0, 2, &vertices, &indices))
                continue;
            std::memcpy(vertices, source.data(), kBlockBytes);
            dynamic.ReleaseBlock(kVerticesPerBlock, 0);
            dynamic.DrawBlock(map);
        }
    };
    frame();
    GLES().Finish();
    counter.Reset();
    int64_t frames = 0;
    for (auto _ : state)
    {
        frame();
        ++frames;
    }
    GLES().Finish();
    const double blocks = static_cast<double>(frames) * kBlocksPerFrame;
    state.counters["GLCallsPerBlock"] = blocks > 0 ? counter.CallCount() / blocks : 0.0;
    state.SetBytesProcessed(frames * kBlocksPerFrame * static_cast<int64_t>(kBlockBytes));
    SetGLESDispatch(nullptr);
    DestroyGfxDeviceGLES20(device);
    SetCurrentGfxDevice(nullptr);
}

// The same bytes copied with memcpy only: the ceiling for writing the vertices.
void BM_MemcpyOfTheSameBytes(benchmark::State& state)
{
    const std::vector<uint8_t> source = MakeSourceVertices();
    std::vector<uint8_t> destination(kBlockBytes);
    for (auto _ : state)
    {
        for (int block = 0; block < kBlocksPerFrame; ++block)
        {
            std::memcpy(destination.data(), source.data(), kBlockBytes);
            benchmark::DoNotOptimize(destination.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(state.iterations() * kBlocksPerFrame * static_cast<int64_t>(kBlockBytes));
}
} // namespace

BENCHMARK(BM_DynamicQuadBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyOfTheSameBytes)->Unit(benchmark::kMillisecond);
