#include "Classes/KestoAppController.h"
#include "Classes/KestoPlayerInterface.h"
#include "Classes/KestoRenderingAPI.h"
#include "Classes/KestoShell.h"
#include "Classes/KestoOrientation.h"
#include "Classes/KestoView.h"
#include "Classes/KestoViewController.h"
#include "Classes/RenderPluginDelegate.h"
#include "Kits/Host/HostGLContext.h"
#include "Kits/Host/HostDisplayLink.h"
#include "Kits/Host/HostFolders.h"
#include "Kits/Host/HostLocalNotifications.h"
#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostProcessExit.h"
#include "Kits/Host/HostRunLoop.h"
#include "Platform/iOS/LocalNotifications.h"
#include "Platform/iOS/ReceivedNotifications.h"
#include "Platform/iOS/ShellInterface.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>
#include <vector>

namespace
{
// A player that records what the shell asks of it.
struct FakePlayer
{
    std::vector<std::string> calls;
    std::vector<double> frameTimes;
    bool paused = false;
    bool presentInFrames = true;
    int targetFrameRate = 30;
    HostClock* clock = nullptr;
};

FakePlayer* g_Player = nullptr;
std::vector<int> g_ExitStatuses;

void Log(const char* call)
{
    g_Player->calls.push_back(call);
}

void Present()
{
    if (g_Player->presentInFrames)
        KestoNotifyPresent(KestoFrameStats());
}

KestoPlayerInterface MakeFakeInterface()
{
    KestoPlayerInterface player;
    player.startEngineNoGraphics = [](const char*) { Log("startEngineNoGraphics"); };
    player.startEngineGraphics = [] {
        Log("startEngineGraphics");
        KestoNotifyGfxInited();
    };
    player.startPlayer = [] { Log("startPlayer"); };
    player.updateInput = [] {};
    player.runFrame = [] {
        if (g_Player->paused)
            return;
        Log("runFrame");
        if (g_Player->clock != nullptr)
            g_Player->frameTimes.push_back(g_Player->clock->Now());
        Present();
    };
    player.runLastFrame = [] {
        Log("runLastFrame");
        Present();
    };
    player.shutdownEngine = [] { Log("shutdownEngine"); };
    player.setPaused = [](bool paused) {
        g_Player->paused = paused;
        Log(paused ? "setPaused(true)" : "setPaused(false)");
    };
    player.isPaused = [] { return g_Player->paused; };
    player.setFocus = [](bool focus) { Log(focus ? "setFocus(true)" : "setFocus(false)"); };
    player.isRenderingAPIAllowed = [](int) { return true; };
    player.targetFrameRate = [] { return g_Player->targetFrameRate; };
    player.handleLocalNotification = [](const void*) { Log("handleLocalNotification"); };
    player.targetResolution = [] { return 5; };
    player.requestResolution = [](unsigned width, unsigned height) {
        g_Player->calls.push_back("requestResolution " + std::to_string(width) + "x" + std::to_string(height));
    };
    return player;
}

class OnlyGLES2Factory : public KestoRenderingContextFactory
{
public:
    ~OnlyGLES2Factory() override
    {
        if (m_Real != nullptr)
            HostGLDestroyContext(m_Real);
    }
    bool LoadMetalBundle() override { return false; }
    void* CreateMetalDevice() override { return nullptr; }
    void UnloadMetalBundle() override {}
    HostGLContext* CreateGLESContext(int api) override
    {
        if (api != 2 || refuseAll)
            return nullptr;
        // Where an earlier test of this program left a display open, the shell makes its main
        // context current for real, so it gets a real one; without a display a stand-in serves,
        // which the host layer never touches.
        if (HostGLDisplayPlatform() != HostGLPlatform::NoDisplay && m_Real == nullptr)
            m_Real = HostGLCreateContext(2, nullptr);
        return m_Real != nullptr ? m_Real : reinterpret_cast<HostGLContext*>(&m_Context);
    }
    bool refuseAll = false;

private:
    int m_Context = 0;
    HostGLContext* m_Real = nullptr;
};

void RecordExit(int status)
{
    g_ExitStatuses.push_back(status);
}

class ShellAppController : public testing::Test
{
protected:
    ShellAppController() : loop(clock), application(loop, center)
    {
        player.clock = &clock;
        g_Player = &player;
        SetKestoPlayerInterface(MakeFakeInterface());
        g_ExitStatuses.clear();
        previousExit = GetHostExitFunction();
        SetHostExitFunction(RecordExit);
        UpdateKestoOSVersionFlags();
    }
    ~ShellAppController() override
    {
        SetHostExitFunction(previousExit);
        SetKestoPlayerInterface(MakeStandInPlayerInterface());
        g_Player = nullptr;
    }

