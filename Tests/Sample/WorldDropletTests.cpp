// The droplets and balloons of the built "World", played headless through the player on the
// pinned clock with seeded random numbers: the five reward slots collected at start, the droplet
// rising to its button, its flight into the bottle or its fall from a full one, the surplus lives
// droplets, the connectivity probe against the service stand-in (its probe page, its faults), the
// balloons over the tiles, and the player's own run tapping "DropletButton", also killed right
// after the collection.
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/World/DropletAwardController.h"
#include "Game/World/WorldManager.h"
#include "Kits/GuiKit/dfControl.h"
#include "Kits/Services/ServiceHub.h"
#include "Kits/Services/ServiceSettings.h"
#include "Runtime/Bindings/PlayerPrefsBindings.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Tests/ServiceStandIn/StandInClient.h"
#include "Tests/Sample/BuiltGameRun.h"
#include "Tests/Sample/WorldSceneRun.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/ServiceStandInProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace WorldDropletTests
{
using Game::GameManager;
using Game::WorldManager;
using WorldSceneRunTests::Print;
using WorldSceneRunTests::RunResult;
using WorldSceneRunTests::RunWorld;

namespace
{
constexpr char kPortVariable[] = "KESTO_WORLD_PROBE_PORT";
constexpr uint32_t kSeed = 7;

KestoEngine::GameObject* Find(const std::string& path)
{
    return KestoEngine::GameObject::Find(Game::GameText(path));
}

float Opacity(const std::string& path)
{
    KestoEngine::GameObject* object = Find(path);
    dfControl* control = object != nullptr ? object->GetComponent<dfControl>() : nullptr;
    return control != nullptr ? control->get_Opacity() : -1.0f;
}

std::string List(Game::IntArray values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i > 0 ? " " : "") + std::to_string(values->At(i));
    return text;
}

std::string Slot(GameManager* game, int slot)
{
    return Game::GameUtf8(game->GetcellaraRecentSlides(slot));
}

std::string ProbeAddress()
{
    const char* port = std::getenv(kPortVariable);
    return port != nullptr ? std::string("http://127.0.0.1:") + port + "/probe" : "";
}

// The probe asks the stand-in's probe page, as the settings file of a game beside it says; the
// engine's random numbers start from the seed.
void OnlineBesideTheStandIn()
{
    Kits::ServiceSettings settings = Kits::GetServiceSettings();
    settings.classification.probeURL = ProbeAddress();
    Kits::SetServiceSettings(settings);
    SeedScriptRandom(kSeed);
}

// A player past the tutorial who analysed slides.
void PastTheTutorial(GameManager* game)
{
    game->TutorialactiveTileStage = 5;
    game->worldTutorialStage = 1;
    game->activeTile->At(0) = game->activeTile->At(1) = -1;
    game->slidesAnalysed = 4;
    game->ShouldShowPopUpWellAnalysedPopup = false;
}

// A recent-slide entry of the slot: status, five answers, the slide's id.
std::string Entry(char status, const std::string& id)
{
    return std::string(1, status) + "-12100-" + id;
}

Game::DropletAwardController* Droplet(const char* name)
{
    KestoEngine::GameObject* object = Find(name);
    return object != nullptr ? object->GetComponent<Game::DropletAwardController>() : nullptr;
}

// A droplet of the kind in flight (several may be: an absorbed one shrinks for a few seconds).
Game::DropletAwardController* Flying(int kind)
{
    for (KestoEngine::GameObject* object : Game::DropletAwardController::Tagged())
    {
        Game::DropletAwardController* droplet = object->GetComponent<Game::DropletAwardController>();
        if (droplet != nullptr && droplet->getPotionType() == kind && Game::GameUtf8(object->get_name()) == "is_Animating")
            return droplet;
    }
    return nullptr;
}

int Count(const RunResult& run, const std::string& part)
{
    int count = 0;
    for (const std::string& line : run.log)
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}
} // namespace

class WorldDroplets : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (std::getenv(kPortVariable) != nullptr)
            return;
        s_Folder = new TemporaryDirectory();
        s_Service = new ServiceStandInProcess();
        ServiceStandInProcess::Options options;
        options.program = KESTO_SERVICE_PROGRAM;
        options.folder = s_Folder->Path();
        std::string error;
        ASSERT_TRUE(s_Service->Start(options, error)) << error;
        setenv(kPortVariable, std::to_string(s_Service->Port()).c_str(), 1);
    }

    static void TearDownTestSuite()
    {
        if (s_Service == nullptr)
            return;
        unsetenv(kPortVariable);
        delete s_Service;
        s_Service = nullptr;
        delete s_Folder;
        s_Folder = nullptr;
    }

    static std::string StandIn(const std::string& path)
    {
        const char* port = std::getenv(kPortVariable);
        return std::string("http://127.0.0.1:") + (port != nullptr ? port : "0") + path;
    }

    static inline TemporaryDirectory* s_Folder = nullptr;
    static inline ServiceStandInProcess* s_Service = nullptr;
};

