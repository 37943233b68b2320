// The application delegate's rendering: the API choice, the display link and the frame.
#include "Classes/KestoAppController.h"

#include "Classes/DisplayManager.h"
#include "Classes/KestoDisplaySurfaceGLES.h"
#include "Classes/KestoDisplaySurfaceMTL.h"
#include "Classes/KestoMetalSurface.h"
#include "Classes/KestoView.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Player/LevelActivation.h"
#include "Runtime/Player/TimeManager.h"
#include "Classes/KestoRenderingAPI.h"
#include "Classes/KestoShell.h"
#include "Classes/KestoWindowInput.h"
#include "Classes/RenderPluginDelegate.h"
#include "Kits/Host/HostDisplayLink.h"
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostGLContext.h"
#include "Classes/CameraCapture.h"
#include "Kits/Host/HostRunLoop.h"
#include "Kits/Host/HostSystem.h"
#include "Platform/iOS/iPhoneInfo.h"
#include "Kits/Metal/MetalDevice.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Utilities/StartupTable.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/Metal/GfxDeviceMetal.h"
#include "Runtime/Textures/Screenshots.h"
#include "Runtime/Textures/SubstanceSystem.h"

#include <algorithm>

namespace
{
bool IsAllowed(int api)
{
    return GetKestoPlayerInterface().isRenderingAPIAllowed(api);
}
}

void KestoAppController::SelectRenderingAPI()
{
    if (m_RenderingAPI != 0)
    {
        KestoShellAssertionFailure("[KestoAppController selectRenderingApi] called twice");
        return;
    }
    const KestoRenderingChoice choice = ChooseRenderingAPI(GetKestoOSVersionFlags(), IsAllowed, *m_Factory);
    m_RenderingAPI = choice.api;
    m_MainContext = choice.mainContext;
    m_MetalDevice = choice.metalDevice;
    SetSelectedRenderingAPI(m_RenderingAPI);
    if (m_RenderingAPI == kKestoRenderingAPIGLES2 || m_RenderingAPI == kKestoRenderingAPIGLES3)
    {
        KestoInstallShellSurfaceHooksGLES();
        // The displays' surfaces are the device's objects: they go in the engine's shutdown,
        // while the device still exists.
        RegisterStartupShutdown(nullptr, [] {
            if (DisplayManager* displays = DisplayManager::InstanceIfExists())
                displays->ReleaseSurfaces();
        });
    }
    // The Metal objects go in the engine's shutdown, after the scene and before the memory
    // manager: the device lives in the engine's memory.
    if (m_RenderingAPI == kKestoRenderingAPIMetal)
        RegisterStartupShutdown(nullptr, [] {
            if (KestoAppController* controller = GetKestoAppController())
                controller->ReleaseMetal();
        });
}

int KestoAppController::RenderingAPI() const
{
    if (m_RenderingAPI == 0)
        KestoShellAssertionFailure("[KestoAppController renderingAPI] called before [KestoAppController selectRenderingApi]");
    return m_RenderingAPI;
}

void KestoAppController::CreateDisplayLink()
{
    const int frameRate = GetKestoPlayerInterface().targetFrameRate();
    const int interval = frameRate > 0 ? static_cast<int>(60.0 / frameRate) : 0;
    if (interval < 1)
    {
        KestoShellAssertionFailure("animationFrameInterval >= 1");
        return;
    }
    if (m_Application == nullptr)
        return;
    HostRunLoop& runLoop = m_Application->GetRunLoop();
    m_DisplayLink = std::make_unique<HostDisplayLink>(runLoop.GetClock(), [this] { RepaintDisplayLink(); });
    m_DisplayLink->SetFrameInterval(interval);
    m_DisplayLink->AddToRunLoop(runLoop);
}

void KestoAppController::RepaintDisplayLink()
{
    if (m_ApplicationInactive)
        return;
    // The request is served at this frame's present.
    if (!m_Options.screenshotPath.empty() &&
        m_DisplayLinkFrames + 1 == static_cast<uint64_t>(m_Options.screenshotFrame))
        QueueScreenshot(m_Options.screenshotPath, m_Options.screenshotSupersize);
    PinGameClock();
    SettleProceduralTextures();
    if (m_GameClockPinned)
        DeliverPinnedCameraFrames();
    ApplyRenderingPath();
    Repaint();
    ++m_DisplayLinkFrames;
    if (m_Options.frames > 0 && m_DisplayLinkFrames == static_cast<uint64_t>(m_Options.frames) && m_Application != nullptr)
        m_Application->PostEvent(HostApplicationEvent::Quit);
}

