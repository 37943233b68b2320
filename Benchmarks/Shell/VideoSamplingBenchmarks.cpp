// A 1280 x 720 camera frame turned into a texture each frame through the Core Video cache
// (CMVideoSampling), against glTexSubImage2D of the same bytes into one texture, in the same
// run. Counter "UploadsPerFrame": the cache path's uploads, which are only the stand-in's one
// (a system's cache shares the frame's memory and uploads nothing).
#include "Classes/CMVideoSampling.h"
#include "Classes/DisplayManager.h"
#include "Classes/KestoShell.h"
#include "Classes/KestoView.h"
#include "Kits/Host/HostCapture.h"
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostGLContext.h"
#include "Kits/Host/HostScreen.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

namespace VideoSamplingBench
{
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A headless OpenGL ES 3 context, chosen as the shell's API on a system with caches, with the
// main display's surface holding it.
struct SamplingContext
{
    HostGLContext* context = nullptr;

    bool Open()
    {
        HostDeviceDescription device;
        device.systemVersion = "8.1";
        SetHostDeviceDescription(device);
        UpdateKestoOSVersionFlags();
        if (HostGLOpenDisplay(false, 0, 0) == HostGLPlatform::NoDisplay)
            return false;
        context = HostGLCreateContext(3, nullptr);
        if (context == nullptr || !HostGLMakeCurrent(context))
            return false;
        SetSelectedRenderingAPI(3);
        KestoRenderingView::InitializeForAPI(3);
        DisplayConnection& main = *DisplayManager::Instance().MainDisplay();
        main.CreateView(true, false);
        main.InitRendering();
        return true;
    }

    ~SamplingContext()
    {
        DisplayManager::Destroy();
        HostGLMakeCurrent(nullptr);
        HostGLDestroyContext(context);
        KestoRenderingView::InitializeForAPI(0);
        SetSelectedRenderingAPI(0);
        ResetHostDeviceDescription();
        UpdateKestoOSVersionFlags();
    }
};

// A camera frame of the test pattern.
CVPixelBufferRef NewFrame()
{
    CVPixelBufferRef buffer = nullptr;
    CVPixelBufferCreate(kWidth, kHeight, kCVPixelFormatType_32BGRA, nullptr, &buffer);
    HostFillTestPattern(buffer, 3);
    return buffer;
}

void BM_SampleFrameThroughTextureCache(benchmark::State& state)
{
    SamplingContext context;
    if (!context.Open())
    {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    CMVideoSampling sampling;
    InitVideoSampling(&sampling);
    if (sampling.cvTextureCache == nullptr)
    {
        state.SkipWithError("no texture cache");
        return;
    }
    CVPixelBufferRef frame = NewFrame();
    const HostSampleBuffer sample{frame, 0};
    const CVTextureCacheCounters before = CVTextureCacheCountersNow();
    for (auto _ : state)
    {
        int width = 0, height = 0;
        benchmark::DoNotOptimize(SampleVideoBuffer(&sampling, &sample, &width, &height));
        glFinish();
    }
    const CVTextureCacheCounters after = CVTextureCacheCountersNow();
    state.counters["UploadsPerFrame"] =
        static_cast<double>(after.uploads - before.uploads) / static_cast<double>(state.iterations());
    ReleaseVideoSampling(&sampling);
    CVBufferRelease(frame);
}

void BM_TexSubImage2DOfTheSameBytes(benchmark::State& state)
{
    SamplingContext context;
    if (!context.Open())
    {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    CVPixelBufferRef frame = NewFrame();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    for (auto _ : state)
    {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame->bytes.data());
        glFinish();
    }
    glDeleteTextures(1, &texture);
    CVBufferRelease(frame);
}
} // namespace VideoSamplingBench

BENCHMARK(VideoSamplingBench::BM_SampleFrameThroughTextureCache)->Unit(benchmark::kMillisecond);
BENCHMARK(VideoSamplingBench::BM_TexSubImage2DOfTheSameBytes)->Unit(benchmark::kMillisecond);