// A matched slide of reward slot 2 comes back as a droplet of kind 2 (slot 4's two as two lives
// droplets, kept while the lives bottle is full); online it rises from below the screen to the
// button, whose face hides; a tap flies it into its bottle (one potion more, "POTION EARNED") and
// the bottle takes it in. A droplet of a bottle filled while it flies falls away and is lost.
TEST_F(WorldDroplets, AMatchedSlideRisesToTheButtonAndATapFliesItIntoItsBottle)
{
    const RunResult run = RunWorld(
        {[](GameManager* game) {
             OnlineBesideTheStandIn();
             PastTheTutorial(game);
             game->potions->At(0) = 15;
             game->potions->At(2) = 3;
             game->potions->At(3) = 9;
             game->AddCellaraRecentSlides(Game::GameText(Entry('N', "slide-two-0001")), 2);
             game->AddCellaraRecentSlides(Game::GameText(Entry('U', "slide-two-0002")), 2);
             game->AddCellaraRecentSlides(Game::GameText(Entry('N', "slide-lives-01")), 4);
             game->AddCellaraRecentSlides(Game::GameText(Entry('N', "slide-lives-02")), 4);
         },
         [](int frame, WorldManager* world) {
             static int offered = -1;
             static int tapped = -1;
             static int refused = -1;
             GameManager* game = GameManager::instance;
             if (frame == 0)
             {
                 Print("collected " + List(game->droplets, 5));
                 Print("slot 2 " + Slot(game, 2));
                 Print("slot 4 " + Slot(game, 4));
             }
             Game::DropletAwardController* waiting = Droplet("DropletReward");
             if (offered < 0 && waiting != nullptr)
             {
                 offered = frame;
                 Print("offered kind " + std::to_string(waiting->getPotionType()) + " online " +
                       (game->isOnline ? "yes" : "no") + " face " + std::to_string(Opacity("UI Root/HUD/DropletButton/Face")));
                 Print("rising from " + std::to_string(waiting->get_transform()->get_position().y));
             }
             if (offered >= 0 && frame == offered + 30)
             {
                 const KestoEngine::Vector3 at = waiting->get_transform()->get_position();
                 const KestoEngine::Vector3 button = Find("DropletButton")->get_transform()->get_position();
                 char text[96];
                 std::snprintf(text, sizeof(text), "resting %.2f %.2f by the button %.2f %.2f", at.x, at.y, button.x - 0.15f,
                               button.y);
                 Print(text);
                 world->TapDroplets();
                 tapped = frame;
                 Print("tapped: in flight " + std::string(Droplet("is_Animating") != nullptr ? "yes" : "no") +
                       ", waiting " + (Find("DropletReward") != nullptr ? "yes" : "no") + ", droplets " +
                       List(game->droplets, 5));
             }
             if (tapped >= 0 && refused < 0 && game->potions->At(2) == 6)
             {
                 Print("arrived after " + std::to_string(frame - tapped) + " potions " + List(game->potions, 4));
                 // The next droplet: kind 3, whose bottle fills while it flies.
                 game->droplets->At(3) = 1;
                 world->RefreshDroplets();
                 Game::DropletAwardController* next = Droplet("DropletReward");
                 Print("next kind " + std::to_string(next != nullptr ? next->getPotionType() : -1));
                 world->TapDroplets();
                 game->potions->At(3) = 15;
                 refused = frame;
             }
             if (refused >= 0 && frame == refused + 20)
             {
                 Game::DropletAwardController* falling = Flying(3);
                 Print("refused: state " + std::to_string(falling != nullptr ? falling->state : -1) + " potions " +
                       List(game->potions, 4));
             }
             if (refused >= 0 && frame == refused + 200)
             {
                 Print("gone " + std::string(Flying(3) == nullptr ? "yes" : "no") + " potions " +
                       List(game->potions, 4));
                 return false;
             }
             return frame < 500;
         }});
    EXPECT_EQ(run.Value("collected"), "2 0 1 0 0");
    EXPECT_EQ(run.Value("slot 2"), Entry('U', "slide-two-0002") + ",");
    EXPECT_EQ(run.Value("slot 4"), "");
    EXPECT_EQ(run.Value("offered kind"), "2 online yes face 0.000000");
    EXPECT_LT(std::atof(run.Value("rising from").c_str()), -1.0);
    const std::string resting = run.Value("resting");
    EXPECT_EQ(resting.substr(0, resting.find(" by")), resting.substr(resting.find("button ") + 7)) << resting;
    EXPECT_EQ(run.Value("tapped:"), "in flight yes, waiting no, droplets 2 0 0 0 0");
    EXPECT_TRUE(run.Value("arrived after").find("potions 15 0 6 9") != std::string::npos) << run.Value("arrived after");
    EXPECT_TRUE(run.Logged("[World] word POTION EARNED"));
    EXPECT_EQ(run.Value("next kind"), "3");
    EXPECT_EQ(run.Value("refused:"), "state 2 potions 15 0 6 15");
    EXPECT_EQ(run.Value("gone"), "yes potions 15 0 6 15");
    EXPECT_TRUE(run.Logged("[World] word POTION FULL"));
    EXPECT_TRUE(run.Logged("Internet is available! ;)"));
}