void KestoAppController::PinGameClock()
{
    if (m_Options.frameTime <= 0.0 || m_GameClockPinned)
        return;
    TimeManager* time = GetTimeManagerIfExists();
    if (time == nullptr)
        return;
    // Game time reads the frames shown so far, each frameTime long. Installed before the first
    // scene loads, so that nothing the load starts (an animated procedural material's next
    // generation) reads the real clock of a slow start-up; the game time itself starts at the
    // first display-link frame, as without the pin.
    if (!m_GameClockInstalled)
    {
        time->SetRealtimeClock(RealtimeClock{[](void* controller) {
                                                 const auto& self = *static_cast<const KestoAppController*>(controller);
                                                 return static_cast<double>(self.m_DisplayLinkFrames) *
                                                        self.m_Options.frameTime;
                                             },
                                             this});
        m_GameClockInstalled = true;
    }
    if (m_DisplayLink == nullptr)
        return;
    time->ResetTime();
    m_GameClockPinned = true;
}

void KestoAppController::SettleProceduralTextures()
{
    // With the clock pinned every run must draw the same frames: a texture the procedural
    // worker generates is waited for here, not shown at whichever frame the worker happens to
    // finish on a busy machine.
    if (!m_GameClockPinned)
        return;
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->WaitUntilIdle();
}

void KestoAppController::ApplyRenderingPath()
{
    if (m_Options.renderingPath < 0 || !HasCameraRegistry())
        return;
    // Every frame, so that cameras of levels loaded later follow it too.
    for (int32_t id : GetCameraRegistry().GetScreenCameras())
    {
        Object* object = DereferenceInstanceID(id);
        if (object != nullptr && object->GetClassID() == Camera::kClassID)
        {
            Camera& camera = static_cast<Camera&>(*object);
            if (camera.GetRenderingPathSetting() == kRenderPathUsePlayerSettings)
                camera.SetRenderingPath(m_Options.renderingPath);
        }
    }
}

void KestoAppController::Repaint()
{
    CheckOrientationRequest();
    if (m_KestoView != nullptr)
    {
        // The layout pass the window system runs between frames.
        m_KestoView->LayoutIfNeeded();
        m_KestoView->RecreateGLESSurfaceIfNeeded();
    }
    if (GetKestoPlayerInterface().isPaused())
        return;
    RunShellFrame(false);
}

void KestoAppController::RunShellFrame(bool lastFrame)
{
    // Scripted input enters the host queue as the window's events do, before the frame takes it.
    ++m_ShellFrames;
    if (m_ScriptRunner.GetState() == KestoInputScriptRunner::State::Running)
    {
        const KestoInputScriptRunner::State state =
            m_ScriptRunner.Advance(m_ShellFrames, m_ScriptWorld, GetHostInput(), HostMonotonicSeconds());
        if (state == KestoInputScriptRunner::State::Failed)
            ReportScriptFailure(m_ScriptRunner.Failure());
        // The frame a "quit" line names still runs; the run ends after it.
        if ((state == KestoInputScriptRunner::State::Failed || state == KestoInputScriptRunner::State::Quit) &&
            m_Application != nullptr)
            m_Application->PostEvent(HostApplicationEvent::Quit);
        // Away and back as the window system reports it: the frame runs first, then the
        // application resigns, goes to the background, returns and (in a window) takes the focus.
        if (m_ScriptRunner.TakeBackgroundRequest() && m_Application != nullptr)
            for (HostApplicationEvent event : {HostApplicationEvent::Minimised, HostApplicationEvent::Restored,
                                               HostApplicationEvent::FocusGained})
                m_Application->PostEvent(event);
    }
    if (m_Application != nullptr && m_Application->IsWindowed())
        KestoPumpWindowInput();
    KestoDeliverInjectedTouches();
    GetKestoPlayerInterface().updateInput();
    DisplayManager* displays = DisplayManager::InstanceIfExists();
    if (displays != nullptr)
        displays->PrepareRendering();
    if (lastFrame)
        GetKestoPlayerInterface().runLastFrame();
    else
        GetKestoPlayerInterface().runFrame();
    if (displays != nullptr)
        displays->TeardownRendering();
}

