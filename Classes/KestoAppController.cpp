#include "Classes/KeyboardDelegate.h"
#include "Classes/KestoMotionSensors.h"
#include "Classes/KestoAppController.h"
#include "Classes/KestoNetworkStart.h"

#include "Classes/DisplayManager.h"
#include "Classes/KestoRenderingAPI.h"
#include "Classes/KestoView.h"
#include "Classes/ActivityIndicator.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/SplashScreen.h"
#include "Kits/Host/HostGLContext.h"
#include "Modules/Navigation/Scene/NavMeshManager.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Player/QualitySettings.h"
#include "Kits/Host/HostScreen.h"
#include "Kits/Host/HostViewController.h"
#include "Kits/Host/HostWindow.h"
#include "Classes/KestoShell.h"
#include "Kits/AudioKit/OutputBackend.h"
#include "Kits/Host/HostBundle.h"
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostDisplayLink.h"
#include "Kits/Host/HostFolders.h"
#include "Kits/Host/HostLocalNotifications.h"
#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostRunLoop.h"
#include "Kits/Host/HostURLLoader.h"
#include "Platform/iOS/LocalNotifications.h"
#include "Platform/iOS/ShellInterface.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/LogSink.h"

namespace
{
KestoAppController* g_Controller = nullptr;
}

HostNotificationCenter& KestoAppController::Center() const
{
    return m_Application != nullptr ? m_Application->GetNotificationCenter() : HostDefaultNotificationCenter();
}

KestoAppController* GetKestoAppController()
{
    return g_Controller;
}

HostNotificationCenter& KestoApplicationNotificationCenter()
{
    return g_Controller != nullptr ? g_Controller->Center() : HostDefaultNotificationCenter();
}

bool KestoRenderDelegatePerform(KestoSelector selector)
{
    IRenderPluginDelegate* delegate = g_Controller != nullptr ? g_Controller->GetRenderDelegate().get() : nullptr;
    return delegate != nullptr && KestoSendMessage(*delegate, selector);
}

void KestoRenderDelegatePerformWithArg(KestoSelector selector, const KestoMessageArgument& argument)
{
    if (IRenderPluginDelegate* delegate = g_Controller != nullptr ? g_Controller->GetRenderDelegate().get() : nullptr)
        KestoSendMessage(*delegate, selector, argument);
}

KestoAppController::KestoAppController(const KestoShellOptions& options, KestoRenderingContextFactory* factory)
    : m_Options(options), m_Factory(factory), m_ScriptRunner(options.inputScript)
{
    if (m_Factory == nullptr)
    {
        const HostDeviceDescription& device = HostCurrentDevice();
        const int width = options.windowWidth > 0 ? options.windowWidth : device.screenWidth;
        const int height = options.windowHeight > 0 ? options.windowHeight : device.screenHeight;
        m_OwnedFactory = std::make_unique<KestoHostRenderingContextFactory>(!options.headless, width, height);
        m_Factory = m_OwnedFactory.get();
    }
    // Sound goes to the device only beside a window; a headless run mixes for nobody.
    if (!KestoShellRunsWindowed(options))
        AudioKit::SetOutputBackend(&AudioKit::GetNoDeviceBackend());
    g_Controller = this;
}

KestoAppController::~KestoAppController()
{
    KestoStopMotionSensors();
    KeyboardDelegate::Destroy();
    ReleaseViewHierarchy();
    if (m_RenderingAPI == 2 || m_RenderingAPI == 3)
        SetAppShellGLESHooks(AppShellGLESHooks());
    if (m_OwnsDisplayManager)
    {
        DisplayManager::SetMainViewFactory(nullptr);
        DisplayManager::Destroy();
    }
    if (m_WebRequestRunLoop != nullptr)
        m_WebRequestRunLoop->RemoveSource(m_WebRequestSource);
    if (g_Controller == this)
        g_Controller = nullptr;
    if (m_Application != nullptr)
    {
        HostSharedLocalNotifications().SetDeliveryHandler({});
        HostSharedLocalNotifications().SetRemoteRegistrationHandlers({}, {});
    }
}