// The five slots at start, offline (no probe address): slot 0's kinds are drawn from {0, 0} and the
// activated special kinds (here 1 and 3), slot 1 to 3's are their own, "B" entries count as black;
// a slot without rewards ("FeckAll") or a text without any adds nothing and keeps its other
// entries. Offline no droplet is offered, the offline face shows and a tap explains why. Without a
// special kind unlocked every droplet of slot 0 goes to lives.
TEST_F(WorldDroplets, TheSlotsAreCollectedAtStartAndOfflineNoDropletIsOffered)
{
    const auto fill = [](GameManager* game, int entries) {
        for (int i = 0; i < entries; ++i)
            game->AddCellaraRecentSlides(Game::GameText(Entry('N', "tile-slide-" + std::to_string(100 + i))), 0);
    };
    const RunResult run = RunWorld(
        {[fill](GameManager* game) {
             SeedScriptRandom(kSeed);
             PastTheTutorial(game);
             game->potions->At(0) = 9;
             game->reversiSpecialPotionsActivated->At(0) = 1;
             game->reversiSpecialPotionsActivated->At(2) = 1;
             // As the last probe before this world left it.
             game->isOnline = false;
             fill(game, 24);
             game->AddCellaraRecentSlides(Game::GameText(Entry('U', "waiting-0001")), 1);
             game->AddCellaraRecentSlides(Game::GameText(Entry('C', "too-few-0001")), 1);
             game->AddCellaraRecentSlides(Game::GameText(Entry('B', "black-00001")), 3);
             game->AddCellaraRecentSlides(Game::GameText(Entry('N', "splash-0001")), 3);
         },
         [fill](int frame, WorldManager* world) {
             GameManager* game = GameManager::instance;
             if (frame == 0)
             {
                 Print("droplets " + List(game->droplets, 5));
                 Print("black " + List(game->dropletsBad, 5));
                 Print("slot 1 " + Slot(game, 1));
             }
             if (frame == 30)
             {
                 Print(std::string("offline: online ") + (game->isOnline ? "yes" : "no") + " droplet " +
                       (Find("DropletReward") != nullptr ? "yes" : "no") + " offline face " +
                       std::to_string(Opacity("UI Root/HUD/DropletButton/offline")) + " online face " +
                       std::to_string(Opacity("UI Root/HUD/DropletButton/online")));
                 world->TapDroplets();
                 // No special kind: slot 0's droplets all go to lives.
                 for (int kind = 0; kind < 3; ++kind)
                     game->reversiSpecialPotionsActivated->At(kind) = 0;
                 for (int kind = 0; kind < 5; ++kind)
                     game->droplets->At(kind) = 0;
                 fill(game, 5);
                 world->findSlideSuccessesAndPopulateDroplets();
                 Print("unlocked none " + List(game->droplets, 5));
                 return false;
             }
             return true;
         }});
    const std::string droplets = run.Value("droplets");
    int kinds[5] = {};
    ASSERT_EQ(std::sscanf(droplets.c_str(), "%d %d %d %d %d", &kinds[0], &kinds[1], &kinds[2], &kinds[3], &kinds[4]), 5);
    // Slot 3's good entry is kind 3's; the 24 of slot 0 spread over kinds 0, 1 and 3, lives the most.
    EXPECT_EQ(kinds[0] + kinds[1] + kinds[3], 25) << droplets;
    EXPECT_EQ(kinds[2], 0) << droplets;
    EXPECT_EQ(kinds[4], 0) << droplets;
    EXPECT_GT(kinds[1], 0) << droplets;
    EXPECT_GT(kinds[3], 1) << droplets;
    EXPECT_GT(kinds[0], kinds[1]) << droplets;
    EXPECT_TRUE(run.Logged("====== droplet kinds 0 0 1 3 ====== 4"));
    EXPECT_EQ(run.Value("black"), "0 0 0 1 0");
    EXPECT_TRUE(run.Logged("[Rewards] GetRewardForTile(1): FeckAll"));
    EXPECT_EQ(run.Value("slot 1"), Entry('U', "waiting-0001") + "," + Entry('C', "too-few-0001") + ",");
    EXPECT_EQ(run.Value("offline:"), "online no droplet no offline face 1.000000 online face 0.000000");
    EXPECT_TRUE(run.Logged("No Internet :("));
    EXPECT_TRUE(run.Logged("[World] popup OfflineExplanation"));
    EXPECT_EQ(run.Value("unlocked none"), "5 0 0 0 0");
}

