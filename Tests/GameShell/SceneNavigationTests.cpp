// Scene changes through the loading scene: the steps of each GoTo... in order, and the loading
// scene's controller deciding on the advert, loading the next level and spinning its symbol.
#include "Game/Analysis/CelManager.h"
#include "Game/Shell/GameClock.h"
#include "Game/Shell/ChartboostHandler.h"
#include "Game/Shell/GlobalLoad.h"
#include "Game/Shell/NotificationsManager.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/GameShell/GameShellFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace SceneNavigationTests
{
using Game::GameManager;
using Game::GlobalLoad;

namespace
{
const char* const kMissingLoadScene = "Level 'LoadScene' (-1) couldn't be loaded because it has not been added to the build "
                                      "settings.\nTo add a level to the build settings use the menu File->Build Settings...";

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

class SceneNavigationTest : public GameShellTest
{
protected:
    void SetUp() override
    {
        GameShellTest::SetUp();
        game = NewGameManager();
        // Played a moment ago: the world map's daily check finds nothing to do.
        Game::SetGameClockForTesting(System::DateTime::New(2026, 5, 10, 12, 0, 0, System::DateTimeKind::Utc));
        game->lastPlayTime = Game::GameLocalNow();
        game->firstPlayDateTime = Game::GameLocalNow();
        reminder = NewObject("NotificationsManager")->AddComponent<Game::NotificationsManager>();
        reminder->SetNotificationsEnabled(true);
        classification = NewObject("CelManager")->AddComponent<Game::CelManager>();
    }

    // The steps a scene change takes, from the log and the engine calls.
    std::vector<std::string> Steps() const
    {
        std::vector<std::string> steps;
        for (const std::string& line : Logged())
        {
            for (const char* prefix : {"[Notifications] ClearInactivityNotification",
                                       "[Notifications] ScheduleInactivityNotification", "loadedLevelName",
                                       "[GameManager][Scene]", "load ", "at load", "GoToAnalysisScene",
                                       "[CheckDailyLogin] Checking"})
            {
                if (StartsWith(line, prefix))
                {
                    steps.push_back(StartsWith(line, "[Notifications] Schedule") ? prefix : line);
                    break;
                }
            }
        }
        return steps;
    }

    GameManager* game = nullptr;
    Game::NotificationsManager* reminder = nullptr;
    Game::CelManager* classification = nullptr;
};
} // namespace

// Each change: the reminder, the previous scene (read from the engine), where the player goes
// and the classification client's notice, then the loading scene, in that order.
TEST_F(SceneNavigationTest, EachChangeRunsItsStepsInOrder)
{
    struct Case
    {
        const char* target;
        std::function<void(GameManager*)> go;
        bool remindAndNotify;
        std::vector<std::string> before; // lines ahead of the common steps
        std::vector<std::string> after;  // lines behind them
    };
    const Case cases[] = {
        {"Start", [](GameManager* g) { g->GoToStartScene(); }, true, {}, {}},
        {"World", [](GameManager* g) { g->GoToWorldScene(); }, true, {}, {"[CheckDailyLogin] Checking Daily Login on GoToWorldScene"}},
        {"Help", [](GameManager* g) { g->GoToHelpScene(); }, false, {}, {}},
        {"CutScenes", [](GameManager* g) { g->GoToCutSceneScene(); }, true, {}, {}},
        {"Analysis", [](GameManager* g) { g->GoToAnalysisScene(false); }, true, {"GoToAnalysisScene(), viaGameFlow=False"}, {}},
        {"Reversi-NewUI", [](GameManager* g) { g->GoToReversiScene(); }, true, {}, {}},
        {"Intro", [](GameManager* g) { g->GoToStory(); }, true, {}, {}},
    };
    game->analysisEnteredViaGameFlow = true;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.target);
        game->currentSceneName = Text("Somewhere");
        game->nextLevelToLoad = Text("Somewhere");
        classification->slidesCachedThisScene = 5;
        SetLoadedLevelName("Previous");
        OnLevelRequest() = [this] {
            Trace("at load: current " + Utf8(game->currentSceneName) + ", next " + Utf8(game->nextLevelToLoad) +
                  ", slides fetched " + std::to_string(classification->slidesCachedThisScene));
        };
        ClearLog();
        test.go(game);

        std::vector<std::string> expected = test.before;
        if (test.remindAndNotify)
        {
            expected.push_back("[Notifications] ClearInactivityNotification");
            expected.push_back("[Notifications] ScheduleInactivityNotification");
        }
        expected.push_back("loadedLevelName");
        expected.push_back("[GameManager][Scene] Previous scene name set to: Previous");
        expected.push_back("load LoadScene");
        expected.push_back(std::string("at load: current ") + test.target + ", next " + test.target +
                           ", slides fetched " + (test.remindAndNotify ? "0" : "5"));
        expected.insert(expected.end(), test.after.begin(), test.after.end());
        EXPECT_EQ(Steps(), expected);
        EXPECT_EQ(Utf8(game->get_previousSceneName()), "Previous");
        // The engine has no such level here: it says so and the player stays where it is.
        EXPECT_TRUE(LoggedLine(kMissingLoadScene));
    }
    EXPECT_FALSE(game->analysisEnteredViaGameFlow);
    EXPECT_TRUE(game->introCutSceneViewed);
    // One reminder, whatever the number of changes.
    EXPECT_TRUE(reminder->FindIosNotificationWithAlertBody(reminder->notificationInactiveSeveralDaysMessage, false));
}

