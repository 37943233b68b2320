#include "Classes/KestoEngineInterface.h"

#include "Classes/KestoAppController.h"
#include "Classes/KestoMetalSurface.h"
#include "Classes/KestoRenderingAPI.h"
#include "Classes/KestoShell.h"
#include "Kits/Host/HostBundle.h"
#include "Platform/iOS/HardwareStats.h"
#include "Platform/iOS/InputManager.h"
#include "Platform/iOS/PlatformInput.h"
#include "Platform/iOS/PlatformPlayerHooks.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Platform/iOS/ShellInterface.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraPlayerHooks.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Foundation/Utilities/PlayerPrefs.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES30.h"
#include "Runtime/Gfx/Metal/AppShellMetal.h"
#include "Runtime/Gfx/Metal/GfxDeviceMetal.h"
#include "Runtime/Gfx/Metal/RenderPassMetal.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptBehaviourLists.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectServices.h"
#include "Runtime/Player/DeferredScriptEvents.h"
#include "Runtime/Player/PlayerInitEngine.h"
#include "Runtime/Player/PlayerInterface.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PluginMessageBridge.h"
#include "Runtime/Text/GUIDispatcher.h"

namespace
{
bool s_InputResetRequested = false;

bool EngineEntry(int argc, const char** argv)
{
    InstallKestoEngineHooks();
    return KestoEngineEntry(argc, argv);
}

// The hardware-statistics report goes out only to an endpoint the application's information
// names ("KestoHardwareStatisticsHost": "host" or "host:port"); none is named by default.
void StartEngineNoGraphics(const char* applicationPath)
{
    SetHardwareStatisticsHost(HostMainBundle().GetInfoString("KestoHardwareStatisticsHost"));
    KestoStartEngineNoGraphics(applicationPath);
}

void InputUpdate()
{
    UpdateInputAxes();
    s_InputResetRequested = SampleInputResetRequest();
}

void InputEndFrame()
{
    InputEndOfFrame(s_InputResetRequested);
}

void PresentToShell(const KestoFrameStats& stats)
{
    KestoNotifyPresent(stats);
}

void SetQuitRequested(bool requested)
{
    if (InputManager* input = GetInputManagerIfExists())
        input->quitRequested = requested;
}

bool IsQuitRequested()
{
    const InputManager* input = GetInputManagerIfExists();
    return input != nullptr && input->quitRequested;
}

void WaitForGraphicsDevice()
{
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->FinishRendering();
}

void ApplyInitialScreenSettings(int defaultScreenOrientation)
{
    ApplyInitialScreenOrientation(defaultScreenOrientation);
}

void RequestResolution(unsigned width, unsigned height)
{
    GetScreenManagerIPhone().RequestResolution(static_cast<int32_t>(width), static_cast<int32_t>(height), true, -1);
}

int RequestedOrientation()
{
    return static_cast<int>(GetScreenState().requestedOrientation);
}

bool DeliverPluginMessage(GameObject& gameObject, const char* methodName, const char* text, int32_t length)
{
    ScriptingString argument = ScriptingStringNewWithLength(text, length);
    return SendMessageToGameObject(gameObject, methodName, reinterpret_cast<ScriptingObject>(argument));
}

void FireDisplaysUpdated()
{
    const ScriptingMethod method = GetCommonScriptingClasses().fireDisplaysUpdated;
    if (method == kNullScriptingMethod)
        return;
    ScriptingInvocationNoArgs invocation(method);
    invocation.InvokeWithoutExceptionOut();
}

// The scripts' mouse events (OnMouseDown and the rest) are the managed SendMouseEvents class's
// work; without that class nothing is sent.
void SendScriptMouseEvents(int guiUsedMouse, int second)
{
    const ScriptingMethod method = GetCommonScriptingClasses().doSendMouseEvents;
    if (method == kNullScriptingMethod)
        return;
    ScriptingInvocation invocation(method);
    invocation.AddInt(guiUsedMouse);
    invocation.AddInt(second);
    invocation.InvokeWithoutExceptionOut();
}

// The shell's main surface is the device's back buffer: once the device exists its size is the
// rendering size and, until the window reports otherwise, the system screen size.
void ReportMainSurfaceAndNotify()
{
    if (GfxDevice* device = GetCurrentGfxDevice())
    {
        const RenderSurfaceHandle color = device->GetBackBufferColorSurface();
        if (color != nullptr && color->width > 0 && color->height > 0)
        {
            int systemWidth = 0;
            KestoGetSystemScreenSize(&systemWidth, nullptr);
            if (systemWidth <= 0)
                KestoSetSystemScreenSize(color->width, color->height, color->width > color->height ? 3 : 1);
            KestoSetBackBuffer(color, device->GetBackBufferDepthSurface());
            KestoReportViewSize(color->width, color->height);
        }
    }
    KestoNotifyGfxInited();
}

// This shell drives one display: the main window (or the offscreen surface).
void RebuildDisplayList()
{
    static const char s_MainDisplay = 0;
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    if (classes.recreateDisplayList == kNullScriptingMethod || classes.systemIntPtr == nullptr)
        return;
    ScriptingArray displays = ScriptingArrayNew(classes.systemIntPtr, 1);
    if (displays == nullptr)
        return;
    *static_cast<const void**>(ScriptingArrayElementAddress(displays, 0, sizeof(void*))) = &s_MainDisplay;
    ScriptingInvocation invocation(classes.recreateDisplayList);
    invocation.AddArray(displays);
    invocation.InvokeWithoutExceptionOut();
}

// The shell's OpenGL ES 3.0 context gets the 3.0 device; the 2.0 device serves contexts where
// version 3 was refused; Metal has its own device.
bool StartEngineGraphicsDevice()
{
    RegisterGfxDeviceGLES20();
    RegisterGfxDeviceGLES30();
    RegisterGfxDeviceMetal();
    return StartGraphicsDevice();
}

// What the Metal device asks of the shell.
MTLDevice* ShellMetalDevice()
{
    return static_cast<MTLDevice*>(KestoMetalDevice());
}

void ShellMetalRenderingSize(int& outWidth, int& outHeight)
{
    KestoInitMainDisplayRendering(&outWidth, &outHeight);
    KestoCreateMetalSurface(ShellMetalDevice(), outWidth, outHeight);
}

void ShellMetalSetWindowRect(int x, int y, int width, int height)
{
    GetCameraRegistry().SetWindowRect(
        Rectf(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height)));
}

