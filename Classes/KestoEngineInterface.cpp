#include "Classes/KeyboardDelegate.h"
#include "Classes/KestoGameControllers.h"
#include "Classes/KestoMotionSensors.h"
#include "Classes/KestoEngineInterface.h"

#include "Classes/CVTextureCache.h"
#include "Classes/CameraCapture.h"
#include "Classes/KestoAppController.h"
#include "Classes/KestoDisplaySurfaceMTL.h"
#include "Classes/KestoMetalSurface.h"
#include "Classes/KestoRenderingAPI.h"
#include "Classes/KestoShell.h"
#include "Kits/Host/HostBundle.h"
#include "Platform/iOS/GameCenter/GameCenterPlatformState.h"
#include "Platform/iOS/TouchInput.h"
#include "Platform/iOS/HardwareStats.h"
#include "Platform/iOS/InputManager.h"
#include "Platform/iOS/PlatformInput.h"
#include "Platform/iOS/PlatformPlayerHooks.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Platform/iOS/ShellCameraCapture.h"
#include "Platform/iOS/ShellInterface.h"
#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Textures/Screenshots.h"
#include "Runtime/Camera/CameraPlayerHooks.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Classes/DisplayManager.h"
#include "Classes/KestoOrientation.h"
#include "Kits/Host/HostScreen.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/Assets/ShaderDefinition.h"
#include "Runtime/Shaders/TextureCombinerEncoding.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Textures/LowerResBlitTexture.h"
#include "Runtime/Textures/Screen/ScreenManager.h"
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

// The engine's list of displays: every screen the display manager knows, in the system's order.
// The frame statistics count from the start of play: what the first scene's loading drew and
// timed belongs to no frame, and would otherwise swell the first one the shell is given.
void StartFrameTimer()
{
    GetPlayerFrameTiming() = PlayerFrameTiming();
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->ResetFrameStats();
}

void RebuildDisplayList()
{
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    if (classes.recreateDisplayList == kNullScriptingMethod || classes.systemIntPtr == nullptr)
        return;
    std::vector<const void*> available;
    for (HostScreen* screen : HostScreens())
        if (KestoIsDisplayAvailable(screen))
            available.push_back(screen);
    if (available.empty())
        available.push_back(&HostMainScreen());
    ScriptingArray displays = ScriptingArrayNew(classes.systemIntPtr, static_cast<uint32_t>(available.size()));
    if (displays == nullptr)
        return;
    for (size_t i = 0; i < available.size(); ++i)
        *static_cast<const void**>(ScriptingArrayElementAddress(displays, static_cast<uint32_t>(i), sizeof(void*))) =
            available[i];
    ScriptingInvocation invocation(classes.recreateDisplayList);
    invocation.AddArray(displays);
    invocation.InvokeWithoutExceptionOut();
}