// The lives bottle full: the lives droplets beyond it go to the activated special kinds, in passes
// of one each while four or more are left, or drawn between kinds 1 and 2 while one to three are.
TEST_F(WorldDroplets, SurplusLivesDropletsMoveToTheActivatedSpecialKinds)
{
    struct Case
    {
        int lives;
        int activated[3];
        const char* after;
    };
    static constexpr Case kCases[] = {
        {6, {1, 1, 0}, "2 2 2 0"},  // two passes of two
        {5, {1, 1, 1}, "2 1 1 1"},  // one pass of three
        {2, {1, 0, 0}, "0 2 0 0"},  // drawn, only kind 1 takes them
        {2, {0, 0, 1}, "2 0 0 0"},  // kind 3 is never drawn for a few
        {3, {0, 0, 0}, "3 0 0 0"},  // nothing unlocked: they stay
        {9, {0, 0, 0}, "9 0 0 0"},
    };
    const RunResult run = RunWorld({[](GameManager* game) {
                                        SeedScriptRandom(kSeed);
                                        PastTheTutorial(game);
                                    },
                                    [](int frame, WorldManager* world) {
                                        GameManager* game = GameManager::instance;
                                        if (frame < 2)
                                            return true;
                                        game->potions->At(0) = 15;
                                        for (const Case& entry : kCases)
                                        {
                                            for (int kind = 0; kind < 5; ++kind)
                                                game->droplets->At(kind) = kind == 0 ? entry.lives : 0;
                                            for (int kind = 0; kind < 3; ++kind)
                                                game->reversiSpecialPotionsActivated->At(kind) = entry.activated[kind];
                                            world->divideLivesExeciveDropletReserve();
                                            Print("case " + std::to_string(&entry - kCases) + " " + List(game->droplets, 4));
                                        }
                                        return false;
                                    }});
    for (const Case& entry : kCases)
        EXPECT_EQ(run.Value("case " + std::to_string(&entry - kCases)), entry.after) << entry.lives;
}

// The probe against the stand-in's probe page: with the stand-in's probe fault on (the connection
// reset) and then with an error status, "No Internet :(" every probe, the game offline and the
// offline face shown; with the faults cleared, "Internet is available! ;)" within one probe. The
// probe repeats about every 2 s.
TEST_F(WorldDroplets, TheProbeFollowsTheStandInsProbeFault)
{
    const std::string faults = StandIn("/_standin/faults");
    const RunResult run = RunWorld(
        {[faults](GameManager* game) {
             OnlineBesideTheStandIn();
             PastTheTutorial(game);
             game->isOnline = true;
             StandInTests::Post(faults, "prefix=/probe&kind=offline");
         },
         [faults](int frame, WorldManager*) {
             GameManager* game = GameManager::instance;
             if (frame == 60)
             {
                 Print(std::string("fault: online ") + (game->isOnline ? "yes" : "no") + " offline face " +
                       std::to_string(Opacity("UI Root/HUD/DropletButton/offline")));
                 StandInTests::Send("DELETE", faults);
                 StandInTests::Post(faults, "prefix=/probe&kind=error&status=503");
                 Print("error status from here");
             }
             if (frame == 120)
             {
                 Print(std::string("error status: online ") + (game->isOnline ? "yes" : "no"));
                 StandInTests::Send("DELETE", faults);
                 Print("cleared");
             }
             if (frame > 120 && game->isOnline)
             {
                 Print("online again after " + std::to_string(frame - 120));
                 return false;
             }
             return frame < 400;
         }});
    EXPECT_EQ(run.Value("fault:"), "online no offline face 1.000000");
    EXPECT_EQ(run.Value("error status:"), "online no");
    const int erroring = run.LogLine("run: error status from here");
    EXPECT_GT(run.LogLine("No Internet :("), 0);
    EXPECT_GT(erroring, 0);
    // Probes of the error status were made, each "No Internet :(".
    int offlineAfter = 0;
    for (int i = erroring; i < run.LogLine("run: cleared"); ++i)
        offlineAfter += run.log[i].find("No Internet :(") != std::string::npos ? 1 : 0;
    EXPECT_GE(offlineAfter, 1);
    // Within one probe: 2 s (40 frames) plus the request's frames.
    const int after = std::atoi(run.Value("online again after").c_str());
    EXPECT_GT(after, 0);
    EXPECT_LE(after, 60);
    EXPECT_GT(run.LogLine("Internet is available! ;)"), run.LogLine("run: cleared"));
    // Three seconds of fault: a probe about every 2 s, not every frame.
    EXPECT_GE(Count(run, "No Internet :("), 2);
    EXPECT_LE(Count(run, "No Internet :("), 6);
}

