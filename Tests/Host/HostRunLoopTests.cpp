#include "Kits/Host/HostDisplayLink.h"
#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostProcessExit.h"
#include "Kits/Host/HostRunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(HostRunLoop, TasksRunOnTheTurnAfterTheyWereQueuedAndAfterTheSources)
{
    HostManualClock clock;
    HostRunLoop loop(clock);
    std::vector<std::string> log;
    bool first = true;
    loop.AddSource([&] {
        log.push_back("source");
        if (first)
            loop.PerformOnNextTurn([&] { log.push_back("queued by source"); });
        first = false;
    });
    loop.PerformOnNextTurn([&] {
        log.push_back("task");
        loop.PerformOnNextTurn([&] { log.push_back("queued by task"); });
    });
    loop.RunOneTurn();
    EXPECT_EQ(log, (std::vector<std::string>{"source", "task"}));
    EXPECT_EQ(loop.GetPendingTaskCount(), 2u);
    loop.RunOneTurn();
    EXPECT_EQ(log, (std::vector<std::string>{"source", "task", "source", "queued by source", "queued by task"}));
}

TEST(HostRunLoop, SourcesRemovedInsideAPumpAreNotPumpedAgain)
{
    HostManualClock clock;
    HostRunLoop loop(clock);
    int first = 0;
    int second = 0;
    HostRunLoop::SourceId secondId = 0;
    loop.AddSource([&] {
        ++first;
        loop.RemoveSource(secondId);
    });
    secondId = loop.AddSource([&] { ++second; });
    loop.RunTurns(3);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(loop.GetSourceCount(), 1u);
}

TEST(HostRunLoop, WaitsOnItsClockUntilTheEarliestDueSourceAndStops)
{
    HostManualClock clock;
    HostRunLoop loop(clock);
    int pumps = 0;
    loop.AddSource([&] {
        if (++pumps == 4)
            loop.Stop();
    },
                   [&] { return clock.Now() + 0.5; });
    loop.AddSource([] {}, [] { return HostRunLoop::kNever; });
    loop.Run();
    EXPECT_EQ(pumps, 4);
    EXPECT_DOUBLE_EQ(clock.Now(), 1.5);
    EXPECT_TRUE(loop.IsStopped());
}

TEST(HostDisplayLink, FiresEveryFrameIntervalRefreshesOfTheInjectedClock)
{
    HostManualClock clock(10.0);
    HostRunLoop loop(clock);
    std::vector<double> fired;
    HostDisplayLink link(clock, [&] { fired.push_back(clock.Now()); });
    link.SetFrameInterval(2);
    link.AddToRunLoop(loop);
    // Step the clock by single refreshes: only every second one fires.
    for (int refresh = 1; refresh <= 8; ++refresh)
    {
        clock.WaitUntil(10.0 + refresh / 60.0);
        loop.RunOneTurn();
    }
    ASSERT_EQ(fired.size(), 4u);
    for (size_t i = 0; i < fired.size(); ++i)
        EXPECT_NEAR(fired[i], 10.0 + 2.0 * static_cast<double>(i + 1) / 60.0, 1e-9);
    EXPECT_EQ(link.GetFireCount(), 4u);
}

TEST(HostDisplayLink, RunLoopWaitsForTheLinkAndDropsMissedRefreshes)
{
    HostManualClock clock;
    HostRunLoop loop(clock);
    int calls = 0;
    HostDisplayLink link(clock, [&] {
        if (++calls == 3)
            loop.Stop();
    });
    link.SetFrameInterval(2);
    link.AddToRunLoop(loop);
    loop.Run();
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(clock.Now(), 6.0 / 60.0, 1e-9) << "the loop sleeps until each call is due";

    // A main thread busy for ten refreshes gets one call, on the last interval boundary.
    clock.Advance(10.0 / 60.0);
    loop.Restart();
    loop.RunOneTurn();
    EXPECT_EQ(calls, 4);
    EXPECT_NEAR(link.GetTimestamp(), 16.0 / 60.0, 1e-9);
    EXPECT_NEAR(link.GetNextFireTime(), 18.0 / 60.0, 1e-9);
}

TEST(HostDisplayLink, PausedOrInvalidatedLinksDoNotFire)
{
    HostManualClock clock;
    HostRunLoop loop(clock);
    int calls = 0;
    HostDisplayLink link(clock, [&] { ++calls; });
    link.SetFrameInterval(0);
    EXPECT_EQ(link.GetFrameInterval(), 1);
    link.AddToRunLoop(loop);
    link.SetPaused(true);
    clock.Advance(1.0);
    loop.RunOneTurn();
    EXPECT_EQ(calls, 0);
    link.SetPaused(false);
    loop.RunOneTurn();
    EXPECT_EQ(calls, 1);
    link.Invalidate();
    clock.Advance(1.0);
    loop.RunOneTurn();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loop.GetSourceCount(), 0u);
}

TEST(HostNotificationCenter, NameAndObjectFiltersAndRemovalWhilePosting)
{
    HostNotificationCenter center;
    const int poster = 0;
    const int other = 0;
    std::vector<std::string> seen;
    HostNotificationCenter::ObserverId byName = 0;
    byName = center.AddObserver("A", nullptr, [&](const HostNotification& n) {
        seen.push_back("byName:" + n.name);
        center.RemoveObserver(byName);
    });
    center.AddObserver("", &poster, [&](const HostNotification& n) { seen.push_back("byObject:" + n.name); });
    center.Post("A", &poster);
    center.Post("A", &other);
    center.Post("B", &poster);
    EXPECT_EQ(seen, (std::vector<std::string>{"byName:A", "byObject:A", "byObject:B"}));
    EXPECT_EQ(center.GetObserverCount(), 1u);
}

int g_ExitStatus = -1;
void RecordExit(int status)
{
    g_ExitStatus = status;
}

TEST(HostProcessExit, ReplacementSeesTheStatusAndDefaultComesBack)
{
    const HostExitFunction original = GetHostExitFunction();
    SetHostExitFunction(RecordExit);
    HostExitProcess(3);
    EXPECT_EQ(g_ExitStatus, 3);
    SetHostExitFunction(nullptr);
    EXPECT_NE(GetHostExitFunction(), RecordExit);
    SetHostExitFunction(original);
}
}