// The daily login asked for while the loading scene brings the world would be loaded over the
// loading scene and go with it: it waits for the world's arrival and is then loaded over it, once.
TEST_F(SceneNavigationTest, TheDailyLoginAskedForOnTheWayWaitsForTheSceneItGoesOver)
{
    game->currentSceneName = Text("World");
    SetLoadedLevelName("LoadScene");
    LevelRequests().clear();
    game->GoToDailyLoginScene();
    EXPECT_TRUE(LevelRequests().empty());
    EXPECT_TRUE(LoggedLine("[CheckDailyLogin] The daily login waits for \"World\" to load"));
    game->OnLevelWasLoaded(1);
    EXPECT_TRUE(LevelRequests().empty()) << "loaded over the loading scene";
    SetLoadedLevelName("World");
    for (int arrival = 0; arrival < 2; ++arrival)
        game->OnLevelWasLoaded(4);
    ASSERT_EQ(LevelRequests().size(), 1u);
    EXPECT_EQ(LevelRequests()[0].name, "DailyLogin");
    EXPECT_TRUE(LevelRequests()[0].additive);
    // Asked for over the scene it is in, it loads at once.
    game->GoToDailyLoginScene();
    EXPECT_EQ(LevelRequests().size(), 2u);
}

TEST_F(SceneNavigationTest, AnalysisKeepsHowItWasEntered)
{
    game->GoToAnalysisScene(true);
    EXPECT_TRUE(LoggedLine("GoToAnalysisScene(), viaGameFlow=True"));
    EXPECT_TRUE(game->analysisEnteredViaGameFlow);
}

// The previous scene is the one loaded when the call is made, not the one the player was
// last sent to.
TEST_F(SceneNavigationTest, ThePreviousSceneIsTheOneLoadedAtTheCall)
{
    SetLoadedLevelName("Start");
    game->GoToWorldScene();
    SetLoadedLevelName("World");
    game->GoToReversiScene();
    EXPECT_EQ(Utf8(game->get_previousSceneName()), "World");
    EXPECT_EQ(Utf8(game->currentSceneName), "Reversi-NewUI");
}

namespace
{
class LoadingSceneTest : public SceneNavigationTest
{
protected:
    // The loading scene as "LoadScene" holds it, entered from `previous` on the way to `next`.
    GlobalLoad* EnterLoadingScene(const char* previous, const char* next)
    {
        game->set_previousSceneName(Text(previous));
        game->nextLevelToLoad = Text(next);
        KestoEngine::GameObject* scene = NewObject("LoadScene");
        quad = NewObject("LoadingQuad");
        auto* load = scene->AddComponent<GlobalLoad>();
        load->go_loadingQuad = quad;
        ClearLog();
        LevelRequests().clear();
        // The engine starts the new behaviour with the frame's delayed calls.
        EndFrame();
        return load;
    }