bool KestoAppController::DidFinishLaunching(HostApplication& application, const HostLaunchOptions& options)
{
    m_Application = &application;
    ConsolePrintf("-> applicationDidFinishLaunching()\n");
    if (options.localNotification != nullptr)
        GetKestoPlayerInterface().handleLocalNotification(options.localNotification);
    if (options.remoteNotification != nullptr)
        GetKestoPlayerInterface().handleRemoteNotification(options.remoteNotification);

    HostBundle& bundle = HostMainBundle();
    if (bundle.GetInfoStatus() != HostBundleInfoStatus::Loaded)
    {
        const std::string message = "Application information: " + bundle.GetInfoMessage();
        ReportLogMessage(message.c_str(), 0, "", 0, kLogModeWarningNoStackTrace, 0);
    }
    PumpWebRequests(application.GetRunLoop());
    ConnectNotificationService();
    GetKestoPlayerInterface().startEngineNoGraphics(bundle.GetBundlePath().c_str());
    if (m_Options.antiAliasing >= 0)
        if (QualitySettings* quality = GetQualitySettingsIfExists())
            for (QualitySetting& level : quality->GetLevels())
                level.antiAliasing = m_Options.antiAliasing;
    // The engine's start-up made the manager; the first scene's agents join it when it loads.
    if (m_Options.navigationGoal.has_value())
        if (NavMeshManager* navigation = GetNavMeshManager())
            navigation->SetStartDestination(*m_Options.navigationGoal);

    SelectRenderingAPI();
    KestoRenderingView::InitializeForAPI(RenderingAPI());

    if (DisplayManager::InstanceIfExists() == nullptr)
    {
        DisplayManager::Initialize();
        m_OwnsDisplayManager = true;
    }
    DisplayManager::SetMainViewFactory([this] { return InitKestoView(); });
    if (m_Options.externalWidth > 0)
        HostConnectScreen(m_Options.externalWidth, m_Options.externalHeight, 1.0, HostDefaultNotificationCenter());
    m_MainDisplay = DisplayManager::Instance().MainDisplay();
    m_MainDisplay->CreateView(true, false);
    m_Window = m_MainDisplay->GetWindow();
    FollowWindowSize();
    CreateViewHierarchy();
    KeyboardDelegate::Initialize();
    PreStartKesto();
    return true;
}

void KestoAppController::ConnectNotificationService()
{
    HostLocalNotificationService& service = HostSharedLocalNotifications();
    const std::string library = HostLibraryFolder();
    if (!library.empty() && service.GetSchedulePath().empty())
        service.SetSchedulePath(library + "/" + HostLocalNotificationService::kScheduleFileName);
    service.SetDeliveryHandler([this](const HostLocalNotification& notification) {
        const HostPropertyListValue delivered = LocalNotificationToPropertyList(notification);
        DidReceiveLocalNotification(&delivered);
    });
    service.SetRemoteRegistrationHandlers(
        [this](const std::vector<uint8_t>& token) {
            const KestoDeviceToken data{token.data(), token.size()};
            DidRegisterForRemoteNotificationsWithDeviceToken(&data);
        },
        [this](const char* description) { DidFailToRegisterForRemoteNotificationsWithError(description); });
}

// Web requests advance only when their loader is pumped; the run loop does it while any
// transfer is under way, and an idle loader costs nothing.
void KestoAppController::PumpWebRequests(HostRunLoop& runLoop)
{
    if (m_WebRequestRunLoop != nullptr)
        return;
    m_WebRequestRunLoop = &runLoop;
    m_WebRequestSource = runLoop.AddSource([] { HostMainURLLoader().Pump(0); },
                                           [] {
                                               return HostMainURLLoader().GetConnectionCount() > 0
                                                          ? HostRunLoop::kPollNow
                                                          : HostRunLoop::kNever;
                                           });
}

void KestoAppController::DidBecomeActive(HostApplication& application)
{
    m_Application = &application;
    ConsolePrintf("-> applicationDidBecomeActive()\n");
    if (m_EngineStarted)
    {
        if (m_ApplicationInactive)
            GetKestoPlayerInterface().setPaused(false);
        GetKestoPlayerInterface().setFocus(true);
    }
    else if (!m_StartKestoScheduled)
    {
        // A second activation before the start has run must not start the player twice.
        m_StartKestoScheduled = true;
        application.GetRunLoop().PerformOnNextTurn([this] {
            m_StartKestoScheduled = false;
            StartKesto();
        });
    }
    m_ApplicationInactive = false;
}

void KestoAppController::WillResignActive(HostApplication&)
{
    ConsolePrintf("-> applicationWillResignActive()\n");
    if (m_EngineStarted)
    {
        GetKestoPlayerInterface().setFocus(false);
        GetKestoPlayerInterface().setPaused(true);
        RunShellFrame(true);
    }
    m_ApplicationInactive = true;
}

void KestoAppController::DidEnterBackground(HostApplication&)
{
    ConsolePrintf("-> applicationDidEnterBackground()\n");
}

void KestoAppController::WillEnterForeground(HostApplication&)
{
    ConsolePrintf("-> applicationWillEnterForeground()\n");
    if (m_KestoView != nullptr)
        m_KestoView->RecreateGLESSurfaceIfNeeded();
}