bool ShellMetalSystemVersionFlag()
{
    return GetKestoOSVersionFlags().iOS81;
}

// The one display this shell drives.
int32_t DisplayCount()
{
    return 1;
}

void SyncUserDefaults()
{
    PlayerPrefs::Sync();
}

// The immediate-mode GUI's events and repaint reach the scripts' OnGUI.
bool DispatchGUIEventToScripts(const GUIEvent&)
{
    return DoGUIOnScriptBehaviours(0);
}

void RepaintScriptGUI()
{
    DoGUIOnScriptBehaviours(0);
}
} // namespace

void InstallKestoEngineHooks()
{
    PlayerLoopHooks& loop = GetPlayerLoopHooks();
    loop.inputUpdate = InputUpdate;
    loop.inputEndFrame = InputEndFrame;
    loop.presentToShell = PresentToShell;
    loop.sendMouseEvents = SendScriptMouseEvents;

    PlayerStartupHooks& startup = GetPlayerStartupHooks();
    startup.registerClasses = RegisterAllClasses;
    startup.setQuitRequested = SetQuitRequested;
    startup.isQuitRequested = IsQuitRequested;
    startup.syncUserDefaults = SyncUserDefaults;
    startup.waitForGraphicsDevice = WaitForGraphicsDevice;

    KestoInterfaceHooks& shell = GetKestoInterfaceHooks();
    shell.startGraphicsDevice = StartEngineGraphicsDevice;
    shell.notifyGfxInited = ReportMainSurfaceAndNotify;
    shell.applyInitialScreenSettings = ApplyInitialScreenSettings;
    shell.requestResolution = RequestResolution;
    shell.requestedOrientation = RequestedOrientation;
    shell.rebuildDisplayList = RebuildDisplayList;
    InstallPlatformPlayerHooks();
    InstallCameraPlayerHooks();
    SetDisplayCountFunction(DisplayCount);

    GetGUIDispatcher().SetEventHandler(DispatchGUIEventToScripts);
    GetGUIDispatcher().SetRepaintHandler(RepaintScriptGUI);

    AppShellMetalHooks metal;
    metal.device = ShellMetalDevice;
    metal.commandQueue = KestoMetalCommandQueue;
    metal.frameworkBundle = KestoMetalFrameworkBundle;
    metal.renderingSize = ShellMetalRenderingSize;
    metal.setWindowRect = ShellMetalSetWindowRect;
    metal.present = KestoPresentMetalFrame;
    metal.systemVersionFlag = ShellMetalSystemVersionFlag;
    SetAppShellMetalHooks(metal);

    SetPluginMessageReceiver(DeliverPluginMessage);
    SetDisplaysUpdatedReceiver(FireDisplaysUpdated);
}