// Cameras that draw into a display's surfaces draw to the screen again before the surfaces go.
void ForgetCameraTargets(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    for (int32_t cameraID : GetCameraRegistry().ListCameras())
    {
        Object* object = FindObjectByInstanceID(cameraID);
        if (object == nullptr || !IsDerivedFromChecked(object->GetClassID(), Camera::kClassID))
            continue;
        Camera& camera = *static_cast<Camera*>(object);
        if ((color != nullptr && camera.TargetsSurface(color)) || (depth != nullptr && camera.TargetsSurface(depth)))
            camera.SetTargetTexture(0);
    }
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

int32_t DisplayCount()
{
    return KestoDisplayCount();
}

void SyncUserDefaults()
{
    PlayerPrefs::Sync();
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
    shell.startFrameTimer = StartFrameTimer;
    shell.startMotionSensors = KestoStartMotionSensors;
    shell.updateMotionSensors = KestoUpdateMotionSensors;
    InstallPlatformPlayerHooks();
    SetGameControllerPoll(KestoPollGameControllers);
    InstallKestoKeyboardFunctions();
    InstallCameraPlayerHooks();
    SetDisplayCountFunction(DisplayCount);

    AppShellMetalHooks metal;
    metal.device = ShellMetalDevice;
    metal.commandQueue = KestoMainCommandQueueMTL;
    metal.frameworkBundle = KestoMetalFrameworkBundle;
    metal.renderingSize = ShellMetalRenderingSize;
    metal.setWindowRect = ShellMetalSetWindowRect;
    // Presenting is the display manager's, on the present callback.
    metal.present = nullptr;
    metal.systemVersionFlag = ShellMetalSystemVersionFlag;
    SetAppShellMetalHooks(metal);

    KestoCameraCaptureFunctions camera;
    camera.enumerateDevices = KestoCameraCaptureEnumerateDevices;
    camera.init = KestoCameraCaptureInit;
    camera.start = KestoCameraCaptureStart;
    camera.pause = KestoCameraCapturePause;
    camera.stop = KestoCameraCaptureStop;
    camera.getSize = KestoCameraCaptureGetSize;
    camera.readToMemory = KestoCameraCaptureReadToMemory;
    camera.videoRotationDeg = KestoCameraCaptureVideoRotationDeg;
    camera.isFlipped = KestoCameraCaptureIsFlipped;
    camera.setFrameCallback = SetKestoCameraFrameCallback;
    camera.textureCacheSupported = KestoSystemAtLeast50;
    SetKestoCameraCaptureFunctions(camera);

    KestoDisplayFunctions displays;
    displays.systemSize = KestoDisplaySystemSize;
    displays.renderBuffers = KestoDisplayRenderBuffers;
    displays.setRenderingSize = KestoSetDisplayRenderingSize;
    SetKestoDisplayFunctions(displays);
    SetDisplaySurfacesForgetter(ForgetCameraTargets);
    SetAutorotationRefresher(KestoRefreshAutorotation);

    SetPluginMessageReceiver(DeliverPluginMessage);
    SetDisplaysUpdatedReceiver(FireDisplaysUpdated);

    GameCenterShellHooks gameCenter;
    gameCenter.rootViewController = [] {
        KestoAppController* controller = GetKestoAppController();
        return controller != nullptr ? controller->GetRootViewController() : nullptr;
    };
    gameCenter.isSystem50OrLater = [] { return GetKestoOSVersionFlags().iOS50; };
    SetGameCenterShellHooks(gameCenter);
}

namespace
{
// Draws a texture over the whole target: one fixed-function pass sampling "_MainTex" as it is.
Material* BlitMaterial()
{
    static PPtr<Material> s_Material;
    if (Material* material = s_Material)
        return material;
    ShaderDefinition definition;
    definition.name = "Hidden/Kesto Display Blit";
    ShaderPassDefinition pass;
    pass.state.raster.cullMode = 0;
    constexpr int32_t kCompareAlways = 8;
    pass.state.depth = GfxDepthState{false, kCompareAlways};
    pass.state.fogMode = 0;
    const uint32_t replace =
        EncodeTextureCombiner(CombinerOperation::Replace, CombinerSource::Texture, CombinerOperand::Color);
    pass.state.textureStages.push_back(TextureStage("_MainTex", replace, replace));
    definition.subShaders.push_back(SubShaderDefinition{{}, 0, {pass}});
    constexpr int32_t kHideAndDontSave = 13;
    Shader* shader = NewEngineObject<Shader>(AwakeMode::CreatedFromCode, kMemShader);
    if (shader == nullptr)
        return nullptr;
    shader->SetHideFlags(kHideAndDontSave);
    shader->SetDefinition(definition);
    Material* material = Material::CreateWithShader(shader, kHideAndDontSave);
    s_Material = PPtr<Material>(material);
    return material;
}
} // namespace

namespace
{
// The scaling blit of an offscreen target onto the screen's buffer, with the blit texture
// already naming the target's texture.
void BlitToTarget(LowerResBlitTexture& blit, int targetWidth, int targetHeight, bool withBlitCopy)
{
    GfxDevice* device = GetCurrentGfxDevice();
    CameraRegistry& cameras = GetCameraRegistry();
    const Rectf savedWindow = cameras.GetWindowRect();
    cameras.SetWindowRect(Rectf(0.0f, 0.0f, static_cast<float>(targetWidth), static_cast<float>(targetHeight)));
    device->SetViewport(0, 0, targetWidth, targetHeight);
    device->DisableScissor();
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    device->Clear(kGfxClearAll, black, 1.0f, 0);
    Material* material = withBlitCopy && BlitTextureToScreen(&blit) ? nullptr : BlitMaterial();
    if (material != nullptr)
    {
        material->SetTexture(FastPropertyName::FromString("_MainTex"), &blit);
        const Matrix4x4f identity;
        device->SetProjectionMatrix(identity);
        device->SetViewMatrix(identity);
        if (material->ApplyPass(0) != nullptr)
        {
            const float corners[4][4] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {1, 1, 1, 1}, {-1, 1, 0, 1}};
            device->ImmediateBegin(GfxPrimitiveType::Quads);
            for (const auto& corner : corners)
            {
                device->ImmediateTexCoordAll(corner[2], corner[3], 0.0f);
                device->ImmediateVertex(corner[0], corner[1], 0.0f);
            }
            device->ImmediateEnd();
        }
    }
    cameras.SetWindowRect(savedWindow);
}
} // namespace

