#pragma once

#include "Classes/KestoPlayerInterface.h"
#include "Classes/KestoPlayerScriptWorld.h"
#include "Classes/KestoShellOptions.h"
#include "Kits/Host/HostApplication.h"

#include <memory>
#include <string>

class DisplayConnection;
class HostDisplayLink;
class HostView;
class HostViewController;
class HostWindow;
class KestoView;
class HostGLContext;
class HostNotificationCenter;
class HostRunLoop;
class KestoRenderingContextFactory;
class IRenderPluginDelegate;
enum class KestoSelector : uint8_t;
struct KestoMessageArgument;

// Broadcasts for native plug-ins, posted with the application delegate as object.
constexpr const char* kKestoDidReceiveLocalNotification = "kKestoDidReceiveLocalNotification";
constexpr const char* kKestoDidReceiveRemoteNotification = "kKestoDidReceiveRemoteNotification";
constexpr const char* kKestoDidRegisterForRemoteNotificationsWithDeviceToken =
    "kKestoDidRegisterForRemoteNotificationsWithDeviceToken";
constexpr const char* kKestoDidFailToRegisterForRemoteNotificationsWithError =
    "kKestoDidFailToRegisterForRemoteNotificationsWithError";
constexpr const char* kKestoOnOpenURL = "kKestoOnOpenURL";

// All four interface orientations (portrait 2, upside down 4, landscape left 8, right 16).
constexpr int kKestoAllInterfaceOrientations = 30;

// The application delegate: turns launch, activation, deactivation, background, foreground
// and termination into the engine's start-up stages, frames, pause and focus, and drives every
// frame from the display link.
class KestoAppController : public HostApplicationDelegate
{
public:
    // factory: what the rendering-API choice tries; the host's when null.
    explicit KestoAppController(const KestoShellOptions& options = KestoShellOptions(),
                                KestoRenderingContextFactory* factory = nullptr);
    ~KestoAppController() override;

    // Life cycle.
    bool DidFinishLaunching(HostApplication& application, const HostLaunchOptions& options) override;
    void DidBecomeActive(HostApplication& application) override;
    void WillResignActive(HostApplication& application) override;
    void DidEnterBackground(HostApplication& application) override;
    void WillEnterForeground(HostApplication& application) override;
    void WillTerminate(HostApplication& application) override;
    void DidReceiveMemoryWarning(HostApplication& application) override;

    // Notifications and addresses handed to the application.
    void DidReceiveLocalNotification(const void* notification);
    void DidReceiveRemoteNotification(const void* payload);
    void DidRegisterForRemoteNotificationsWithDeviceToken(const void* token);
    void DidFailToRegisterForRemoteNotificationsWithError(const void* error);
    // The application's notification service keeps its schedule in the library folder and
    // hands due notifications and registration answers to the methods above.
    void ConnectNotificationService();
    // Posts kKestoOnOpenURL with "url", "sourceApplication" and "annotation" for the values
    // given (null: left out); true.
    bool OpenURL(const char* url, const char* sourceApplication, const char* annotation);
    int SupportedInterfaceOrientations() const { return kKestoAllInterfaceOrientations; }

    // First start of the player, on the first activation.
    void StartKesto();
    virtual void PreStartKesto() {}
    // Where a build sets the render delegate; none by default, and then every hook is skipped.
    virtual void ShouldAttachRenderDelegate() {}
    const std::shared_ptr<IRenderPluginDelegate>& GetRenderDelegate() const { return m_RenderDelegate; }
    void SetRenderDelegate(std::shared_ptr<IRenderPluginDelegate> delegate) { m_RenderDelegate = std::move(delegate); }
    bool IsPaused() const;
    void SetPaused(bool paused);

    // Rendering.
    void SelectRenderingAPI();
    int RenderingAPI() const;
    HostGLContext* GetMainContext() const { return m_MainContext; }
    void* GetMetalDevice() const { return m_MetalDevice; }
    void CreateDisplayLink();
    HostDisplayLink* GetDisplayLink() const { return m_DisplayLink.get(); }
    void RepaintDisplayLink();
    void Repaint();
    // With -frametime, game time follows the display-link frames: the clock is installed before
    // the first scene loads and the game time starts at the first display-link frame.
    void PinGameClock();
    // With the clock pinned, the procedural textures queued so far are generated and uploaded
    // before the frame runs.
    void SettleProceduralTextures();
    // With -renderingpath, the screen cameras that follow the player setting draw on that path.
    void ApplyRenderingPath();
    void CallbackGfxInited();
    void CallbackPresent(const KestoFrameStats& stats);
    void CallbackFramerateChange(int frameRate);
    // Shows the game: orients it, builds its surface, marks the engine started and runs one
    // frame that is not presented, then a normal one.
    void ShowGameUI();
    // One frame that fills the surface but is not presented (unless paused).
    void RepaintHiddenFrame();