// Saved balloons show 2.4 s after the world starts, as children of their tiles: tile 12 with two
// good ones, tile 7 with a black one, tile 17 with one good and two black (the black first). A
// tap on a balloon pops it ("flyaway" or "burst", renamed "animating now") instead of starting a
// game; a good one gives a random special kind a potion and the next follows 0.8 s later; the
// first black balloon ever opens its popup and costs its lives potion only when that closes, a
// later one costs it at once.
TEST_F(WorldDroplets, BalloonsShowAfterTheStartAndPopForGiftsOrCosts)
{
    const RunResult run = RunWorld(
        {[](GameManager* game) {
             SeedScriptRandom(kSeed);
             PastTheTutorial(game);
             game->potions->At(0) = 12;
             GameManager::Cell(game->balloons, 2, 2) = 2;
             GameManager::Cell(game->balloonsBad, 2, 1) = 1;
             GameManager::Cell(game->balloons, 2, 3) = 1;
             GameManager::Cell(game->balloonsBad, 2, 3) = 2;
             game->ShouldShowPopUpForBalloonAward = false;
             game->ShouldShowPopUpForBadBalloonAward = true;
         },
         [](int frame, WorldManager* world) {
             GameManager* game = GameManager::instance;
             const auto shown = [] {
                 std::string text;
                 for (const char* name : {"good_balloon_12_number", "bad_balloon_7_number", "good_balloon_17_number",
                                          "bad_balloon_17_number"})
                     text += Find(name) != nullptr ? std::string(name) + " " : "";
                 return text;
             };
             const auto tap = [world](const char* name) {
                 world->requestTileUpgradeOrPlayReversi(Find(name));
             };
             const auto specials = [game] {
                 return game->potions->At(1) + game->potions->At(2) + game->potions->At(3);
             };
             if (frame == 44 || frame == 50)
                 Print("at " + std::to_string(frame) + " " + shown());
             if (frame == 50)
             {
                 KestoEngine::GameObject* balloon = Find("good_balloon_12_number");
                 Print(std::string("parent ") + Game::GameUtf8(balloon->get_transform()->get_parent()->get_gameObject()->get_name()) +
                       " layer " + std::to_string(balloon->get_layer()));
                 tap("bad_balloon_17_number");
                 Print("first black: lives " + std::to_string(game->potions->At(0)) + " counts " +
                       std::to_string(GameManager::Cell(game->balloons, 2, 3)) + " " +
                       std::to_string(GameManager::Cell(game->balloonsBad, 2, 3)));
                 world->popupDissmissed(Game::GameText("AlertPopUp_blackBalloon"));
                 Print("closed: lives " + std::to_string(game->potions->At(0)));
             }
             // The popped balloons' bodies, which their clips move: kept to be looked at after the taps rename them.
             static KestoEngine::Transform* goodBody = nullptr;
             static KestoEngine::Transform* blackBody = nullptr;
             const auto body = [](const char* name) {
                 KestoEngine::Transform* balloon = Find(name)->get_transform();
                 for (int32_t i = 0; i < balloon->get_childCount(); ++i)
                     if (Game::GameUtf8(balloon->GetChild(i)->get_gameObject()->get_name()) == "Body")
                         return balloon->GetChild(i);
                 return static_cast<KestoEngine::Transform*>(nullptr);
             };
             const auto motion = [](int frame) {
                 Print("motion " + std::to_string(frame) + " " + std::to_string(goodBody->get_localPosition().y) + " " +
                       std::to_string(blackBody->get_localScale().x));
             };
             if (frame == 60)
             {
                 goodBody = body("good_balloon_12_number");
                 blackBody = body("bad_balloon_7_number");
                 tap("bad_balloon_7_number");
                 Print("second black: lives " + std::to_string(game->potions->At(0)));
                 Print("specials before " + std::to_string(specials()));
                 tap("good_balloon_12_number");
                 Print("good: specials " + std::to_string(specials()) + " popped " +
                       (Find("animating now") != nullptr ? "yes" : "no") + " game " + (world->triggeringGame ? "yes" : "no") +
                       " count " + std::to_string(GameManager::Cell(game->balloons, 2, 2)));
             }
             if (frame == 61 || frame == 64 || frame == 66)
                 motion(frame);
             if (frame == 70 || frame == 80 || frame == 120)
                 Print("at " + std::to_string(frame) + " " + shown());
             return frame < 120;
         }});
    EXPECT_EQ(run.Value("at 44"), "");
    EXPECT_EQ(run.Value("at 50"), "good_balloon_12_number bad_balloon_7_number bad_balloon_17_number ");
    EXPECT_EQ(run.Value("parent"), "pfbTile12 layer 10");
    EXPECT_EQ(run.Value("first black:"), "lives 12 counts 1 1");
    EXPECT_TRUE(run.Logged("[World] popup AlertPopUp_blackBalloon"));
    EXPECT_EQ(run.Value("closed:"), "lives 9");
    EXPECT_EQ(run.Value("second black:"), "lives 6");
    EXPECT_EQ(run.Value("specials before"), "0");
    EXPECT_EQ(run.Value("good:"), "specials 3 popped yes game no count 1");
    EXPECT_TRUE(run.Logged("[World] balloon good_balloon_12_number plays \"flyaway\""));
    EXPECT_TRUE(run.Logged("[World] balloon bad_balloon_7_number plays \"burst\""));
    // Their clips start in the frame after the taps: the good one rises 90 units in 2.4 s, the
    // black one swells to 1.4 times its size in 0.15 s and is gone at 0.2 s.
    const auto motion = [&run](int frame) {
        float rise = -1.0f;
        float scale = -1.0f;
        std::sscanf(run.Value("motion " + std::to_string(frame)).c_str(), "%f %f", &rise, &scale);
        return std::pair(rise, scale);
    };
    EXPECT_NEAR(motion(61).first, 0.0f, 0.01f);
    EXPECT_NEAR(motion(64).first, 90.0f * 0.15f / 2.4f, 0.1f);
    EXPECT_NEAR(motion(66).first, 90.0f * 0.25f / 2.4f, 0.1f);
    EXPECT_NEAR(motion(61).second, 1.0f, 0.01f);
    EXPECT_NEAR(motion(64).second, 1.4f, 0.01f);
    EXPECT_NEAR(motion(66).second, 0.0f, 0.01f);
    // The next good balloon of tile 12 0.8 s (16 frames) after its pop, tile 17's good one after
    // its black one; the popped ones gone 2.4 s after their pops.
    EXPECT_EQ(run.Value("at 70"), "");
    EXPECT_EQ(run.Value("at 80"), "good_balloon_12_number good_balloon_17_number ");
    EXPECT_EQ(run.Value("at 120"), "good_balloon_12_number good_balloon_17_number ");
}