void KestoAppController::WillTerminate(HostApplication&)
{
    ConsolePrintf("-> applicationWillTerminate()\n");
    GetKestoPlayerInterface().shutdownEngine();
}

void KestoAppController::DidReceiveMemoryWarning(HostApplication&)
{
    ConsolePrintf("WARNING -> applicationDidReceiveMemoryWarning()\n");
}

void KestoAppController::DidReceiveLocalNotification(const void* notification)
{
    HostNotification posted;
    posted.name = kKestoDidReceiveLocalNotification;
    posted.object = this;
    posted.payload = notification;
    Center().Post(posted);
    GetKestoPlayerInterface().handleLocalNotification(notification);
}

void KestoAppController::DidReceiveRemoteNotification(const void* payload)
{
    HostNotification posted;
    posted.name = kKestoDidReceiveRemoteNotification;
    posted.object = this;
    posted.payload = payload;
    Center().Post(posted);
    GetKestoPlayerInterface().handleRemoteNotification(payload);
}

void KestoAppController::DidRegisterForRemoteNotificationsWithDeviceToken(const void* token)
{
    HostNotification posted;
    posted.name = kKestoDidRegisterForRemoteNotificationsWithDeviceToken;
    posted.object = this;
    posted.payload = token;
    Center().Post(posted);
    GetKestoPlayerInterface().handleDeviceToken(token);
}

void KestoAppController::DidFailToRegisterForRemoteNotificationsWithError(const void* error)
{
    HostNotification posted;
    posted.name = kKestoDidFailToRegisterForRemoteNotificationsWithError;
    posted.object = this;
    posted.payload = error;
    Center().Post(posted);
    GetKestoPlayerInterface().handleRegistrationError(error);
}

bool KestoAppController::OpenURL(const char* url, const char* sourceApplication, const char* annotation)
{
    HostNotification posted;
    posted.name = kKestoOnOpenURL;
    posted.object = this;
    if (url != nullptr)
        posted.userInfo["url"] = url;
    if (sourceApplication != nullptr)
        posted.userInfo["sourceApplication"] = sourceApplication;
    if (annotation != nullptr)
        posted.userInfo["annotation"] = annotation;
    Center().Post(posted);
    return true;
}

void KestoAppController::StartKesto()
{
    if (m_EngineStarted)
    {
        KestoShellAssertionFailure("[KestoAppController startKesto:] called after Kesto has been initialized");
        return;
    }
    GetKestoPlayerInterface().startEngineGraphics();
    DisplayManager::Instance().UpdateDisplayListInKesto();
    // The game starts in the splash screen's orientation (the root controller's without one).
    if (SplashScreenController* splash = SplashScreenController::Instance())
        UpdateOrientationFromController(*splash);
    else if (m_RootController != nullptr)
        UpdateOrientationFromController(*m_RootController);
    PinGameClock();
    GetKestoPlayerInterface().startPlayer();
    // The first scene's scripts are awake: they hear of the session from its start.
    StartKestoNetworking(m_Options);
    ShowGameUI();
    CreateDisplayLink();
    GetKestoPlayerInterface().setFocus(true);
}

bool KestoAppController::IsPaused() const
{
    return GetKestoPlayerInterface().isPaused();
}

void KestoAppController::SetPaused(bool paused)
{
    GetKestoPlayerInterface().setPaused(paused);
}

void KestoAppController::ShowGameUI()
{
    StopLoadingSpinner();
    DismissSplashScreen();
    if (m_RootController != nullptr)
        UpdateOrientationFromController(*m_RootController);
    if (m_KestoView != nullptr)
        m_KestoView->RecreateGLESSurface();
    if (m_Window != nullptr && m_RootController != nullptr)
    {
        m_Window->SetRootViewController(m_RootController.get());
        m_Window->BringSubviewToFront(m_RootController->GetView());
    }
    m_EngineStarted = true;
    RepaintHiddenFrame();
    Repaint();
    HostSetViewAnimationsEnabled(true);
}

void KestoAppController::RepaintHiddenFrame()
{
    if (GetKestoPlayerInterface().isPaused())
        return;
    m_RepaintingOutsideDisplayLink = true;
    RepaintOutsideDisplayLink();
    m_RepaintingOutsideDisplayLink = false;
}

void KestoAppController::FollowWindowSize()
{
    // A desktop window may not have the device screen's size: the game view takes the window's,
    // in points of the main screen.
    int width = 0, height = 0;
    if (m_KestoView == nullptr || !HostGLWindowSize(width, height) || width <= 0 || height <= 0)
        return;
    const double scale = m_KestoView->GetContentScaleFactor() > 0.0 ? m_KestoView->GetContentScaleFactor() : 1.0;
    m_KestoView->SetBounds(width / scale, height / scale);
}
