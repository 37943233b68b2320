// The daily login overlay over the built "World" scene, played headless through the player on an
// injected day clock: a return on the next day loads "DailyLogin" over the world, which hides the
// world's GUI and holds its camera, counts the days in a row, hands out the next hot air balloon
// every second day and gives the world back on its last OK; a second overlay goes at once; the
// overlay's golden frame; and the player's own run tapping the overlay's OK buttons by path.
#include "Game/Shell/GameClock.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/PopUpChild.h"
#include "Game/World/CameraManager.h"
#include "Game/World/DailyLoginManager.h"
#include "Game/World/WorldManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfTextureSprite.h"
#include "Kits/Prefs/PrefsStore.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Tests/Sample/BuiltGameRun.h"
#include "Tests/Sample/WorldSceneRun.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace DailyLoginRunTests
{
using namespace WorldSceneRunTests;

namespace
{
using Game::GameManager;
using Game::WorldManager;

constexpr const char* kControls = "/DailyLoginHolder_Loaded/Daily Login Manager/UI Root/";

// Noon, so that a day back is one calendar day in any time zone the tests run in.
System::DateTime Today()
{
    return System::DateTime::New(2026, 6, 10, 12, 0, 0, System::DateTimeKind::Utc);
}

KestoEngine::GameObject* Find(const std::string& path)
{
    return KestoEngine::GameObject::Find(Game::GameText(path));
}

Game::DailyLoginManager* Overlay()
{
    KestoEngine::GameObject* object = Find("/DailyLoginHolder_Loaded/Daily Login Manager");
    return object != nullptr ? object->GetComponent<Game::DailyLoginManager>() : nullptr;
}

std::string LabelText(const std::string& path)
{
    KestoEngine::GameObject* object = Find(kControls + path);
    dfLabel* label = object != nullptr ? object->GetComponent<dfLabel>() : nullptr;
    return label != nullptr ? Game::GameUtf8(label->get_Text()) : "missing";
}

bool Shown(const std::string& path)
{
    KestoEngine::GameObject* object = Find(kControls + path);
    dfControl* control = object != nullptr ? object->GetComponent<dfControl>() : nullptr;
    return control != nullptr && control->get_IsVisible();
}

// Which of the world's eight balloons draw, as "01".."08" joined by spaces.
std::string VisibleBalloons()
{
    std::string visible;
    for (int stage = 1; stage <= 8; ++stage)
    {
        KestoEngine::GameObject* model = Find("HotAirBalloonPath(Clone)/HotAirBalloon0" + std::to_string(stage));
        KestoEngine::Renderer* renderer = model != nullptr ? model->GetComponent<KestoEngine::Renderer>() : nullptr;
        if (renderer != nullptr && renderer->get_enabled())
            visible += (visible.empty() ? "0" : " 0") + std::to_string(stage);
    }
    return visible.empty() ? "none" : visible;
}

// The OK of one of the overlay's panels, through the panel's popup child as its button reports.
void PressOk(const std::string& panel)
{
    KestoEngine::GameObject* object = Find(kControls + panel);
    if (Game::PopUpChild* child = object != nullptr ? object->GetComponent<Game::PopUpChild>() : nullptr)
        child->popUpDissmissedByUser();
}

// A fresh world with no popup of its own, last played a day before the injected clock.
void ReturnAfterADay(GameManager* game, int daysInARow, int rewardStep)
{
    Game::SetGameClockForTesting(Today());
    QuietWorld(game);
    game->lastPlayTime = Today().AddDays(-1.0).ToLocalTime();
    game->firstPlayDateTime = Today().AddDays(-30.0).ToLocalTime();
    game->dailyLoginCount = daysInARow;
    game->dailyRewardStep = rewardStep;
    // Enough lives that the gift-potion check opens nothing over the world.
    game->potions->At(0) = 15;
}

// A world run whose `act` is called, from the frame the overlay first shows over the world, with
// the frames since then (up to 100 frames are waited for it); the run ends when `act` answers false.
Scenario OverlayRun(std::function<void(GameManager*)> prepare, std::function<bool(int, WorldManager*)> act)
{
    auto shownAt = std::make_shared<int>(-1);
    return {std::move(prepare), [shownAt, act = std::move(act)](int frame, WorldManager* world) {
                if (world != nullptr && *shownAt < 0 && Overlay() != nullptr)
                    *shownAt = frame;
                if (*shownAt < 0)
                    return frame < 100;
                return act(frame - *shownAt, world);
            }};
}

// The game built with the daily rewards' file replaced by `text`, once per test process (its run
// children find it through `variable`).
std::string GameWithRewardsText(const char* variable, const std::string& text)
{
    static std::vector<std::unique_ptr<TemporaryDirectory>> folders;
    if (const char* built = std::getenv(variable))
        return std::string(built) + "/Game";
    folders.push_back(std::make_unique<TemporaryDirectory>());
    const std::string folder = folders.back()->Path();
    const std::string application = BuildEditedGame(folder, [&](const std::string& sources) {
        std::ofstream(sources + "/Levels/Daily Rewards/daily_rewards.txt") << text;
    });
    setenv(variable, folder.c_str(), 1);
    return application;
}

void PrintOverlay(const std::string& when, WorldManager* world)
{
    GameManager* game = GameManager::instance;
    Print(when + " holder " + (Find("/DailyLoginHolder_Loaded") != nullptr ? "shown" : "gone"));
    Print(when + " world gui " + (Find("/UI Root") != nullptr ? "shown" : "hidden"));
    Print(when + " touches " + (world->camMan->blockTouches ? "blocked" : "free"));
    Print(when + " step " + std::to_string(game->dailyRewardStep) + " days " + std::to_string(game->dailyLoginCount));
    Print(when + " balloons " + VisibleBalloons());
}

// The overlay's course by its two OKs, in frames since it showed: the day screen looked at (and
// `atScreen` run) and its OK pressed, the reward popup's OK when it shows, and the world looked
// at once the overlay has gone.
bool TwoOks(int since, WorldManager* world, const std::function<void()>& atScreen = {})
{
    if (since == 2)
    {
        PrintOverlay("screen", world);
        Print("message " + LabelText("Screen/Text"));
        if (atScreen)
            atScreen();
        PressOk("Screen");
    }
    if (since == 3)
    {
        Print(std::string("after first ok screen ") + (Shown("Screen") ? "shown" : "hidden") + " popup " +
              (Shown("Reward Popup") ? "shown" : "hidden"));
        if (Overlay() != nullptr && Shown("Reward Popup"))
            PressOk("Reward Popup");
    }
    if (since == 5)
        PrintOverlay("closed", world);
    return since < 5;
}
} // namespace

// A return on the next day through the world's loading: the overlay lies over "World" with the
// world's GUI hidden and its camera held; the message counts the days in a row; a reward due
// advances the step, restarts the count and shows the step's balloon in the popup and, alone, in
// the world; the OKs go from the day screen to the popup and then give the world back and run the
// gift-potion check.
TEST(DailyLogin, ANextDayReturnCountsTheDaysAndHandsOutEverySecondDaysBalloon)
{
    struct Case
    {
        int daysInARow; // before this return
        int rewardStep;
        bool german;
        std::string message;
        int stepAfter;
        std::string balloons; // in the world while the popup shows
    };
    const Case cases[] = {
        {2, 2, false,
         "You’ve come back to help us revive our world 3 days in a row. Here’s a thank you from the Quibs.", 3, "03"},
        {0, 0, false,
         "You’ve come back to help us revive our world 1 day in a row. Come back 1 more day in a row to earn a new "
         "upgrade!",
         0, "none"},
        {1, 7, true, "Du bist zurück, um unsere Welt zu beleben 2 Tage in Folge. Hier ein Dankeschön der Quibs.", 8, "08"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.message);
        auto prepare = [&](GameManager* game) {
            ReturnAfterADay(game, test.daysInARow, test.rewardStep);
            if (test.german)
            {
                game->LOCALISATION_ENABLED = true;
                game->LOCALISATION_LANGUAGE = 4;
            }
        };
        auto atScreen = [&] {
            const bool made = Find("UI Root/Reward Popup/BalloonyUniqueName") != nullptr;
            Print(std::string("popup balloon ") + (made ? "made" : "none"));
            // The step's balloon material on the device's variant (a "Very High" one).
            if (test.stepAfter == 0)
                return;
            KestoEngine::Texture* texture = Overlay()->mats->At((test.stepAfter - 1) / 2)->get_mainTexture();
            Print("texture " + Game::GameUtf8(texture->get_name()) + " " + std::to_string(texture->get_width()));
        };
        const RunResult run = RunWorld(
            OverlayRun(prepare, [&](int since, WorldManager* world) { return TwoOks(since, world, atScreen); }), "",
            400);
        EXPECT_EQ(run.Value("message"), test.message);
        EXPECT_EQ(run.Value("screen holder"), "shown");
        EXPECT_EQ(run.Value("screen world gui"), "hidden");
        EXPECT_EQ(run.Value("screen touches"), "blocked");
        EXPECT_EQ(run.Value("screen step"), std::to_string(test.stepAfter) + " days " +
                                                 std::to_string(test.stepAfter > test.rewardStep ? 0 : 1));
        EXPECT_EQ(run.Value("screen balloons"), test.balloons);
        const bool reward = test.stepAfter > test.rewardStep;
        EXPECT_EQ(run.Value("popup balloon"), reward ? "made" : "none");
        if (test.stepAfter > 0)
            EXPECT_EQ(run.Value("texture"), "HotAirBalloons" + std::to_string((test.stepAfter - 1) / 2 * 2 + 1) + "_High 512");
        EXPECT_EQ(run.Value("after first ok screen"), reward ? "hidden popup shown" : "hidden popup hidden");
        EXPECT_EQ(run.Value("closed holder"), "gone");
        EXPECT_EQ(run.Value("closed world gui"), "shown");
        EXPECT_EQ(run.Value("closed touches"), "free");
        EXPECT_EQ(run.Value("closed balloons"), test.balloons);
        EXPECT_TRUE(run.Logged("[CheckDailyLogin] CheckDailyPotionsExternal")) << "the gift-potion check did not run";
    }
}

// An overlay loaded while one shows goes at once: it neither renames itself, nor hides the
// world's GUI again (which the first would then never give back), nor counts the day a second
// time; the first one's two OKs still give the world back. The popup's balloon is never doubled.
TEST(DailyLogin, ASecondOverlayWhileOneShowsRemovesItselfBeforeTouchingAnything)
{
    auto act = [](int since, WorldManager* world) {
        if (since == 1)
            GameManager::instance->GoToDailyLoginScene();
        // The popup's balloon asked for again goes, and comes back the time after: never two.
        if (since == 2)
            for (const char* when : {"again", "once more"})
            {
                Overlay()->loadBalloons();
                int shown = 0;
                KestoEngine::Transform* popup = Find(std::string(kControls) + "Reward Popup")->get_transform();
                for (int i = 0; i < popup->get_childCount(); ++i)
                    shown += Game::GameUtf8(popup->GetChild(i)->get_gameObject()->get_name()) == "BalloonyUniqueName";
                Print(std::string("balloons ") + when + " " + std::to_string(shown));
            }
        if (since == 4)
        {
            int holders = 0;
            for (const char* name : {"/DailyLoginHolder", "/DailyLoginHolder_Loaded"})
                holders += Find(name) != nullptr ? 1 : 0;
            Print("holders " + std::to_string(holders));
            PrintOverlay("second", world);
            PressOk("Screen");
        }
        if (since == 5)
            PressOk("Reward Popup");
        if (since == 7)
            PrintOverlay("closed", world);
        return since < 7;
    };
    const RunResult run = RunWorld(OverlayRun([](GameManager* game) { ReturnAfterADay(game, 2, 2); }, act), "", 400);
    EXPECT_TRUE(run.Logged("[DailyLogin] An overlay is already showing: this one removes itself"));
    EXPECT_EQ(run.Value("holders"), "1");
    EXPECT_EQ(run.Value("balloons again"), "0");
    EXPECT_EQ(run.Value("balloons once more"), "1");
    EXPECT_EQ(run.Value("second step"), "3 days 0") << "the second overlay counted the day again";
    int setUps = 0;
    for (const std::string& line : run.log)
        setUps += line.rfind("rewardData[rewards].Count = ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(setUps, 1);
    EXPECT_EQ(run.Value("closed holder"), "gone");
    EXPECT_EQ(run.Value("closed world gui"), "shown");
    EXPECT_EQ(run.Value("closed touches"), "free");
}

// The rewards' file as the overlay reads it: one it cannot read is reported and leaves the day
// screen with its scene text and the step where it was, and the OK still gives the world back;
// a file without "rewards" counts none and the screen works as ever.
TEST(DailyLogin, AnUnreadableRewardsFileKeepsTheScreensTextAndOneWithoutRewardsCountsNone)
{
    struct Case
    {
        const char* variable;
        const char* text;
        const char* logged;
        const char* message;
        const char* step;
    };
    const Case cases[] = {
        {"KESTO_DAILY_REWARDS_UNREADABLE", "{\"rewards\": [", "Error reading Daily rewards data file.",
         "Welcome back to the Quibs!", "2 days 3"},
        {"KESTO_DAILY_REWARDS_WITHOUT", "{\"gifts\": [1, 2]}", "rewardData[rewards].Count = 0",
         "You’ve come back to help us revive our world 3 days in a row. Here’s a thank you from the Quibs.",
         "3 days 0"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.text);
        const std::string application = GameWithRewardsText(test.variable, test.text);
        ASSERT_FALSE(application.empty());
        const RunResult run = RunWorld(OverlayRun([](GameManager* game) { ReturnAfterADay(game, 2, 2); },
                                                  [](int since, WorldManager* world) { return TwoOks(since, world); }),
                                       "", 400, false, application);
        EXPECT_TRUE(run.Logged(test.logged));
        EXPECT_EQ(run.Value("message"), test.message);
        EXPECT_EQ(run.Value("screen step"), test.step);
        EXPECT_EQ(run.Value("closed holder"), "gone");
        EXPECT_EQ(run.Value("closed world gui"), "shown");
    }
}

// The reward popup as the player sees it: the third balloon over the dimmed world, the title
// above it, the words and the OK below.
TEST(DailyLogin, TheRewardPopupWithItsBalloonOverTheWorld)
{
    const std::string frameFile = WorldApplication() + "/../daily-login.png";
    RunWorld(OverlayRun([](GameManager* game) { ReturnAfterADay(game, 2, 2); },
                        [](int since, WorldManager*) {
                            if (since == 2)
                                PressOk("Screen");
                            return since < 30;
                        }),
             frameFile, 400);
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadFramePNG(frameFile, rgba, width, height)) << frameFile;
    ASSERT_EQ(width, 750);
    ASSERT_EQ(height, 1334);
    // The balloon's green envelope above its band (the picture's (64, 40) drawn at 1.5 times
    // from (279, 385)), the frame's night blue in its corner, the OK button's green beside its
    // tick, and the world dimmed outside the frame.
    const RGBAPixel envelope = FramePixel(rgba, width, 279 + 96, 385 + 60);
    EXPECT_GT(envelope[1], envelope[0] + 40) << "the third balloon is not green";
    EXPECT_GT(envelope[1], envelope[2] + 40) << "the third balloon is not green";
    const RGBAPixel frameColour = FramePixel(rgba, width, 120, 1000);
    EXPECT_LT(frameColour[0], 80);
    EXPECT_LT(frameColour[1], 90);
    const RGBAPixel button = FramePixel(rgba, width, 300, 925);
    EXPECT_GT(button[1], button[0] + 40) << "the OK button is not green";
    const RGBAPixel dimmed = FramePixel(rgba, width, 20, 1300);
    EXPECT_LT(dimmed[2], 200) << "the world behind the overlay is not dimmed";
    ExpectMatchesGoldenFrame(std::string(KESTO_SOURCE_DIR "/Tests/Sample/Golden/daily-login-reward.png"), width, height,
                             rgba);
}

// The player's own run on the next day: Play on the start panel, the world, and the overlay over
// it whose two OK buttons the script taps by their paths; the balloon of the step reached flies
// over the world alone, and the world comes back with its GUI and its camera.
TEST(DailyLogin, ThePlayersScriptTapsTheOverlaysOkTwice)
{
    // The run's day clock, in this process and in the run's child alike.
    Game::SetGameClockForTesting(Today());
    const std::string overlay = "DailyLoginHolder_Loaded/Daily Login Manager/UI Root/";
    const std::string script = "wait scene Start within 600\n"
                               "wait object UI Root/StartPanel(Clone)/Card/Play Game Button within 1500\n"
                               "1 tap UI Root/StartPanel(Clone)/Card/Play Game Button\n"
                               "wait scene World within 2500\n"
                               "wait object " + overlay + "Screen/OK within 100\n"
                               "10 tap " + overlay + "Screen/OK\n"
                               "wait log gameManager.dailyRewardStep 3 within 100\n"
                               "10 tap " + overlay + "Reward Popup/OK\n"
                               "wait log [CheckDailyLogin] CheckDailyPotionsExternal within 100\n"
                               "10 quit\n";
    const std::string lastPlayed = PrefsStore::Escape(Today().AddDays(-1.0).ToLocalTime().ToText());
    const std::string save = "currentStoryProgress : 1 : System.Int32 ; worldTutorialStage : 1 : System.Int32 ; "
                             "TutorialactiveTileStage : 5 : System.Int32 ; dailyLoginCount : 1 : System.Int32 ; "
                             "dailyRewardStep : 2 : System.Int32 ; lastPlayTime : " + lastPlayed + " : System.String\n";
    const std::vector<std::string> lines =
        RunWorldScript("daily-login-taps", script, save, "", [](int, WorldManager* world) {
            static std::string seen;
            if (world == nullptr)
                return;
            const std::string now = std::string(Overlay() != nullptr ? "overlay" : "world") + ", gui " +
                                    (Find("/UI Root") != nullptr ? "shown" : "hidden") + ", touches " +
                                    (world->camMan->blockTouches ? "blocked" : "free") + ", balloons " +
                                    VisibleBalloons();
            if (now != seen)
                Print("state " + now);
            seen = now;
        });
    std::vector<std::string> states;
    for (const std::string& line : lines)
        if (line.rfind("run: state ", 0) == 0)
            states.push_back(line.substr(11));
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), "world, gui shown, touches free, balloons 03");
    EXPECT_TRUE(AnyLineHolds(lines, "run: state overlay, gui hidden, touches blocked, balloons 03"));
    EXPECT_TRUE(AnyLineHolds(lines, "rewardData[rewards].Count = 8"));
    int dismissals = 0;
    for (const std::string& line : lines)
        dismissals += line.rfind("override popUp Dissmissed By User:: ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(dismissals, 2) << "each OK reports once to the overlay's popup manager";
}
} // namespace DailyLoginRunTests