// A lives droplet flying when the countdown to a game ends is credited then (3 thirds) and adds
// nothing when it reaches its bottle, though the scene stays (the game was paused).
TEST_F(WorldDroplets, ALivesDropletCreditedByTheCountdownAddsNothingOnArrival)
{
    const RunResult run = RunWorld({[](GameManager* game) {
                                        OnlineBesideTheStandIn();
                                        PastTheTutorial(game);
                                        game->potions->At(0) = 6;
                                        game->droplets->At(0) = 1;
                                        for (int i = 0; i < game->world->Length(); ++i)
                                            game->world->At(i) = game->newWorld->At(i) = 1;
                                    },
                                    [](int frame, WorldManager* world) {
                                        GameManager* game = GameManager::instance;
                                        if (frame == 20)
                                        {
                                            Print(std::string("waiting ") + (Find("DropletReward") != nullptr ? "yes" : "no"));
                                            world->requestTileUpgradeOrPlayReversi(world->tiles->At(12));
                                            Print("committed: lives " + std::to_string(game->potions->At(0)));
                                        }
                                        // The countdown of 3 s ends at frame 80; the droplet is tapped 2 frames before.
                                        if (frame == 78)
                                        {
                                            world->paused = true;
                                            world->TapDroplets();
                                        }
                                        if (frame == 81)
                                            Print("expired: lives " + std::to_string(game->potions->At(0)) + " flying " +
                                                  (Flying(0) != nullptr ? "yes" : "no"));
                                        if (frame == 120)
                                        {
                                            Print("arrived: lives " + std::to_string(game->potions->At(0)) + " state " +
                                                  std::to_string(Flying(0) != nullptr ? Flying(0)->state : -1));
                                            return false;
                                        }
                                        return true;
                                    }});
    EXPECT_EQ(run.Value("waiting"), "yes");
    // The game's potion is charged when the game returns.
    EXPECT_EQ(run.Value("committed:"), "lives 6");
    EXPECT_EQ(run.Value("expired:"), "lives 9 flying yes");
    EXPECT_EQ(run.Value("arrived:"), "lives 9 state 3");
    EXPECT_TRUE(run.Logged("[World] The lives droplet was credited when the countdown ended: its arrival adds nothing"));
}