    // View handling.
    void CreateViewHierarchy();
    void ReleaseViewHierarchy();
    // The game view for the main display's connection.
    KestoView* InitKestoView();
    std::unique_ptr<HostViewController> CreateAutorotatingKestoViewController();
    std::unique_ptr<HostViewController> CreateKestoViewControllerForOrientation(int orientation);
    std::unique_ptr<HostViewController> CreateRootViewController();
    void TransitionToViewController(std::unique_ptr<HostViewController> controller);
    void CheckOrientationRequest();
    void OnForcedOrientation(int orientation);
    void OrientKesto(int orientation);
    void UpdateOrientationFromController(const HostViewController& controller);
    KestoView* GetKestoView() const { return m_KestoView.get(); }
    HostViewController* GetRootViewController() const { return m_RootController.get(); }
    HostWindow* GetWindow() const { return m_Window; }
    DisplayConnection* GetMainDisplay() const { return m_MainDisplay; }
    // The game view takes the desktop window's size (a resize, or a window fitted to the desktop).
    void FollowWindowSize();
    void RunShellFrame(bool lastFrame);
    // In the engine's shutdown (a clean-up of the start-up table, registered when Metal is
    // chosen): the Metal device, the shell's Metal surface and device and the framework go, and
    // whatever Metal object is still alive is reported. Once only.
    void ReleaseMetal();
    void RepaintOutsideDisplayLink();

    bool IsEngineStarted() const { return m_EngineStarted; }
    bool IsApplicationInactive() const { return m_ApplicationInactive; }
    bool IsRenderingInitialised() const { return m_RenderingInitialised; }
    bool IsRepaintingOutsideDisplayLink() const { return m_RepaintingOutsideDisplayLink; }
    uint64_t GetPresentedFrameCount() const { return m_PresentedFrames; }
    uint64_t GetDisplayLinkFrameCount() const { return m_DisplayLinkFrames; }
    // Frames run through RunShellFrame; scripted input counts its frames by it.
    uint64_t GetShellFrameCount() const { return m_ShellFrames; }
    // kKestoInputScriptExitStatus once the input script could not go on (a wait ran out, a tap
    // found nothing) or the run ended with one of its waits unmet; 0 otherwise. The reason is
    // logged as an error.
    int GetScriptExitStatus();
    HostApplication* GetApplication() const { return m_Application; }
    const KestoShellOptions& GetOptions() const { return m_Options; }

    // The application's centre, where plug-ins listen; the default one before launch.
    HostNotificationCenter& Center() const;

private:
    void PumpWebRequests(HostRunLoop& runLoop);
    void ReportScriptFailure(const std::string& reason);

    KestoShellOptions m_Options;
    KestoRenderingContextFactory* m_Factory;
    std::unique_ptr<KestoRenderingContextFactory> m_OwnedFactory;
    HostApplication* m_Application = nullptr;
    std::unique_ptr<HostDisplayLink> m_DisplayLink;
    // The run loop that pumps web requests: the application's, so that their callbacks arrive
    // on the thread and between the frames of the loop that runs the player.
    HostRunLoop* m_WebRequestRunLoop = nullptr;
    uint32_t m_WebRequestSource = 0;
    HostGLContext* m_MainContext = nullptr;
    void* m_MetalDevice = nullptr;
    int m_RenderingAPI = 0;
    bool m_EngineStarted = false;
    bool m_RepaintingOutsideDisplayLink = false;
    bool m_ApplicationInactive = false;
    bool m_RenderingInitialised = false;
    bool m_StartKestoScheduled = false;
    uint64_t m_PresentedFrames = 0;
    // The scene the last presented frame showed ("-scenes").
    std::string m_PresentedScene;
    uint64_t m_DisplayLinkFrames = 0;
    bool m_GameClockPinned = false;
    bool m_GameClockInstalled = false;
    uint64_t m_ShellFrames = 0;
    KestoInputScriptRunner m_ScriptRunner;
    KestoPlayerScriptWorld m_ScriptWorld;
    int m_ScriptExitStatus = 0;
    std::unique_ptr<KestoView> m_KestoView;
    std::unique_ptr<HostViewController> m_RootController;
    HostWindow* m_Window = nullptr;
    DisplayConnection* m_MainDisplay = nullptr;
    bool m_AutorotationRootInstalled = false;
    bool m_OwnsDisplayManager = false;
    std::shared_ptr<IRenderPluginDelegate> m_RenderDelegate;
};

// The delegate the engine's callbacks reach: the last one constructed and still alive.
KestoAppController* GetKestoAppController();

// The application's notification centre (the default one before launch), where plug-ins listen.
HostNotificationCenter& KestoApplicationNotificationCenter();
// Sends an optional hook to the render delegate when there is one and it answers the hook;
// true when it was sent.
bool KestoRenderDelegatePerform(KestoSelector selector);
void KestoRenderDelegatePerformWithArg(KestoSelector selector, const KestoMessageArgument& argument);

// The shell's functions the engine calls.
void KestoNotifyGfxInited();
void KestoNotifyPresent(const KestoFrameStats& stats);
int KestoShellRenderingAPI();
HostGLContext* KestoMainEAGLContext();
void* KestoMetalDevice();
// Chooses the rendering resolution for the player setting on this device, requests it and
// makes the main context current (unless the API is Metal).
void KestoInitMainDisplayRendering(int* outWidth, int* outHeight);
// The OpenGL ES devices reach the shell's main surface and context (installed with the API).
void KestoInstallShellSurfaceHooksGLES();
