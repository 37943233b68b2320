// The start screen's controller: the slide counter's text, and the splash's steps (the spin,
// the countdown, the fade and its end), driven one step at a time.
#include "Game/Shell/AchievementsManager.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/StartPanelBridge.h"
#include "Game/Shell/StartManager.h"
#include "Kits/GuiKit/dfPanel.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/GameShell/GameShellFixture.h"

#include <string>

namespace StartManagerTests
{
using Game::StartManager;

TEST(SlideCounterText, PlayerCountThenCommunityCountThenEllipsis)
{
    struct Case
    {
        int32_t player;
        int32_t community;
        const char* expected;
    };
    const Case cases[] = {
        {1234567, 99, "1,234,567"}, // the player's own count wins
        {0, 2500, "2,500"},         // none yet: everyone's
        {1, 0, "1"},
        {999, 0, "999"},
        {0, 0, "\u2026"},  // neither known yet
        {-5, -1, "\u2026"}, // nothing below one counts
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.player) + " " + std::to_string(test.community));
        EXPECT_EQ(Game::SlideCounterText(test.player, test.community), test.expected);
    }
}

class StartManagerTest : public GameShellTest
{
protected:
    // A start manager mid-splash: the splash panel fully shown and its loader.
    StartManager* SplashingManager()
    {
        Game::GameManager* game = NewGameManager();
        game->showCredits = true;
        auto* manager = NewObject(StartManager::kObjectName)->AddComponent<StartManager>();
        manager->gameManager = game;
        manager->SplashGO = NewObject("Splash");
        manager->sdfp = manager->SplashGO->AddComponent<dfPanel>();
        manager->spinner = NewObject("Splash/loader");
        return manager;
    }
};

TEST_F(StartManagerTest, TheSplashSpinsCountsDownThenFadesInTenSteps)
{
    StartManager* manager = SplashingManager();
    int steps = 0;
    int firstFade = 0;
    bool gone = false;
    while (!gone && steps < 100)
    {
        gone = manager->SplashStep(0.05f);
        ++steps;
        if (firstFade == 0 && manager->sdfp != nullptr && manager->SplashGO != nullptr &&
            manager->sdfp->get_Opacity() < 1.0f)
        {
            firstFade = steps;
            EXPECT_NEAR(manager->sdfp->get_Opacity(), 0.9f, 1e-4f);
        }
    }
    ASSERT_TRUE(gone);
    // 0.8 s of 0.05 s steps run down the countdown (the step that takes it below zero fades),
    // then ten fades from opacity 1 take it below 0.06.
    EXPECT_GE(firstFade, 16);
    EXPECT_LE(firstFade, 17);
    EXPECT_EQ(steps - firstFade, 9);
    EXPECT_EQ(manager->SplashGO, nullptr);
    EXPECT_FALSE(manager->gameManager->showCredits);
    // Without a start prefab the start panel cannot open, which is said once.
    EXPECT_TRUE(LoggedContaining("[StartManager] No StartPrefab to open"));
}

TEST_F(StartManagerTest, TheDailyLoginScreenHoldsTheSplash)
{
    StartManager* manager = SplashingManager();
    NewObject("DailyLoginHolder_Loaded");
    const float angle = manager->spinner->get_transform()->get_eulerAngles().z;
    for (int step = 0; step < 40; ++step)
        EXPECT_FALSE(manager->SplashStep(0.05f));
    EXPECT_FLOAT_EQ(manager->timer, StartManager::kSplashSeconds);
    EXPECT_FLOAT_EQ(manager->sdfp->get_Opacity(), 1.0f);
    EXPECT_FLOAT_EQ(manager->spinner->get_transform()->get_eulerAngles().z, angle);
}

TEST_F(StartManagerTest, EachStepTurnsTheLoaderAndLowersTheTimerByTheFrameTime)
{
    StartManager* manager = SplashingManager();
    EXPECT_FALSE(manager->SplashStep(0.02f));
    EXPECT_NEAR(manager->timer, StartManager::kSplashSeconds - 0.02f, 1e-6f);
    // A turn of -45 degrees about the forward axis reads as 315.
    EXPECT_NEAR(manager->spinner->get_transform()->get_eulerAngles().z, 315.0f, 1e-3f);
}
} // namespace StartManagerTests

namespace StartManagerTests
{
// A panel button that switches shows the panel's loading notice at the press and opens the next
// panel in the late update of the same frame, once.
TEST_F(StartManagerTest, ABridgeSwitchShowsTheLoadingNoticeThenOpensThePanelInTheLateUpdate)
{
    NewGameManager();
    auto* manager = NewObject(StartManager::kObjectName)->AddComponent<StartManager>();
    manager->CreditsPrefab = NewObject("Credits Prefab");
    manager->CreditsPrefab->AddComponent<dfPanel>();
    auto* bridge = NewObject("StartPanel")->AddComponent<Game::StartPanelBridge>();
    bridge->Start();
    ASSERT_EQ(bridge->sm, manager);
    bridge->loading = NewObject("StartPanel/Loading")->AddComponent<dfLabel>();
    bridge->loading->set_IsVisible(false);

    bridge->open_Credits();
    EXPECT_TRUE(bridge->loading->get_IsVisible());
    EXPECT_EQ(manager->CreditsGO, nullptr);
    bridge->LateUpdate();
    KestoEngine::GameObject* credits = manager->CreditsGO;
    ASSERT_NE(credits, nullptr);
    bridge->LateUpdate();
    EXPECT_EQ(manager->CreditsGO, credits);
}

// Signed out, the achievements button replaces the panel by the sign-in panel; a missing prefab is
// one logged error and the panel open stays.
TEST_F(StartManagerTest, TheAchievementsButtonOpensTheSignInPanelInPlaceOfTheStartPanel)
{
    NewGameManager();
    auto* manager = NewObject(StartManager::kObjectName)->AddComponent<StartManager>();
    manager->open_Achievements();
    EXPECT_TRUE(LoggedContaining("[StartManager] No AchievementsManagerPrefab to sign in with"));

    manager->AchievementsManagerPrefab = NewObject("Achievements Manager Prefab");
    manager->AchievementsManagerPrefab->AddComponent<Game::AchievementsManager>();
    manager->AchievementsPrefab = NewObject("Sign-in Prefab");
    manager->AchievementsPrefab->AddComponent<dfPanel>();
    manager->StartGO = NewObject("StartPanel(Clone)");
    manager->open_Achievements();
    ASSERT_NE(manager->AchievementsGO, nullptr);
    EXPECT_EQ(Game::GameUtf8(manager->AchievementsGO->get_name()), "Achievements Popup");
    EXPECT_EQ(manager->StartGO, nullptr);
    // The panel made from the prefab is the test's to end: later tests find the sign-in panel by
    // its name.
    KestoEngine::Object::DestroyImmediate(manager->AchievementsGO);
}
} // namespace StartManagerTests