namespace
{
int g_KillAtWorldFrame = -1;
int g_WorldFrames = 0;

// The player's run beside the stand-in: its probe asks the stand-in from the world's first frame;
// killed with SIGKILL at the seeded frame of the world.
void BesideTheStandIn(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::TimeUpdate ||
        Game::GameUtf8(KestoEngine::Application::get_loadedLevelName()) != "World")
        return;
    if (++g_WorldFrames == 1)
        OnlineBesideTheStandIn();
    if (g_WorldFrames == g_KillAtWorldFrame)
        std::raise(SIGKILL);
}

// The save the player's run of `script` from `prefs` left (killed at world frame `killAt`, or
// run to its end when that is -1), and its console's lines in `lines`.
std::string Play(const std::string& name, const std::string& script, const std::string& prefs, int killAt,
                 std::vector<std::string>& lines)
{
    const std::string& application = WorldSceneRunTests::WorldApplication();
    const std::string scriptFile = application + "/../" + name + ".txt";
    const std::string console = application + "/../" + name + ".console.txt";
    std::ofstream(scriptFile) << script;
    const auto run = [&] {
        g_KillAtWorldFrame = killAt;
        RunPlayerInThisProcess({"-app", application, "-frames", "3000", "-frametime", "0.05", "-input", scriptFile, "-headless"},
                               console, InProcessPlayerRun{&BesideTheStandIn, true, nullptr, nullptr, prefs});
    };
    if (killAt < 0)
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "") << name;
    else
        EXPECT_EXIT(run(), ::testing::KilledBySignal(SIGKILL), "") << name;
    lines = ConsoleLines(console);
    if (std::getenv("KESTO_SHOW_CONSOLE") != nullptr)
        for (const std::string& line : lines)
            std::printf("%s\n", line.c_str());
    return SavedPrefs(console);
}

// The value of a save's entry ("key : value : type", the entries apart by " ; ").
std::string Saved(const std::string& prefs, const std::string& key)
{
    const std::string start = key + " : ";
    size_t at = prefs.find(start);
    while (at != std::string::npos && at != 0 && prefs.compare(at - 3, 3, " ; ") != 0)
        at = prefs.find(start, at + 1);
    if (at == std::string::npos)
        return "";
    at += start.size();
    return prefs.substr(at, prefs.find(" : ", at) - at);
}

const std::string kMatchedSave = "currentStoryProgress : 1 : System.Int32 ; TutorialactiveTileStage : 5 : System.Int32"
                                 " ; worldTutorialStage : 1 : System.Int32 ; slidesAnalysed : 3 : System.Int32"
                                 " ; ShouldShowPopUpWellAnalysedPopup : False : System.Boolean"
                                 " ; potions : 15,0,3,0,0,0,0 : System.String"
                                 " ; cellaraRecentSlides2 : N-12100-slide-two-0001, : System.String\n";
const std::string kToTheWorld = "wait scene Start within 600\n"
                                "wait object UI Root/StartPanel(Clone)/Card/Play Game Button within 1500\n"
                                "1 tap UI Root/StartPanel(Clone)/Card/Play Game Button\n"
                                "wait scene World within 2500\n";
} // namespace