void KestoBlitToTargetGLES(uint32_t texture, int textureWidth, int textureHeight, int targetWidth, int targetHeight)
{
    GfxDevice* device = GetCurrentGfxDevice();
    LowerResBlitTexture* blit = GetLowerResBlitTexture();
    if (device == nullptr || blit == nullptr || textureWidth <= 0 || textureHeight <= 0)
        return;
    blit->SetSize(textureWidth, textureHeight);
    blit->SetTexelSize(1.0f / static_cast<float>(textureWidth), 1.0f / static_cast<float>(textureHeight));
    device->RegisterNativeTexture(blit->GetTextureID(), texture);
    BlitToTarget(*blit, targetWidth, targetHeight, true);
}

void KestoBlitToTargetMTL(MTLTexture* texture, int textureWidth, int textureHeight, int targetWidth, int targetHeight)
{
    GfxDevice* device = GetCurrentGfxDevice();
    LowerResBlitTexture* blit = GetLowerResBlitTexture();
    if (device == nullptr || blit == nullptr || texture == nullptr || textureWidth <= 0 || textureHeight <= 0)
        return;
    blit->SetSize(textureWidth, textureHeight);
    // Metal's textures start at the top row.
    blit->SetTexelSize(1.0f / static_cast<float>(textureWidth), -1.0f / static_cast<float>(textureHeight));
    device->RegisterNativeTexture(blit->GetTextureID(), reinterpret_cast<uint64_t>(texture));
    BlitToTarget(*blit, targetWidth, targetHeight, false);
}

void KestoDrawNativeTextureQuad(uintptr_t texture, int width, int height, const float corners[4], bool flipped)
{
    GfxDevice* device = GetCurrentGfxDevice();
    LowerResBlitTexture* blit = GetLowerResBlitTexture();
    Material* material = BlitMaterial();
    if (device == nullptr || blit == nullptr || material == nullptr || texture == 0 || width <= 0 || height <= 0)
        return;
    // The display blit's texture names it until the next blit.
    blit->SetSize(width, height);
    blit->SetTexelSize(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    device->RegisterNativeTexture(blit->GetTextureID(), static_cast<uint64_t>(texture));
    material->SetTexture(FastPropertyName::FromString("_MainTex"), blit);
    const Matrix4x4f identity;
    device->SetProjectionMatrix(identity);
    device->SetViewMatrix(identity);
    device->SetWorldMatrix(identity);
    if (material->ApplyPass(0) == nullptr)
        return;
    const float x0 = corners[0], y0 = corners[1], x1 = corners[2], y1 = corners[3];
    const float bottom = flipped ? 1.0f : 0.0f, top = 1.0f - bottom;
    const float quad[4][4] = {{x0, y0, 0, bottom}, {x1, y0, 1, bottom}, {x1, y1, 1, top}, {x0, y1, 0, top}};
    device->ImmediateBegin(GfxPrimitiveType::Quads);
    for (const auto& corner : quad)
    {
        device->ImmediateTexCoordAll(corner[2], corner[3], 0.0f);
        device->ImmediateVertex(corner[0], corner[1], 0.0f);
    }
    device->ImmediateEnd();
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

bool KestoIsScreenshotRequested()
{
    return IsScreenshotQueued();
}

void KestoCaptureScreenshot()
{
    CaptureQueuedScreenshot();
}