void KestoReportViewSize(int width, int height)
{
    GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
}

KestoPlayerInterface MakeKestoEnginePlayerInterface()
{
    KestoPlayerInterface player;
    player.engineEntry = EngineEntry;
    player.startEngineNoGraphics = StartEngineNoGraphics;
    player.startEngineGraphics = KestoStartEngineGraphics;
    player.startPlayer = KestoStartPlayer;
    player.updateInput = KestoUpdateInput;
    player.runFrame = KestoRunFrame;
    player.runLastFrame = KestoRunLastFrame;
    player.shutdownEngine = KestoShutdownEngine;
    player.setPaused = KestoSetPaused;
    player.isPaused = KestoIsPaused;
    player.setFocus = KestoSetFocus;
    player.isRenderingAPIAllowed = KestoIsRenderingAPIAllowed;
    player.targetFrameRate = KestoTargetFrameRate;
    player.targetResolution = KestoTargetResolution;
    player.requestResolution = KestoRequestResolution;
    player.requestedOrientation = KestoRequestedOrientation;
    player.rebuildDisplayList = KestoRebuildDisplayList;
    player.handleLocalNotification = KestoHandleLocalNotification;
    player.handleRemoteNotification = KestoHandleRemoteNotification;
    player.handleDeviceToken = KestoHandleDeviceToken;
    player.handleRegistrationError = KestoHandleRegistrationError;
    return player;
}

void KestoBeginFrameMTL(RenderSurfaceMetal* color, RenderSurfaceMetal* depth, uint64_t frameNumber)
{
    MetalBeginFrameRendering(color, depth, frameNumber);
}

MTLCommandBuffer* KestoTakeCommandBufferMTL()
{
    return MetalTakeCommandBuffer();
}

MTLCommandBuffer* KestoCurrentCommandBufferMTL()
{
    return MetalCurrentCommandBuffer();
}

void KestoFrameCompletedMTL(uint64_t frameNumber)
{
    MetalFrameCompleted(frameNumber);
}

void KestoSetBackBufferMTL(RenderSurfaceMetal* color, RenderSurfaceMetal* depth)
{
    MetalSetBackBufferSurfaces(color, depth);
}

void KestoSetRenderTargetMTL(RenderSurfaceMetal* color, RenderSurfaceMetal* depth)
{
    MetalSetRenderTargetsDirect(MakeMetalTargetSet(1, &color, depth, 0, 0));
}