// The player's own run: the script taps "DropletButton" and the waiting droplet flies into the
// potion of its slot, saved. Killed right after the world collected the rewards, the save holds the
// emptied slot and the droplet together, and the game started again counts it once.
TEST_F(WorldDroplets, ThePlayersScriptTapsTheDropletButtonAndAKilledRunCountsEachDropletOnce)
{
    std::vector<std::string> lines;
    const std::string played = Play("droplet-tap", kToTheWorld + "40 tap UI Root/HUD/DropletButton\n80 quit\n", kMatchedSave, -1,
                                    lines);
    EXPECT_TRUE(AnyLineHolds(lines, "[Rewards] GetRewardForTile(2): N-12100-slide-two-0001,"));
    EXPECT_TRUE(AnyLineHolds(lines, "TapDroplets"));
    // The button's tap is the button's alone: the tile under it starts no countdown.
    EXPECT_FALSE(AnyLineHolds(lines, "requestTileUpgradeOrPlayReversi"));
    EXPECT_TRUE(AnyLineHolds(lines, "[World] word POTION EARNED"));
    EXPECT_TRUE(AnyLineHolds(lines, "Internet is available! ;)"));
    EXPECT_EQ(Saved(played, "droplets"), "0,0,0,0,0");
    EXPECT_EQ(Saved(played, "potions").substr(0, 7), "15,0,6,");
    EXPECT_EQ(Saved(played, "dropletsEarned"), "1");

    const std::string killed = Play("droplet-killed", kToTheWorld, kMatchedSave, 2, lines);
    EXPECT_EQ(Saved(killed, "droplets"), "0,0,1,0,0");
    EXPECT_EQ(Saved(killed, "cellaraRecentSlides2"), "");
    const std::string again = Play("droplet-again", kToTheWorld + "30 quit\n", killed, -1, lines);
    EXPECT_EQ(Saved(again, "droplets"), "0,0,1,0,0");
    EXPECT_TRUE(AnyLineHolds(lines, "[Rewards] GetRewardForTile(2): FeckAll"));
}

// What the player sees: a droplet of kind 2 waiting on its button in the purple of its bottle, a
// lives droplet in flight with its trail, and the balloons over their tiles (the good one red, the
// black one dark), each where the test works out it stands on the screen.
TEST_F(WorldDroplets, TheFrameShowsTheDropletsAndTheBalloons)
{
    const std::string frameFile = WorldSceneRunTests::WorldApplication() + "/../droplets.png";
    const RunResult run = RunWorld(
        {[](GameManager* game) {
             OnlineBesideTheStandIn();
             PastTheTutorial(game);
             game->potions->At(0) = 6;
             game->droplets->At(0) = 1;
             game->droplets->At(2) = 1;
             GameManager::Cell(game->balloons, 2, 2) = 1;
             GameManager::Cell(game->balloonsBad, 3, 2) = 1;
         },
         [](int frame, WorldManager* world) {
             if (frame == 30 && Flying(0) == nullptr)
                 world->TapDroplets();
             if (frame < 60)
                 return true;
             const auto screen = [](const char* name, const char* what) {
                 const KestoEngine::Vector3 at = Find(name)->get_transform()->get_position();
                 const KestoEngine::Vector3 point = KestoEngine::Camera::get_main()->WorldToScreenPoint(at);
                 Print(std::string(what) + " " + std::to_string(static_cast<int>(point.x)) + " " +
                       std::to_string(static_cast<int>(point.y)));
             };
             screen("good_balloon_12_number/Body/Ball", "good");
             screen("bad_balloon_13_number/Body/Ball", "black");
             // The waiting drop's middle, from the GUI's own units (2 high about the screen's middle).
             Game::DropletAwardController* waiting = Droplet("DropletReward");
             const KestoEngine::Vector3 at = waiting->get_transform()->get_position();
             Print("kinds " + std::to_string(Flying(0) != nullptr ? 0 : -1) + " " + std::to_string(waiting->getPotionType()));
             Print("drop " + std::to_string(static_cast<int>(0.5f * ((at.x + 0.148f) * 1334.0f + 750.0f))) + " " +
                   std::to_string(static_cast<int>((at.y - 0.048f + 1.0f) * 667.0f)));
             return false;
         }},
        frameFile);
    EXPECT_EQ(run.Value("kinds"), "0 2");
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadFramePNG(frameFile, rgba, width, height)) << frameFile;
    const auto pixel = [&](const std::string& key) {
        int x = 0, y = 0;
        EXPECT_EQ(std::sscanf(run.Value(key).c_str(), "%d %d", &x, &y), 2) << key;
        return FramePixel(rgba, width, x, height - y);
    };
    const RGBAPixel good = pixel("good");
    EXPECT_TRUE(good[0] > 180 && good[1] < 140 && good[2] < 120) << "the good balloon is red: " << good[0] << " " << good[1]
                                                                  << " " << good[2];
    const RGBAPixel black = pixel("black");
    EXPECT_TRUE(black[0] < 80 && black[1] < 80 && black[2] < 90) << "the black balloon is dark";
    const RGBAPixel drop = pixel("drop");
    EXPECT_TRUE(drop[2] > drop[1] + 40 && drop[0] > drop[1]) << "the waiting drop is purple: " << drop[0] << " " << drop[1]
                                                             << " " << drop[2];
}
} // namespace WorldDropletTests
