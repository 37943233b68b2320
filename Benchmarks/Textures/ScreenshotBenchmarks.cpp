// A screenshot at the screen's size on the main thread: the capture reads the back buffer into
// the store job's image and hands it over; encoding and writing stay on the screenshot thread.
// Measured against a bare glReadPixels of the same rectangle in the same run (target: the
// capture within a small factor of the read, with one read-back per capture).
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Textures/Screenshots.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 360;

GfxDeviceGLES20* OpenDevice(benchmark::State& state)
{
    SetHostSurfaceWantsWindow(false);
    SetHostSurfaceSize(kWidth, kHeight);
    if (HostGLOpenDisplay(false, 0, 0) == HostGLPlatform::NoDisplay)
    {
        state.SkipWithError("no EGL display");
        return nullptr;
    }
    SetSelectedRenderingAPI(2);
    RegisterGfxDeviceGLES20();
    auto* device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
    SetCurrentGfxDevice(device);
    return device;
}

void CloseDevice(GfxDeviceGLES20* device)
{
    DestroyGfxDeviceGLES20(device);
    SetCurrentGfxDevice(nullptr);
}

void BM_ScreenshotCaptureAtScreenSize(benchmark::State& state)
{
    GfxDeviceGLES20* device = OpenDevice(state);
    if (device == nullptr)
        return;
    if (!HasCameraRegistry())
        CreateCameraRegistry();
    GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, kWidth, kHeight));
    const std::string path = "/tmp/kesto-screenshot-benchmark.png";
    CountingGLESDispatch counting(&GetRealGLESDispatch());
    counting.SetLogging(true);
    size_t reads = 0;
    for (auto _ : state)
    {
        QueueScreenshot(path, 1);
        CaptureQueuedScreenshot();
        // The store runs on its own thread; waiting for it is not the main thread's cost.
        state.PauseTiming();
        StopScreenshotThread();
        reads += static_cast<size_t>(counting.CountOf("glReadPixels("));
        counting.Reset();
        state.ResumeTiming();
    }
    state.counters["readPixels"] = benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kAvgIterations);
    std::remove(path.c_str());
    CloseDevice(device);
}
BENCHMARK(BM_ScreenshotCaptureAtScreenSize)->Unit(benchmark::kMicrosecond);

void BM_ReadPixelsOfTheSameRectangle(benchmark::State& state)
{
    GfxDeviceGLES20* device = OpenDevice(state);
    if (device == nullptr)
        return;
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    // The device binds its back buffer for a read, so the bare read sees the same framebuffer.
    device->CaptureScreenshot(0, 0, 1, 1, pixels.data());
    for (auto _ : state)
    {
        GetRealGLESDispatch().ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    CloseDevice(device);
}
BENCHMARK(BM_ReadPixelsOfTheSameRectangle)->Unit(benchmark::kMicrosecond);
} // namespace