    // Runs the application; the script posts events when the display link has run the
    // given number of frames.
    void RunScript(KestoAppController& controller, std::vector<std::pair<uint64_t, HostApplicationEvent>> script)
    {
        size_t next = 0;
        loop.AddSource([&] {
            while (next < script.size() && controller.GetDisplayLinkFrameCount() >= script[next].first)
                application.PostEvent(script[next++].second);
        });
        application.Run(controller);
    }

    HostManualClock clock;
    HostRunLoop loop;
    HostNotificationCenter center;
    HostApplication application;
    FakePlayer player;
    OnlyGLES2Factory factory;
    HostExitFunction previousExit = nullptr;
};

TEST_F(ShellAppController, LaunchFramesPauseResumeAndTerminateInOrder)
{
    KestoAppController controller(KestoShellOptions(), &factory);
    ConsoleCapture console;
    RunScript(controller, {{3, HostApplicationEvent::FocusLost},
                           {3, HostApplicationEvent::FocusGained},
                           {5, HostApplicationEvent::Quit}});
    const std::vector<std::string> expected = {
        "startEngineNoGraphics", "startEngineGraphics", "startPlayer",
        "runFrame", "runFrame",                                      // first showing: hidden, then shown
        "setFocus(true)",
        "runFrame", "runFrame", "runFrame",                          // display-link frames 1 to 3
        "setFocus(false)", "setPaused(true)", "runLastFrame",        // resign active
        "setPaused(false)", "setFocus(true)",                        // active again
        "runFrame", "runFrame",                                      // frames 4 and 5
        "setFocus(false)", "setPaused(true)", "runLastFrame",        // quit: resign first
        "shutdownEngine"};
    EXPECT_EQ(player.calls, expected);
    EXPECT_TRUE(g_ExitStatuses.empty());
    EXPECT_EQ(controller.RenderingAPI(), 2);
    EXPECT_TRUE(controller.IsRenderingInitialised());
    EXPECT_EQ(controller.GetDisplayLink()->GetFrameInterval(), 2);

    // The first frame at first showing is not presented; the one after it, display-link frames
    // and last frames are.
    EXPECT_EQ(controller.GetPresentedFrameCount(), 8u);

    // Display-link frames come every second refresh at 60 Hz: 30 per second.
    ASSERT_EQ(player.frameTimes.size(), 7u);
    for (size_t i = 3; i < 5; ++i)
        EXPECT_NEAR(player.frameTimes[i] - player.frameTimes[i - 1], 2.0 / 60.0, 1e-9);

    const std::string text = console.Text();
    const char* order[] = {"-> applicationDidFinishLaunching()", "-> applicationDidBecomeActive()",
                           "-> applicationWillResignActive()", "-> applicationDidBecomeActive()",
                           "-> applicationWillResignActive()", "-> applicationDidEnterBackground()",
                           "-> applicationWillTerminate()"};
    size_t at = 0;
    for (const char* line : order)
    {
        at = text.find(line, at);
        ASSERT_NE(at, std::string::npos) << line;
        ++at;
    }
}

TEST_F(ShellAppController, DisplayLinkTicksWhileInactiveRunNoFrame)
{
    KestoAppController controller(KestoShellOptions(), &factory);
    uint64_t ticksAtMinimise = 0;
    loop.AddSource([&] {
        HostDisplayLink* link = controller.GetDisplayLink();
        if (link == nullptr)
            return;
        if (ticksAtMinimise == 0 && controller.GetDisplayLinkFrameCount() == 2)
        {
            ticksAtMinimise = link->GetFireCount();
            application.PostEvent(HostApplicationEvent::Minimised);
        }
        if (ticksAtMinimise != 0 && link->GetFireCount() >= ticksAtMinimise + 5)
            application.PostEvent(HostApplicationEvent::Quit);
    });
    application.Run(controller);
    EXPECT_GE(controller.GetDisplayLink()->GetFireCount(), ticksAtMinimise + 5);
    EXPECT_EQ(controller.GetDisplayLinkFrameCount(), 2u);
    EXPECT_EQ(std::count(player.calls.begin(), player.calls.end(), "runFrame"), 4) << "first showing and two ticks";
    EXPECT_EQ(std::count(player.calls.begin(), player.calls.end(), "runLastFrame"), 1);
}

TEST_F(ShellAppController, SecondStartAndMissingAPIStopWithTheirAssertionText)
{
    KestoAppController controller(KestoShellOptions(), &factory);
    RunScript(controller, {{1, HostApplicationEvent::Quit}});
    ASSERT_TRUE(controller.IsEngineStarted());

    ConsoleCapture console;
    controller.StartKesto();
    EXPECT_TRUE(console.Contains("[KestoAppController startKesto:] called after Kesto has been initialized"));
    controller.SelectRenderingAPI();
    EXPECT_TRUE(console.Contains("[KestoAppController selectRenderingApi] called twice"));
    EXPECT_EQ(g_ExitStatuses, (std::vector<int>{kKestoShellAssertionExitStatus, kKestoShellAssertionExitStatus}));

    // A machine that refuses every context: the launch stops instead of hanging.
    g_ExitStatuses.clear();
    factory.refuseAll = true;
    HostRunLoop otherLoop(clock);
    HostApplication other(otherLoop, center);
    KestoAppController refused(KestoShellOptions(), &factory);
    other.PostEvent(HostApplicationEvent::Quit);
    other.Run(refused);
    EXPECT_TRUE(console.Contains("[KestoAppController renderingAPI] called before [KestoAppController selectRenderingApi]"));
    ASSERT_FALSE(g_ExitStatuses.empty());
    EXPECT_EQ(g_ExitStatuses.front(), kKestoShellAssertionExitStatus);
}

TEST_F(ShellAppController, FrameIntervalFromTheFrameRate)
{
    KestoAppController controller(KestoShellOptions(), &factory);
    RunScript(controller, {{1, HostApplicationEvent::Quit}});
    ASSERT_NE(controller.GetDisplayLink(), nullptr);
    for (auto [rate, interval] : std::vector<std::pair<int, int>>{{0, 1}, {25, 2}, {90, 1}, {30, 2}, {20, 3}, {-5, 1}})
    {
        controller.CallbackFramerateChange(rate);
        EXPECT_EQ(controller.GetDisplayLink()->GetFrameInterval(), interval) << rate;
    }

    // A target frame rate that gives no whole interval stops the program.
    player.targetFrameRate = 120;
    ConsoleCapture console;
    controller.CreateDisplayLink();
    EXPECT_TRUE(console.Contains("animationFrameInterval >= 1"));
    EXPECT_EQ(g_ExitStatuses, (std::vector<int>{kKestoShellAssertionExitStatus}));
}

TEST_F(ShellAppController, ActivationBeforeTheStartRanSchedulesItOnce)
{
    KestoAppController controller(KestoShellOptions(), &factory);
    // Focus lost and gained in the same turn as the first activation.
    application.PostEvent(HostApplicationEvent::FocusLost);
    application.PostEvent(HostApplicationEvent::FocusGained);
    RunScript(controller, {{1, HostApplicationEvent::Quit}});
    EXPECT_TRUE(g_ExitStatuses.empty()) << "no second start";
    EXPECT_EQ(std::count(player.calls.begin(), player.calls.end(), "startPlayer"), 1);
}

TEST_F(ShellAppController, BroadcastsForPluginsAndLaunchNotifications)
{
    KestoAppController controller(KestoShellOptions(), &factory);
    std::vector<HostNotification> seen;
    KestoAppDelegateListener listener;
    listener.onOpenURL = [&](const HostNotification& n) { seen.push_back(n); };
    listener.didReceiveLocalNotification = [&](const HostNotification& n) { seen.push_back(n); };
    listener.didBecomeActive = [&](const HostNotification& n) { seen.push_back(n); };
    KestoRegisterAppDelegateListener(center, listener);

    int notification = 0;
    HostLaunchOptions options;
    options.localNotification = &notification;
    application.PostEvent(HostApplicationEvent::Quit);
    application.Run(controller, options);
    ASSERT_GE(player.calls.size(), 2u);
    EXPECT_EQ(player.calls[0], "handleLocalNotification") << "before the engine starts";
    EXPECT_EQ(player.calls[1], "startEngineNoGraphics");

    seen.clear();
    EXPECT_TRUE(controller.OpenURL("kesto://open", nullptr, "note"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, kKestoOnOpenURL);
    EXPECT_EQ(seen[0].object, &controller);
    EXPECT_EQ(seen[0].userInfo, (std::map<std::string, std::string>{{"url", "kesto://open"}, {"annotation", "note"}}));

    controller.DidReceiveLocalNotification(&notification);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].payload, &notification);
    EXPECT_EQ(controller.SupportedInterfaceOrientations(), 30);
}

