// The advert glue's pacing over the advertising client's stand-in and the engine's time: when an
// advert is fetched, when one may be shown, what a close restarts, and what each event logs.
#include "Game/Analysis/CelManager.h"
#include "Game/Shell/ChartboostHandler.h"
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/Services/Chartboost.h"
#include "Kits/Services/ServiceHub.h"
#include "Tests/GameShell/GameShellFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace ChartboostHandlerTests
{
using Game::ChartboostHandler;

namespace
{
class ChartboostHandlerTest : public GameShellTest
{
protected:
    void StartHandler(bool scripted)
    {
        UseServices(scripted);
        SetEngineTime(0.0);
        handler = NewObject("ChartboostHandler")->AddComponent<ChartboostHandler>();
    }

    // The pacing check runs on every 61st frame: this runs exactly one check at the time.
    void RunCheckAt(double time)
    {
        SetEngineTime(time);
        for (int32_t frame = 0; frame < ChartboostHandler::kTicksPerTimeCheck; ++frame)
            handler->Update();
    }

    int32_t Fetches() const
    {
        const std::vector<std::string>& calls = Kits::GetServiceCallLog();
        return static_cast<int32_t>(std::count(calls.begin(), calls.end(), "Chartboost.cacheInterstitial(Default)"));
    }

    Game::AdClosedHandler* CountingHandler()
    {
        return System::DelegateFromLambda<Game::AdClosedHandler>([this] { ++closedHandlerRuns; });
    }

    ChartboostHandler* handler = nullptr;
    int32_t closedHandlerRuns = 0;
};
} // namespace

TEST_F(ChartboostHandlerTest, TheFirstAdvertWaitsForTheTuningTimesAndACloseRestartsThePeriod)
{
    StartHandler(true);
    SetEngineTime(5.0);
    handler->Configure(30, 45);
    EXPECT_TRUE(LoggedLine("[Chartboost] Resetting for new delayed interstitial. Time now: 5"));

    // At 35 s the wait is not over; past it, the fetch waits for the next check, 61 frames on.
    RunCheckAt(35.0);
    EXPECT_EQ(Fetches(), 0);
    SetEngineTime(35.5);
    for (int32_t frame = 0; frame < ChartboostHandler::kTicksPerTimeCheck - 1; ++frame)
        handler->Update();
    EXPECT_EQ(Fetches(), 0);
    handler->Update();
    EXPECT_EQ(Fetches(), 1);
    EXPECT_TRUE(LoggedLine("[Chartboost] TryCacheInterstitial."));
    RunServiceFrame();
    EXPECT_TRUE(LoggedLine("[Chartboost] didCacheInterstitial: Default"));
    RunCheckAt(60.0);
    EXPECT_EQ(Fetches(), 1) << "one advert a period";

    // The loading scene asks before 50 s: no advert, it loads at once.
    SetEngineTime(40.0);
    EXPECT_FALSE(handler->TryShowInterstitial(CountingHandler()));
    EXPECT_TRUE(LoggedLine("[Chartboost] Shouldn't show interstitial - not enough time passed."));

    SetEngineTime(60.0);
    ASSERT_TRUE(handler->TryShowInterstitial(CountingHandler()));
    EXPECT_TRUE(LoggedLine("[Chartboost] Showing interstitial."));
    RunServiceFrame(); // asked whether to show, shown
    EXPECT_TRUE(LoggedLine("[Chartboost] shouldDisplayInterstitial: Default"));
    SetEngineTime(200.0);
    RunServiceFrame(); // dismissed
    RunServiceFrame(); // closed
    EXPECT_EQ(closedHandlerRuns, 1) << "a dismissal then a close run the handler once";
    EXPECT_TRUE(LoggedLine("[ChartBoost] Interstitial closed. adClosedHandler: "));
    EXPECT_TRUE(LoggedLine("[ChartBoost] Interstitial closed (No adClosedHandler)."));
    EXPECT_TRUE(LoggedLine("[Chartboost] Resetting for new delayed interstitial. Time now: 200"));

    // The next period: fetch after 1340 s, show after 1400 s.
    RunCheckAt(1340.0);
    EXPECT_EQ(Fetches(), 1);
    RunCheckAt(1340.5);
    EXPECT_EQ(Fetches(), 2);
    RunServiceFrame();
    SetEngineTime(1400.0);
    EXPECT_FALSE(handler->TryShowInterstitial(CountingHandler()));
    SetEngineTime(1400.5);
    EXPECT_TRUE(handler->TryShowInterstitial(CountingHandler()));
}

// Offline every fetch fails: three requests in the period, then none until the next reset.
TEST_F(ChartboostHandlerTest, ThreeFailedFetchesEndFetchingForThePeriod)
{
    StartHandler(false);
    handler->Configure(10, 20);
    RunCheckAt(11.0);
    for (int32_t frame = 0; frame < 5; ++frame)
        RunServiceFrame();
    EXPECT_EQ(Fetches(), 3);
    EXPECT_TRUE(LoggedLine("[Chartboost] Interstitial failed to load."));
    RunCheckAt(500.0);
    EXPECT_EQ(Fetches(), 3);
    SetEngineTime(500.0);
    EXPECT_FALSE(handler->TryShowInterstitial(CountingHandler()));
    EXPECT_TRUE(LoggedLine("[Chartboost] Can't show interstitial - not yet loaded."));
    handler->Configure(10, 20);
    RunCheckAt(511.0);
    EXPECT_EQ(Fetches(), 4);
}

TEST_F(ChartboostHandlerTest, NothingIsFetchedWhileTheDeviceIsOffline)
{
    StartHandler(true);
    auto* classification = NewObject("CelManager")->AddComponent<Game::CelManager>();
    classification->connectedAtLastConnectivityCheck = false;
    RunCheckAt(100.0);
    RunCheckAt(200.0);
    EXPECT_EQ(Fetches(), 0);
    classification->connectedAtLastConnectivityCheck = true;
    RunCheckAt(300.0);
    EXPECT_EQ(Fetches(), 1) << "before Configure both waits are 0";
}

// A cached advert the client no longer has is not shown.
TEST_F(ChartboostHandlerTest, AnAdvertTheClientLacksIsNotShown)
{
    StartHandler(true);
    handler->Configure(0, 0);
    Kits::Chartboost::didCacheInterstitial->Invoke(Text("Default"));
    SetEngineTime(1.0);
    EXPECT_FALSE(handler->TryShowInterstitial(CountingHandler()));
    EXPECT_TRUE(LoggedLine("[Chartboost] Can't show interstitial - hasInterstitial returned false."));
}

// Every event logs its line; events about another location than the game's change nothing.
TEST_F(ChartboostHandlerTest, EventsLogAndOnlyTheGamesLocationCounts)
{
    StartHandler(true);
    lintra::String* other = Text("Other");
    lintra::String* error = Text("No network");
    using C = Kits::Chartboost;
    struct Case
    {
        std::function<void()> raise;
        const char* line;
    };
    const Case cases[] = {
        {[&] { C::didFailToLoadInterstitial->Invoke(other, error); }, "[Chartboost] didFailToLoadInterstitial: No network at location Other"},
        {[&] { C::didDismissInterstitial->Invoke(other); }, "[Chartboost] didDismissInterstitial: Other"},
        {[&] { C::didCloseInterstitial->Invoke(other); }, "[Chartboost] didCloseInterstitial: Other"},
        {[&] { C::didClickInterstitial->Invoke(other); }, "[Chartboost] didClickInterstitial: Other"},
        {[&] { C::didCacheInterstitial->Invoke(other); }, "[Chartboost] didCacheInterstitial: Other"},
        {[&] { EXPECT_TRUE(C::shouldDisplayInterstitial->Invoke(other)); }, "[Chartboost] shouldDisplayInterstitial: Other"},
        {[&] { C::didDisplayInterstitial->Invoke(other); }, "[Chartboost] didDisplayInterstitial: Other"},
        {[&] { C::didFailToLoadMoreApps->Invoke(other, error); }, "didFailToLoadMoreApps: No network at location: Other"},
        {[&] { C::didDismissMoreApps->Invoke(other); }, "[Chartboost] didDismissMoreApps at location: Other"},
        {[&] { C::didCloseMoreApps->Invoke(other); }, "[Chartboost] didCloseMoreApps at location: Other"},
        {[&] { C::didClickMoreApps->Invoke(other); }, "[Chartboost] didClickMoreApps at location: Other"},
        {[&] { C::didCacheMoreApps->Invoke(other); }, "[Chartboost] didCacheMoreApps at location: Other"},
        {[&] { EXPECT_TRUE(C::shouldDisplayMoreApps->Invoke(other)); }, "[Chartboost] shouldDisplayMoreApps at location: Other"},
        {[&] { C::didDisplayMoreApps->Invoke(other); }, "[Chartboost] didDisplayMoreApps: Other"},
        {[&] { C::didFailToRecordClick->Invoke(other, error); }, "[Chartboost] didFailToRecordClick: No network at location: Other"},
        {[&] { C::didFailToLoadRewardedVideo->Invoke(other, error); }, "[Chartboost] didFailToLoadRewardedVideo: No network at location Other"},
        {[&] { C::didDismissRewardedVideo->Invoke(other); }, "[Chartboost] didDismissRewardedVideo: Other"},
        {[&] { C::didCloseRewardedVideo->Invoke(other); }, "[Chartboost] didCloseRewardedVideo: Other"},
        {[&] { C::didClickRewardedVideo->Invoke(other); }, "[Chartboost] didClickRewardedVideo: Other"},
        {[&] { C::didCacheRewardedVideo->Invoke(other); }, "[Chartboost] didCacheRewardedVideo: Other"},
        {[&] { EXPECT_TRUE(C::shouldDisplayRewardedVideo->Invoke(other)); }, "[Chartboost] shouldDisplayRewardedVideo: Other"},
        {[&] { C::didCompleteRewardedVideo->Invoke(other, 25); }, "[Chartboost] didCompleteRewardedVideo: reward 25 at location Other"},
        {[&] { C::didDisplayRewardedVideo->Invoke(other); }, "[Chartboost] didDisplayRewardedVideo: Other"},
        {[&] { C::didCacheInPlay->Invoke(other); }, "[Chartboost] didCacheInPlay called: Other"},
        {[&] { C::didFailToLoadInPlay->Invoke(other, error); }, "[Chartboost] didFailToLoadInPlay: No network at location: Other"},
        {[&] { C::didPauseClickForConfirmation->Invoke(); }, "[Chartboost] didPauseClickForConfirmation called"},
        {[&] { C::didCompleteAppStoreSheetFlow->Invoke(); }, "didCompleteAppStoreSheetFlow"},
    };
    SetEngineTime(3.0);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.line);
        ClearLog();
        test.raise();
        EXPECT_EQ(Logged(), std::vector<std::string>{test.line});
    }
    EXPECT_FALSE(ChartboostHandler::interstitialLoaded);
    EXPECT_EQ(Fetches(), 0);

    // Disabled, the handler hears nothing.
    handler->set_enabled(false);
    EXPECT_EQ(C::didCacheInterstitial, nullptr);
    EXPECT_EQ(C::didPauseClickForConfirmation, nullptr);
}
} // namespace ChartboostHandlerTests
