#include "Kits/Host/HostApplication.h"
#include "Kits/Host/HostDisplayLink.h"
#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostQuitSignals.h"
#include "Kits/Host/HostRunLoop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace
{
using Event = HostApplicationEvent;

class RecordingDelegate : public HostApplicationDelegate
{
public:
    explicit RecordingDelegate(std::vector<std::string>& calls) : m_Calls(calls) {}
    bool DidFinishLaunching(HostApplication&, const HostLaunchOptions&) override
    {
        m_Calls.push_back("launch");
        return m_LaunchResult;
    }
    void DidBecomeActive(HostApplication&) override { m_Calls.push_back("active"); }
    void WillResignActive(HostApplication&) override { m_Calls.push_back("resign"); }
    void DidEnterBackground(HostApplication&) override { m_Calls.push_back("background"); }
    void WillEnterForeground(HostApplication&) override { m_Calls.push_back("foreground"); }
    void WillTerminate(HostApplication&) override { m_Calls.push_back("terminate"); }
    void DidReceiveMemoryWarning(HostApplication&) override { m_Calls.push_back("memory"); }

    bool m_LaunchResult = true;

private:
    std::vector<std::string>& m_Calls;
};

class HostApplicationLifecycle : public testing::Test
{
protected:
    HostApplicationLifecycle() : loop(clock), application(loop, center), delegate(calls) {}

    // Runs the application with the events queued behind the first activation; every event
    // list ends with the quit that stops the run.
    int RunWith(const std::vector<Event>& events)
    {
        for (Event event : events)
            application.PostEvent(event);
        return application.Run(delegate);
    }

    HostManualClock clock;
    HostRunLoop loop;
    HostNotificationCenter center;
    HostApplication application;
    std::vector<std::string> calls;
    RecordingDelegate delegate;
};

TEST_F(HostApplicationLifecycle, EventsGiveTheDelegateCallsInThePlatformOrder)
{
    struct Case
    {
        const char* name;
        std::vector<Event> events;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"quit while active", {Event::Quit}, {"launch", "active", "resign", "background", "terminate"}},
        {"focus lost and back",
         {Event::FocusLost, Event::FocusGained, Event::Quit},
         {"launch", "active", "resign", "active", "resign", "background", "terminate"}},
        {"minimise and restore",
         {Event::Minimised, Event::Restored, Event::Quit},
         {"launch", "active", "resign", "background", "foreground", "active", "resign", "background", "terminate"}},
        {"quit from the background", {Event::Minimised, Event::Quit}, {"launch", "active", "resign", "background", "terminate"}},
        {"repeated and stray events change nothing",
         {Event::FocusGained, Event::Restored, Event::FocusLost, Event::FocusLost, Event::Quit},
         {"launch", "active", "resign", "background", "terminate"}},
        {"low memory in any state",
         {Event::LowMemory, Event::Minimised, Event::LowMemory, Event::Quit},
         {"launch", "active", "memory", "resign", "background", "memory", "terminate"}},
        {"nothing after terminating", {Event::Quit, Event::FocusGained, Event::LowMemory}, {"launch", "active", "resign", "background", "terminate"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HostManualClock caseClock;
        HostRunLoop caseLoop(caseClock);
        HostApplication caseApplication(caseLoop, center);
        std::vector<std::string> caseCalls;
        RecordingDelegate caseDelegate(caseCalls);
        for (Event event : c.events)
            caseApplication.PostEvent(event);
        EXPECT_EQ(caseApplication.Run(caseDelegate), 0);
        EXPECT_EQ(caseCalls, c.expected);
        EXPECT_EQ(caseApplication.GetState(), HostApplicationState::Terminated);
    }
}

TEST_F(HostApplicationLifecycle, NotificationsFollowTheDelegateWithTheApplicationAsObject)
{
    std::vector<std::string> names;
    center.AddObserver("", &application, [&](const HostNotification& n) {
        names.push_back(n.name);
        calls.push_back("posted");
    });
    RunWith({Event::Quit});
    const std::vector<std::string> expectedNames = {
        kHostApplicationDidFinishLaunchingNotification, kHostApplicationDidBecomeActiveNotification,
        kHostApplicationWillResignActiveNotification, kHostApplicationDidEnterBackgroundNotification,
        kHostApplicationWillTerminateNotification};
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(calls, (std::vector<std::string>{"launch", "posted", "active", "posted", "resign", "posted", "background",
                                               "posted", "terminate", "posted"}));
}

TEST_F(HostApplicationLifecycle, RefusedLaunchTerminatesWithoutActivation)
{
    delegate.m_LaunchResult = false;
    EXPECT_EQ(application.Run(delegate), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"launch", "terminate"}));
    EXPECT_EQ(application.Run(delegate), 1) << "an application runs once";
}

TEST_F(HostApplicationLifecycle, EventsPostedByHandlersWaitForTheNextTurn)
{
    // A task queued at activation sees the application active; the quit it posts ends the run.
    class SelfQuitting : public RecordingDelegate
    {
    public:
        using RecordingDelegate::RecordingDelegate;
        void DidBecomeActive(HostApplication& app) override
        {
            RecordingDelegate::DidBecomeActive(app);
            app.GetRunLoop().PerformOnNextTurn([&app] { app.PostEvent(HostApplicationEvent::Quit); });
        }
    };
    SelfQuitting quitting(calls);
    EXPECT_EQ(application.Run(quitting), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"launch", "active", "resign", "background", "terminate"}));
}

TEST_F(HostApplicationLifecycle, WindowEventsFromSDLReachOnlyAWindowedApplication)
{
    // Headless: SDL's queue is not read, so its quit never arrives; the injected one does.
    ASSERT_TRUE(HostApplicationQueueSDLEvent(Event::FocusLost));
    loop.AddSource([this] {
        if (application.GetState() == HostApplicationState::Active && calls.size() == 2)
            application.PostEvent(Event::Quit);
    });
    application.Run(delegate);
    EXPECT_EQ(calls, (std::vector<std::string>{"launch", "active", "resign", "background", "terminate"}));

    // Windowed: the queued focus loss (still in SDL's queue) and a minimise and quit arrive.
    HostRunLoop windowLoop(clock);
    HostApplication windowed(windowLoop, center);
    windowed.SetWindowed(true);
    std::vector<std::string> windowCalls;
    RecordingDelegate windowDelegate(windowCalls);
    ASSERT_TRUE(HostApplicationQueueSDLEvent(Event::LowMemory));
    ASSERT_TRUE(HostApplicationQueueSDLEvent(Event::Quit));
    windowed.Run(windowDelegate);
    EXPECT_EQ(windowCalls, (std::vector<std::string>{"launch", "active", "resign", "memory", "background", "terminate"}));
}
}

TEST_F(HostApplicationLifecycle, QuitSignalTakesTheOrderlyQuitOnTheNextTurn)
{
    HostInstallQuitSignalHandlers();
    // Arrives during start-up, before the run loop turns; it waits for the application.
    std::raise(SIGTERM);
    EXPECT_TRUE(HostQuitSignalPending());
    EXPECT_EQ(application.Run(delegate), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"launch", "active", "resign", "background", "terminate"}));
    EXPECT_FALSE(HostQuitSignalPending());
    EXPECT_FALSE(HostTakeQuitSignal());
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}
