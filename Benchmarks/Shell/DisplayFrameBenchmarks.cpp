// The shell's work around a frame on two displays whose surfaces need no change (the main
// screen's and an external one, 64 x 64, at the screen's size): the surface check, opening the
// frame on every display, presenting each and closing the frame. Against the present alone it
// allocates nothing and makes no GL call: counters "AllocationsPerFrame" (0) and
// "GLCallsBeyondPresent" (0), with the present's own "GLCallsPerPresent".
#include "Classes/DisplayManager.h"
#include "Classes/KestoDisplaySurfaceGLES.h"
#include "Classes/KestoView.h"
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostGLContext.h"
#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostScreen.h"
#include "Platform/iOS/ShellInterface.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Player/PlayerInterface.h"
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"

#include <benchmark/benchmark.h>

namespace DisplayFrameBench
{
constexpr int kFrames = 200;
size_t g_Allocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++g_Allocations;
}

// Two displays with built surfaces in a headless OpenGL ES 3 context; null when there is none.
struct TwoDisplays
{
    HostGLContext* context = nullptr;
    DisplayConnection* main = nullptr;
    DisplayConnection* external = nullptr;

    bool Open()
    {
        HostDeviceDescription device;
        device.screenWidth = device.screenHeight = 64;
        device.screenScale = 1.0f;
        SetHostDeviceDescription(device);
        if (HostGLOpenDisplay(false, 0, 0) == HostGLPlatform::NoDisplay)
            return false;
        context = HostGLCreateContext(3, nullptr);
        if (context == nullptr || !HostGLMakeCurrent(context))
            return false;
        SetSelectedRenderingAPI(3);
        KestoRenderingView::InitializeForAPI(3);
        KestoRenderingCapsGLES& caps = GetKestoRenderingCapsGLES();
        caps.discardSupported = caps.multisamplingSupported = caps.packedDepthStencilSupported = true;
        caps.renderingInitialised = true;
        HostScreen* screen = HostConnectScreen(64, 64, 1.0, HostDefaultNotificationCenter());
        DisplayManager& displays = DisplayManager::Instance();
        main = displays.MainDisplay();
        external = displays.Display(screen);
        main->CreateView(true);
        external->CreateView(true);
        // What the engine's settings ask for, so that the view's check finds nothing to change.
        RenderingSurfaceParams params;
        params.sampleCount = KestoQualityAntiAliasing(0);
        params.use32BitColor = KestoUse32BitDisplayBuffer();
        params.use24BitDepth = KestoUse24BitDepthBuffer();
        main->RecreateSurface(params);
        external->RecreateSurface(params);
        if (main->GetSurfaceGLES() == nullptr || external->GetSurfaceGLES() == nullptr)
            return false;
        KestoSetBackBuffer(main->GetSurfaceGLES()->engineColorBuffer, main->GetSurfaceGLES()->engineDepthBuffer);
        return true;
    }

    ~TwoDisplays()
    {
        DisplayManager::Destroy();
        HostResetScreens();
        HostGLMakeCurrent(nullptr);
        HostGLDestroyContext(context);
        GetKestoRenderingCapsGLES() = KestoRenderingCapsGLES();
        KestoRenderingView::InitializeForAPI(0);
        SetSelectedRenderingAPI(0);
        ResetHostDeviceDescription();
    }
};

void PresentAll(DisplayConnection& main, DisplayConnection& external)
{
    PreparePresentGLES(*main.GetSurfaceGLES());
    PresentGLES(*main.GetSurfaceGLES());
    PreparePresentGLES(*external.GetSurfaceGLES());
    PresentGLES(*external.GetSurfaceGLES());
}

void BM_PresentOnly(benchmark::State& state)
{
    TwoDisplays displays;
    if (!displays.Open())
    {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    CountingGLESDispatch counting(&GetRealGLESDispatch());
    counting.SetLogging(false);
    for (auto _ : state)
        PresentAll(*displays.main, *displays.external);
    state.counters["GLCallsPerPresent"] = static_cast<double>(counting.CallCount()) / state.iterations();
}

void BM_ShellFrameOnTwoUnchangedDisplays(benchmark::State& state)
{
    TwoDisplays displays;
    if (!displays.Open())
    {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    DisplayManager& manager = DisplayManager::Instance();
    KestoView& view = static_cast<KestoView&>(*displays.main->GetView());
    // The present path's own calls, counted once, are what the frame may make.
    int presentCalls = 0;
    {
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        counting.SetLogging(false);
        PresentAll(*displays.main, *displays.external);
        presentCalls = counting.CallCount();
    }
    CountingGLESDispatch counting(&GetRealGLESDispatch());
    counting.SetLogging(false);
    g_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
    {
        view.LayoutIfNeeded();
        view.RecreateGLESSurfaceIfNeeded();
        manager.PrepareRendering();
        manager.Present();
        manager.TeardownRendering();
    }
    SetAllocationObserver(nullptr);
    const double frames = static_cast<double>(state.iterations());
    state.counters["AllocationsPerFrame"] = static_cast<double>(g_Allocations) / frames;
    state.counters["GLCallsBeyondPresent"] = static_cast<double>(counting.CallCount()) / frames - presentCalls;
    state.counters["GLCallsPerPresent"] = presentCalls;
}
} // namespace DisplayFrameBench

BENCHMARK(DisplayFrameBench::BM_PresentOnly)->Iterations(DisplayFrameBench::kFrames);
BENCHMARK(DisplayFrameBench::BM_ShellFrameOnTwoUnchangedDisplays)->Iterations(DisplayFrameBench::kFrames);