void KestoAppController::ReportScriptFailure(const std::string& reason)
{
    m_ScriptExitStatus = kKestoInputScriptExitStatus;
    ReportLogMessage(("-input: " + reason).c_str(), 0, "", 0, kLogModeError | kLogModeNoStackTrace, 0);
}

int KestoAppController::GetScriptExitStatus()
{
    if (m_ScriptExitStatus == 0 && m_ScriptRunner.GetState() == KestoInputScriptRunner::State::Running)
    {
        const std::string unmet = m_ScriptRunner.Unmet();
        if (!unmet.empty())
            ReportScriptFailure("the run ended before " + unmet + " was met");
    }
    return m_ScriptExitStatus;
}

void KestoAppController::ReleaseMetal()
{
    if (m_RenderingAPI != kKestoRenderingAPIMetal || m_MetalDevice == nullptr)
        return;
    // No completion handler may reach the device while it goes.
    KestoWaitForMetalGPU();
    GfxDevice* device = GetCurrentGfxDevice();
    if (device != nullptr && device->GetRenderer() == GfxDeviceRenderer::Metal)
        DestroyGfxDeviceMetal(device);
    // Releasing the queues lets the GPU finish the frames in flight first.
    if (DisplayManager* displays = DisplayManager::InstanceIfExists())
        displays->ReleaseSurfaces();
    ConsolePrintf("Metal frames: %llu begun, %llu completed\n", static_cast<unsigned long long>(KestoMetalFramesBegun()),
                  static_cast<unsigned long long>(KestoMetalFramesCompleted()));
    ConsolePrintf("Metal draws committed: %llu\n", static_cast<unsigned long long>(KestoMetalDrawsCommitted()));
    MetalRelease(static_cast<MTLDevice*>(m_MetalDevice));
    m_MetalDevice = nullptr;
    KestoUnloadMetalFramework();
    KestoReportMetalObjectsAtExit();
}

void KestoAppController::RepaintOutsideDisplayLink()
{
    RunShellFrame(false);
}

void KestoAppController::CallbackGfxInited()
{
    // Surfaces are the graphics device's objects: without a device (a player that does not
    // draw) none is built.
    const bool device = GetCurrentGfxDevice() != nullptr;
    const bool gles = m_RenderingAPI == kKestoRenderingAPIGLES2 || m_RenderingAPI == kKestoRenderingAPIGLES3;
    if (gles && device)
        InitRenderingGLES();
    else if (m_RenderingAPI == kKestoRenderingAPIMetal && device)
        SetUpRenderingMTL();
    m_RenderingInitialised = true;
    GetKestoRenderingCapsGLES().renderingInitialised = device;
    ShouldAttachRenderDelegate();
    // Sent whether the delegate answers it or not, before the main surface's buffers exist.
    if (m_RenderDelegate != nullptr)
        m_RenderDelegate->MainDisplayInited(m_MainDisplay != nullptr ? m_MainDisplay->GetSurface() : nullptr);
    if (m_KestoView != nullptr)
        m_KestoView->RecreateGLESSurface();
    if (m_MainDisplay != nullptr && m_MainDisplay->GetSurface() != nullptr)
        m_MainDisplay->GetSurface()->screenshotAllowed = 1;
}

void KestoAppController::CallbackPresent(const KestoFrameStats& stats)
{
    if (m_RepaintingOutsideDisplayLink || m_ApplicationInactive)
        return;
    ++m_PresentedFrames;
    if (m_Options.frameStats)
        ConsolePrintf("Frame %llu: %d draw calls, %d triangles, %d vertices\n",
                      static_cast<unsigned long long>(m_PresentedFrames), stats.drawCalls, stats.drawTriangles,
                      stats.drawVertices);
    if (m_Options.printScenes)
    {
        const std::string scene = GetLoadedLevelName();
        if (!scene.empty() && scene != m_PresentedScene)
            ConsolePrintf("Scene %s from frame %llu\n", scene.c_str(), static_cast<unsigned long long>(m_PresentedFrames));
        m_PresentedScene = scene;
    }
    if (DisplayManager* displays = DisplayManager::InstanceIfExists())
        displays->Present();
}

void KestoAppController::CallbackFramerateChange(int frameRate)
{
    if (!m_DisplayLink)
        return;
    m_DisplayLink->SetFrameInterval(frameRate < 1 ? 1 : std::max(1, static_cast<int>(60.0 / frameRate)));
}

void KestoNotifyGfxInited()
{
    if (KestoAppController* controller = GetKestoAppController())
        controller->CallbackGfxInited();
}