// A notification due 2 s ahead on the run loop's clock is listed until then, reaches the
// delegate when due (a broadcast, then the engine's received list) and leaves the schedule.
TEST_F(ShellAppController, DueLocalNotificationsReachTheDelegateAndTheReceivedList)
{
    TemporaryDirectory folder;
    HostLocalNotificationService service(loop, folder / HostLocalNotificationService::kScheduleFileName);
    service.SetReferenceTimeAtClockZero(0.0);
    HostSetSharedLocalNotifications(&service);
    ResetReceivedNotifications();
    KestoPlayerInterface engine = MakeFakeInterface();
    engine.handleLocalNotification = [](const void* notification) {
        Log("handleLocalNotification");
        KestoHandleLocalNotification(notification);
    };
    SetKestoPlayerInterface(engine);

    LocalNotificationHandle due;
    CreateLocalNotification(due);
    SetLocalNotificationFireDate(due, clock.Now() + 2.0);
    SetLocalNotificationAlertBody(due, "Your world misses you");
    ScheduleLocalNotification(due);
    ASSERT_EQ(GetScheduledLocalNotifications().size(), 1u);

    KestoAppController controller(KestoShellOptions(), &factory);
    std::vector<double> seenAt;
    KestoAppDelegateListener listener;
    listener.didReceiveLocalNotification = [&](const HostNotification& n) {
        EXPECT_EQ(n.object, &controller);
        seenAt.push_back(clock.Now());
    };
    KestoRegisterAppDelegateListener(center, listener);
    RunScript(controller, {{90, HostApplicationEvent::Quit}});

    ASSERT_EQ(seenAt.size(), 1u);
    EXPECT_NEAR(seenAt[0], 2.0, 1.0 / 60.0);
    ASSERT_EQ(GetReceivedLocalNotificationList().size(), 1u);
    EXPECT_EQ(GetReceivedLocalNotificationList()[0].alertBody, "Your world misses you");
    EXPECT_DOUBLE_EQ(GetReceivedLocalNotificationList()[0].fireDateSeconds, 2.0);
    EXPECT_TRUE(service.GetScheduled().empty());
    HostSetSharedLocalNotifications(nullptr);
    ResetReceivedNotifications();
}