    // The symbol's turn about its forward axis, in degrees.
    float SymbolAngle()
    {
        const KestoEngine::Quaternion rotation = quad->get_transform()->get_rotation();
        return 2.0f * std::atan2(rotation.z, rotation.w) * 180.0f / 3.14159265f;
    }

    KestoEngine::GameObject* quad = nullptr;
};
} // namespace

TEST_F(LoadingSceneTest, WithoutAnAdvertTheNextLevelLoadsAtOnce)
{
    SetEngineTime(0.0);
    GlobalLoad* load = EnterLoadingScene("Start", "World");
    const std::vector<std::string> expected = {"unload unused assets", "[Scene] Previous: Start, Next: World",
                                               "load async World"};
    std::vector<std::string> steps;
    for (const std::string& line : Logged())
        if (line == "unload unused assets" || StartsWith(line, "[Scene]") || StartsWith(line, "load "))
            steps.push_back(line);
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(load->gameManager, game);
    // A level missing from the build: the engine's error, and the loading scene stays.
    EXPECT_TRUE(LoggedContaining("Level 'World' (-1) couldn't be loaded"));
    EndFrame();
    EXPECT_EQ(KestoEngine::GameObject::Find(Text("LoadScene")), load->get_gameObject());
}

TEST_F(LoadingSceneTest, TheSymbolTurnsAStepEveryTwentiethOfASecond)
{
    SetEngineTime(10.0);
    EnterLoadingScene("Start", "World");
    EXPECT_NEAR(SymbolAngle(), -45.0f, 0.01f);
    SetEngineTime(10.04);
    EndFrame();
    EXPECT_NEAR(SymbolAngle(), -45.0f, 0.01f) << "not yet 0.05 s";
    SetEngineTime(10.05);
    EndFrame();
    EXPECT_NEAR(SymbolAngle(), -90.0f, 0.01f);
    SetEngineTime(10.10);
    EndFrame();
    EXPECT_NEAR(SymbolAngle(), -135.0f, 0.01f);
}

// No advert on the way into or out of the Reversi scene: the advert glue is not even asked.
TEST_F(LoadingSceneTest, NoAdvertNextToTheReversiScene)
{
    SetEngineTime(5000.0);
    NewObject("ChartboostHandler")->AddComponent<Game::ChartboostHandler>();
    for (const auto& [previous, next] : {std::pair{"World", "Reversi-NewUI"}, std::pair{"Reversi-NewUI", "World"}})
    {
        SCOPED_TRACE(std::string(previous) + " to " + next);
        GlobalLoad* load = EnterLoadingScene(previous, next);
        EXPECT_FALSE(load->ShouldShowAd());
        EXPECT_FALSE(LoggedContaining("[Chartboost]"));
        ASSERT_EQ(LevelRequests().size(), 1u);
        EXPECT_EQ(LevelRequests()[0].name, next);
        EXPECT_TRUE(LevelRequests()[0].async);
    }
    EnterLoadingScene("Start", "World");
    EXPECT_TRUE(LoggedLine("[Chartboost] Can't show interstitial - not yet loaded."));
}
// With an advert ready the loading scene waits for it to close, then loads.
TEST_F(LoadingSceneTest, AnAdvertShowsOnTheWayAndTheLoadFollowsItsClose)
{
    UseServices(true);
    classification->connectedAtLastConnectivityCheck = true;
    SetEngineTime(1.0);
    auto* adverts = NewObject("ChartboostHandler")->AddComponent<Game::ChartboostHandler>();
    adverts->Configure(0, 0);
    adverts->TryCacheInterstitial();
    RunServiceFrame();
    SetEngineTime(2.0);
    EnterLoadingScene("Start", "World");
    EXPECT_TRUE(LoggedLine("[Chartboost] Showing interstitial."));
    EXPECT_TRUE(LevelRequests().empty());
    RunServiceFrame(); // shown
    RunServiceFrame(); // dismissed: the loading scene goes on
    EXPECT_TRUE(LoggedLine("GlobalLoadAdClosed()"));
    ASSERT_EQ(LevelRequests().size(), 1u);
    EXPECT_EQ(LevelRequests()[0].name, "World");
    EXPECT_TRUE(LevelRequests()[0].async);
    RunServiceFrame(); // closed: nothing more to run
    EXPECT_EQ(LevelRequests().size(), 1u);
}
} // namespace SceneNavigationTests