void KestoNotifyPresent(const KestoFrameStats& stats)
{
    if (KestoAppController* controller = GetKestoAppController())
        controller->CallbackPresent(stats);
}

int KestoShellRenderingAPI()
{
    const KestoAppController* controller = GetKestoAppController();
    return controller != nullptr ? controller->RenderingAPI() : 0;
}

void* KestoMetalDevice()
{
    const KestoAppController* controller = GetKestoAppController();
    return controller != nullptr ? controller->GetMetalDevice() : nullptr;
}

HostGLContext* KestoMainEAGLContext()
{
    const KestoAppController* controller = GetKestoAppController();
    return controller != nullptr ? controller->GetMainContext() : nullptr;
}

void KestoInitMainDisplayRendering(int* outWidth, int* outHeight)
{
    int width = 0;
    int height = 0;
    QueryTargetResolution(GetKestoPlayerInterface().targetResolution(), width, height);
    // A size asked for on the command line stands in for the player setting's.
    if (const KestoAppController* controller = GetKestoAppController();
        controller != nullptr && controller->GetOptions().renderWidth > 0)
    {
        width = controller->GetOptions().renderWidth;
        height = controller->GetOptions().renderHeight;
    }
    // The screen's own size is asked for as none, so that the rendering size follows the game
    // view when a desktop window gives it another size.
    const HostDeviceDescription& device = HostCurrentDevice();
    const bool native = width == device.screenWidth && height == device.screenHeight;
    GetKestoPlayerInterface().requestResolution(native ? 0u : static_cast<unsigned>(width),
                                                native ? 0u : static_cast<unsigned>(height));
    if (outWidth != nullptr)
        *outWidth = width;
    if (outHeight != nullptr)
        *outHeight = height;
    if (KestoShellRenderingAPI() != kKestoRenderingAPIMetal && KestoMainEAGLContext() != nullptr)
        HostGLMakeCurrent(KestoMainEAGLContext());
    if (DisplayManager* displays = DisplayManager::InstanceIfExists(); displays != nullptr && displays->MainDisplay())
        displays->MainDisplay()->InitRendering();
}

namespace
{
// What the OpenGL ES devices ask of the shell: its main context, and the main surface's engine
// framebuffer as their back buffer. Presenting is the display manager's, on the present callback.
const KestoDisplaySurfaceGLES* MainSurfaceGLES()
{
    DisplayManager* displays = DisplayManager::InstanceIfExists();
    return displays != nullptr && displays->MainDisplay() != nullptr ? displays->MainDisplay()->GetSurfaceGLES()
                                                                     : nullptr;
}

bool ShellMakeContextCurrent()
{
    HostGLContext* context = KestoMainEAGLContext();
    return context != nullptr && HostGLMakeCurrent(context);
}

bool ShellPrepareContext()
{
    int width = 0, height = 0;
    KestoInitMainDisplayRendering(&width, &height);
    return ShellMakeContextCurrent();
}

void ShellPresent(const AppShellFrameStats&) {}

void ShellClearCurrentContext()
{
    HostGLMakeCurrent(nullptr);
}

uint32_t ShellBackBufferFramebuffer()
{
    const KestoDisplaySurfaceGLES* surface = MainSurfaceGLES();
    if (surface == nullptr)
        return 0;
    return surface->msaaFramebuffer != 0     ? surface->msaaFramebuffer
           : surface->targetFramebuffer != 0 ? surface->targetFramebuffer
                                             : surface->systemFramebuffer;
}

void ShellBackBufferSize(int& outWidth, int& outHeight)
{
    const KestoDisplaySurfaceGLES* surface = MainSurfaceGLES();
    outWidth = surface != nullptr ? static_cast<int>(surface->targetWidth) : 0;
    outHeight = surface != nullptr ? static_cast<int>(surface->targetHeight) : 0;
}
} // namespace

void KestoInstallShellSurfaceHooksGLES()
{
    AppShellGLESHooks hooks;
    hooks.prepareContext = ShellPrepareContext;
    hooks.present = ShellPresent;
    hooks.makeContextCurrent = ShellMakeContextCurrent;
    hooks.clearCurrentContext = ShellClearCurrentContext;
    hooks.backBufferFramebuffer = ShellBackBufferFramebuffer;
    hooks.backBufferSize = ShellBackBufferSize;
    SetAppShellGLESHooks(hooks);
}