// The root controller follows the engine's request: a locked one on system 8, the
// auto-rotating one for AutoRotation or on older systems; and a forced rotation turns the game
// view, posts both notifications and shows one frame.
TEST_F(ShellAppController, RequestedOrientationChoosesTheRootControllerAndRotatesTheView)
{
    static int s_Requested;
    s_Requested = 4;
    KestoPlayerInterface fake = MakeFakeInterface();
    fake.requestedOrientation = [] { return s_Requested; };
    SetKestoPlayerInterface(fake);
    KestoAppController controller(KestoShellOptions(), &factory);
    RunScript(controller, {{1, HostApplicationEvent::Quit}});
    ASSERT_NE(controller.GetKestoView(), nullptr);
    EXPECT_NE(dynamic_cast<KestoLandscapeRightOnlyViewController*>(controller.GetRootViewController()), nullptr);
    EXPECT_EQ(controller.GetRootViewController()->SupportedInterfaceOrientations(), 16);
    EXPECT_EQ(controller.GetKestoView()->ContentOrientation(), kLandscapeRight);
    EXPECT_GT(controller.GetKestoView()->GetBoundsWidth(), controller.GetKestoView()->GetBoundsHeight());

    std::vector<std::string> heard;
    HostNotificationCenter& views = HostDefaultNotificationCenter();
    const auto will = views.AddObserver(kKestoViewWillRotate, nullptr, [&](const HostNotification& n) { heard.push_back(n.name); });
    const auto did = views.AddObserver(kKestoViewDidRotate, nullptr, [&](const HostNotification& n) { heard.push_back(n.name); });
    const auto frames = [&] { return std::count(player.calls.begin(), player.calls.end(), "runFrame"); };
    const auto framesBefore = frames();
    player.paused = false;
    s_Requested = kPortrait;
    controller.CheckOrientationRequest();
    EXPECT_EQ(heard, (std::vector<std::string>{kKestoViewWillRotate, kKestoViewDidRotate}));
    EXPECT_EQ(frames(), framesBefore + 1) << "one frame shows the turned picture";
    EXPECT_NE(dynamic_cast<KestoPortraitOnlyViewController*>(controller.GetRootViewController()), nullptr);
    EXPECT_LT(controller.GetKestoView()->GetBoundsWidth(), controller.GetKestoView()->GetBoundsHeight());
    views.RemoveObserver(will);
    views.RemoveObserver(did);

    s_Requested = kAutoRotation;
    EXPECT_NE(dynamic_cast<KestoDefaultViewController*>(controller.CreateRootViewController().get()), nullptr);
    ConsoleCapture console;
    EXPECT_EQ(controller.CreateKestoViewControllerForOrientation(7), nullptr);
    EXPECT_TRUE(console.Contains("bad ScreenOrientation provided"));
    EXPECT_EQ(g_ExitStatuses, (std::vector<int>{kKestoShellAssertionExitStatus}));
}

