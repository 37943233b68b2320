// The render-texture pool and binding on their hot paths: a warm pool's Acquire and Release pair
// (the texture found in the free list and put back) against the general heap (target: 0
// allocations per pair), and a redundant bind of the current target on the OpenGL ES 2.0 device
// against its GL entry points (target: 0 GL calls per bind).
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Textures/TempBufferPool.h"
#include "Tools/Fixtures/RenderTextureFixtures.h"

#include <benchmark/benchmark.h>

namespace
{
size_t s_Allocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

void BM_WarmPoolAcquireAndRelease(benchmark::State& state)
{
    ScopedRenderCaps caps;
    CurrentRenderTargetDevice current;
    {
        TempBufferPool pool;
        // Warm: the texture exists and both lists have held a node.
        pool.Release(pool.Acquire(256, 256, kDepthFormat24Stencil, kRTFormatARGB32, 0, 1, 1));
        s_Allocations = 0;
        SetAllocationObserver(&CountAllocation);
        for (auto _ : state)
        {
            RenderTexture* texture = pool.Acquire(256, 256, kDepthFormat24Stencil, kRTFormatARGB32, 0, 1, 1);
            benchmark::DoNotOptimize(texture);
            pool.Release(texture);
        }
        SetAllocationObserver(nullptr);
        pool.ReleaseUnused(0);
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_Allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WarmPoolAcquireAndRelease);

void BM_RedundantBindOnGLES20(benchmark::State& state)
{
    SetHostSurfaceWantsWindow(false);
    SetHostSurfaceSize(64, 64);
    if (HostGLOpenDisplay(false, 0, 0) == HostGLPlatform::NoDisplay)
    {
        state.SkipWithError("no EGL display");
        return;
    }
    SetSelectedRenderingAPI(2);
    RegisterGfxDeviceGLES20();
    auto* device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
    SetCurrentGfxDevice(device);
    {
        RenderTexturePointer target = NewRenderTexture(128, 128);
        RenderTexture::BindAsTarget(target.get(), 0, -1, 0);
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        counting.SetLogging(false);
        for (auto _ : state)
            benchmark::DoNotOptimize(RenderTexture::BindAsTarget(target.get(), 0, -1, 0));
        state.counters["glCalls"] =
            benchmark::Counter(static_cast<double>(counting.CallCount()), benchmark::Counter::kAvgIterations);
        RenderTexture::BindAsTarget(nullptr, 0, -1, 0);
    }
    DestroyGfxDeviceGLES20(device);
    SetCurrentGfxDevice(nullptr);
}
BENCHMARK(BM_RedundantBindOnGLES20);
} // namespace
