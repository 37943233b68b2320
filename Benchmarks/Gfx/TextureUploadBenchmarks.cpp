// Uploading a 512 x 512 RGBA32 texture with its whole mip chain through the OpenGL ES 2.0
// device on Mesa: one bind and one image call per level should reach the driver, and the bytes
// per second set against a plain memcpy of the same bytes in the same run. The ARGB32 upload
// converts every level through one scratch buffer.
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Textures/Image/ImageSize.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
constexpr int kSize = 512;
constexpr int kLevels = 10;

void Upload(benchmark::State& state, int format)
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
    const size_t bytes = GetMipChainSize(kSize, kSize, format, kLevels);
    std::vector<uint8_t> pixels(bytes, 0x5A);
    const TextureID texture = device->CreateTextureID();
    device->UploadTexture2D(texture, TextureDimension::Tex2D, pixels.data(), 0, kSize, kSize, format, kLevels, 0, 0, 0);

    // Each upload starts with unit 0 holding another texture, as between frames.
    device->SetTexture(0, 0, 0, 0, TextureDimension::Tex2D, 0.0f);
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    device->UploadTexture2D(texture, TextureDimension::Tex2D, pixels.data(), 0, kSize, kSize, format, kLevels, 0, 0, 0);
    state.counters["binds_per_upload"] = counter.CountOf("glBindTexture(");
    state.counters["image_calls_per_upload"] = counter.CountOf("glTexImage2D(");
    state.counters["gl_calls_per_upload"] = counter.CallCount();
    counter.SetLogging(false);
    for (auto _ : state)
    {
        device->SetTexture(0, 0, 0, 0, TextureDimension::Tex2D, 0.0f);
        device->UploadTexture2D(texture, TextureDimension::Tex2D, pixels.data(), 0, kSize, kSize, format, kLevels, 0,
                                0, 0);
        device->FinishRendering();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    device->DeleteTexture(texture);
    DestroyGfxDeviceGLES20(device);
}

void UploadRGBA32MipChain(benchmark::State& state)
{
    Upload(state, 4);
}
BENCHMARK(UploadRGBA32MipChain);

void UploadARGB32MipChainConverted(benchmark::State& state)
{
    Upload(state, 5);
}
BENCHMARK(UploadARGB32MipChainConverted);

void MemcpyOfTheSameMipChain(benchmark::State& state)
{
    const size_t bytes = GetMipChainSize(kSize, kSize, 4, kLevels);
    std::vector<uint8_t> source(bytes, 0x5A), destination(bytes);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), bytes);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(MemcpyOfTheSameMipChain);
} // namespace