TEST(ShellProgramEntry, SystemLogHookOnlyWhenStandardOutputIsNotAFile)
{
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(KestoStreamNeedsSystemLog(file));
    std::fclose(file);

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    FILE* pipeStream = fdopen(ends[1], "w");
    ASSERT_NE(pipeStream, nullptr);
    EXPECT_TRUE(KestoStreamNeedsSystemLog(pipeStream));
    std::fclose(pipeStream);
    close(ends[0]);

    const char* const* folders = KestoGetSystemFontFolders();
    EXPECT_STREQ(folders[0], "/System/Library/Fonts/Cache");
    EXPECT_STREQ(folders[3], "/System/Library/Fonts/Extra");
    EXPECT_EQ(folders[4], nullptr);
}

TEST_F(ShellAppController, MainDisplayRenderingRequestsTheTargetResolution)
{
    KestoAppController controller(KestoShellOptions(), &factory);
    application.PostEvent(HostApplicationEvent::Quit);
    application.Run(controller);
    player.calls.clear();
    int width = 0;
    int height = 0;
    KestoInitMainDisplayRendering(&width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(player.calls, (std::vector<std::string>{"requestResolution 320x480"}));
    EXPECT_EQ(KestoShellRenderingAPI(), 2);
    EXPECT_EQ(KestoMainEAGLContext(), controller.GetMainContext());
}

// A plug-in's delegate attached where builds attach it hears "did become active" on the
// activations after the main display is known: not the first, which starts the player.
class DelegateAttachingController : public KestoAppController
{
public:
    struct Listener : RenderPluginDelegate
    {
        std::vector<std::string>* heard = nullptr;
        bool Answers(KestoSelector selector) const override
        {
            return selector == KestoSelector::DidBecomeActive || RenderPluginDelegate::Answers(selector);
        }
        void MainDisplayInited(KestoDisplaySurfaceBase* surface) override
        {
            RenderPluginDelegate::MainDisplayInited(surface);
            heard->push_back("mainDisplayInited");
        }
        void DidBecomeActive(const HostNotification&) override { heard->push_back("didBecomeActive"); }
    };

    DelegateAttachingController(KestoRenderingContextFactory* factory, std::vector<std::string>& heard)
        : KestoAppController(KestoShellOptions(), factory), m_Heard(heard)
    {
    }
    void ShouldAttachRenderDelegate() override
    {
        auto listener = std::make_shared<Listener>();
        listener->heard = &m_Heard;
        SetRenderDelegate(listener);
    }

private:
    std::vector<std::string>& m_Heard;
};

TEST_F(ShellAppController, ADelegateHearsActivationsOnlyAfterTheMainDisplayIsKnown)
{
    std::vector<std::string> heard;
    DelegateAttachingController controller(&factory, heard);
    RunScript(controller, {{2, HostApplicationEvent::FocusLost},
                           {2, HostApplicationEvent::FocusGained},
                           {3, HostApplicationEvent::FocusLost},
                           {3, HostApplicationEvent::FocusGained},
                           {4, HostApplicationEvent::Quit}});
    EXPECT_EQ(heard, (std::vector<std::string>{"mainDisplayInited", "didBecomeActive", "didBecomeActive"}));
}

TEST(ShellProgramEntry, ConfigurationFolderIsTheDocumentsFolder)
{
    const char* before = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = before != nullptr ? before : "";
    SetHostUserDataFolder("/tmp/kesto-shell-config-test");
    KestoPrepareShell();
    SetConsolePrintHook(nullptr);
    std::set_terminate(nullptr);
    const char* after = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(std::string(after), "/tmp/kesto-shell-config-test/Documents");
    SetHostUserDataFolder("");
    if (before != nullptr)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}
}
