// 100 frames on Mesa's OpenGL ES 3 context through the 3.0 device, each setting two render-target
// sets in turn (a texture with a depth renderbuffer, then another texture with the same depth)
// and setting the second again unchanged. Counters over the frames after the first:
// "FramebuffersMade" (glGenFramebuffers, 0: the cache serves every set), "BindsPerChange"
// (glBindFramebuffer per change of set, 1) and "BindsForUnchangedSets" (0).
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES30.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"

#include <benchmark/benchmark.h>

namespace FramebufferCacheGLES30Bench
{
constexpr int kFrames = 100;

void BM_AlternatingRenderTargetSets(benchmark::State& state)
{
    ReleaseHostSurfaceGLES();
    SetHostSurfaceWantsWindow(false);
    SetHostSurfaceSize(64, 64);
    if (HostGLOpenDisplay(false, 0, 0) == HostGLPlatform::NoDisplay || SelectRenderingAPIGLES() != 3)
    {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    RegisterGfxDeviceGLES30();
    auto* device = static_cast<GfxDeviceGLES30*>(CreateGfxDeviceGLES30());
    if (device == nullptr)
    {
        state.SkipWithError("no 3.0 device");
        return;
    }
    SetCurrentGfxDevice(device);
    RenderSurfaceHandle first = device->CreateRenderColorSurface(device->CreateTextureID(), 64, 64, 1, 0,
                                                                 TextureDimension::Tex2D, 0, 0);
    RenderSurfaceHandle second = device->CreateRenderColorSurface(device->CreateTextureID(), 64, 64, 1, 0,
                                                                  TextureDimension::Tex2D, 0, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 64, 64, 1, TextureDimension::Tex2D, 2, 0);
    const auto frame = [&] {
        device->BeginFrame();
        device->SetRenderTargets(1, &first, depth, 0, -1);
        device->SetRenderTargets(1, &second, depth, 0, -1);
        device->SetRenderTargets(1, &second, depth, 0, -1);
        device->EndFrame();
    };
    frame();
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    counter.SetLogging(true);
    for (auto _ : state)
        frame();
    const double frames = static_cast<double>(state.iterations());
    const double binds = counter.CountOf("glBindFramebuffer(36160");
    state.counters["FramebuffersMade"] = counter.CountOf("glGenFramebuffers(");
    // Two changes a frame; the third call names the set already bound.
    state.counters["BindsPerChange"] = binds / (2 * frames);
    state.counters["BindsForUnchangedSets"] = binds - 2 * frames;
    SetGLESDispatch(nullptr);
    for (RenderSurfaceHandle* surface : {&first, &second, &depth})
        device->DestroyRenderSurface(*surface);
    DestroyGfxDeviceGLES20(device);
    ReleaseHostSurfaceGLES();
    SetSelectedRenderingAPI(2);
}
} // namespace FramebufferCacheGLES30Bench

BENCHMARK(FramebufferCacheGLES30Bench::BM_AlternatingRenderTargetSets)->Iterations(FramebufferCacheGLES30Bench::kFrames);
