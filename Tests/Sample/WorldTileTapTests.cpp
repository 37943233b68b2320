// The road of a game on the built "World", played headless through the player on the pinned
// clock: the tap with its gates, the countdown to the analysis scene, the potion buttons, the
// settling of a returning game with its upgrade and the end-of-world bookkeeping.
#include "Game/Shell/AchievementTable.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/World/CameraManager.h"
#include "Game/World/WorldManager.h"
#include "Game/World/WorldReversiLevelLoader.h"
#include "Game/World/popupWordsManager.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfControl.h"
#include "Kits/GuiKit/dfLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Runtime/Foundation/Log/Console.h"
#include "ScriptingAPI/Application/Application.h"
#include "Tests/Sample/BuiltGameRun.h"
#include "Tests/Sample/WorldSceneRun.h"
#include "Tests/Support/GoldenFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <cstdio>

namespace WorldTileTapTests
{
using WorldSceneRunTests::Print;
using WorldSceneRunTests::RunResult;
using WorldSceneRunTests::RunWorld;

namespace
{
using Game::GameManager;
using Game::WorldManager;

KestoEngine::GameObject* Find(const std::string& path)
{
    return KestoEngine::GameObject::Find(Game::GameText(path));
}

// Every tile at `level`, no game pending, the tutorial over.
void SetWorld(GameManager* game, int level)
{
    for (int i = 0; i < game->world->Length(); ++i)
        game->world->At(i) = game->newWorld->At(i) = level;
    game->activeTile->At(0) = game->activeTile->At(1) = -1;
    game->TutorialactiveTileStage = 5;
    game->worldTutorialStage = 1;
    game->ReversiReturnSuccessfully = -1;
}

std::string Text(KestoEngine::GameObject* object)
{
    dfLabel* label = object != nullptr ? object->GetComponent<dfLabel>() : nullptr;
    return label != nullptr ? Game::GameUtf8(label->get_Text()) : "none";
}

bool Shown(const std::string& path)
{
    KestoEngine::GameObject* object = Find(path);
    dfControl* control = object != nullptr ? object->GetComponent<dfControl>() : nullptr;
    return control != nullptr && control->get_IsVisible();
}

// Which of a potion's four bottle sprites shows; -1 for none, 9 for more than one.
int Bottle(int potion)
{
    int shown = -1;
    for (int sprite = 0; sprite < 4; ++sprite)
        if (Shown("UI Root/HUD/Potions/Potion " + std::to_string(potion) + "/lable" + std::to_string(sprite)))
            shown = shown < 0 ? sprite : 9;
    return shown;
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", value);
    return text;
}

int Count(const RunResult& run, const std::string& part)
{
    return static_cast<int>(std::count_if(run.log.begin(), run.log.end(),
                                          [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

int AchievementIndex(const char* title)
{
    return static_cast<int>(std::find(Game::kAchievementTitles.begin(), Game::kAchievementTitles.end(), std::string(title)) -
                            Game::kAchievementTitles.begin());
}

constexpr int kTapFrame = 30;
} // namespace

// Lives at 7 thirds: the tap commits the game, shows the potion spent at once, flashes the tile to
// white and back every half second, flies the camera in and, three seconds on, leaves for the
// analysis scene with the tile's Reversi level reserved.
TEST(WorldTileTaps, ATapCommitsTheGameAndTheCountdownLeavesForTheAnalysis)
{
    const RunResult run = RunWorld({[](GameManager* game) {
                                        SetWorld(game, 1);
                                        game->potions->At(0) = 7;
                                        game->SlideRefID = 2;
                                        game->SetreversiLevelProgress(12);
                                    },
                                    [](int frame, WorldManager* world) {
                                        GameManager* game = GameManager::instance;
                                        if (world == nullptr)
                                        {
                                            Print("left at " + std::to_string(frame));
                                            Print("reserved " + std::to_string(GameManager::Cell(game->reversiReservedLevelTiles, 2, 2)));
                                            Print("lives after " + std::to_string(game->potions->At(0)));
                                            Print("progress " + std::to_string(game->GetreversiLevelProgress()));
                                            return false;
                                        }
                                        if (frame == kTapFrame)
                                        {
                                            Print("lives before " + Text(Find("UI Root/HUD/Potions/Potion 0/Count")));
                                            world->requestTileUpgradeOrPlayReversi(world->tiles->At(12));
                                            Print("lives shown " + Text(Find("UI Root/HUD/Potions/Potion 0/Count")));
                                            Print("slide ref " + std::to_string(game->SlideRefID));
                                            Print("active " + std::to_string(game->activeTile->At(0)) + " " +
                                                  std::to_string(game->activeTile->At(1)));
                                            Print(std::string("flying in ") + (world->camMan->shouldLookAt ? "yes" : "no"));
                                        }
                                        if (frame >= kTapFrame)
                                        {
                                            const KestoEngine::Color colour =
                                                world->tiles->At(12)->get_renderer()->get_material()->get_color();
                                            Print("red " + std::to_string(frame - kTapFrame) + " " + Number(colour.r));
                                        }
                                        return frame < 200;
                                    }});
    EXPECT_EQ(run.Value("lives before"), "2");
    EXPECT_EQ(run.Value("lives shown"), "1");
    EXPECT_EQ(run.Value("slide ref"), "0");
    EXPECT_EQ(run.Value("active"), "2 2");
    EXPECT_EQ(run.Value("flying in"), "yes");
    // Six half-second flashes: white at each half second's end of an odd step, back between.
    const double start = std::atof(run.Value("red 0").c_str());
    EXPECT_GT(std::atof(run.Value("red 10").c_str()), 0.97);
    EXPECT_NEAR(std::atof(run.Value("red 20").c_str()), start, 0.05);
    EXPECT_GT(std::atof(run.Value("red 30").c_str()), 0.97);
    EXPECT_NEAR(std::atof(run.Value("red 60").c_str()), start, 0.05);
    // Three seconds after the tap (60 frames) the game leaves through the loading scene.
    const int going = run.LogLine("Going to analysis scene. triggeringGame: True");
    ASSERT_GE(going, 0);
    EXPECT_GT(going, run.LogLine("run: red 59 "));
    EXPECT_LT(going, run.LogLine("run: red 61 "));
    EXPECT_TRUE(std::any_of(run.log.begin() + going, run.log.end(),
                            [](const std::string& line) { return line == "run: scene LoadScene"; }));
    // The tile's level is the one the progress stood at; the progress moves past it.
    EXPECT_EQ(run.Value("reserved"), "12");
    EXPECT_EQ(run.Value("progress"), "13");
    EXPECT_TRUE(run.Logged("[World] Reversi level 12 reserved, objective "));
    // The potion is charged on the return, not here.
    EXPECT_EQ(run.Value("lives after"), "7");
    EXPECT_EQ(Count(run, "Going to analysis scene."), 1);
}

// The gates, one after another in one run: with one third of lives potion no game starts, the
// bottle shakes and the popup comes only the first two times; a finished tile and, in the
// tutorial, an unmarked tile are refused; an object without a tile is ignored; potion button 3
// goes to the analysis for its potion and spends nothing.
TEST(WorldTileTaps, TheGatesRefuseAGameAndThePotionButtonGoesToTheAnalysis)
{
    const RunResult run = RunWorld(
        {[](GameManager* game) {
             SetWorld(game, 1);
             game->potions->At(0) = 1;
             game->noPotionsLeftPopUpCount = 0;
             GameManager::Cell(game->world, 2, 1) = 6; // tile 7
         },
         [](int frame, WorldManager* world) {
             GameManager* game = GameManager::instance;
             if (world == nullptr)
             {
                 Print("left slide ref " + std::to_string(game->SlideRefID));
                 Print("left lives " + std::to_string(game->potions->At(0)));
                 Print(std::string("direct ") + (game->DirectlyGoneIntoSlideAnalysisFromWorld ? "yes" : "no"));
                 return false;
             }
             if (frame == 20 || frame == 22 || frame == 24)
                 world->requestTileUpgradeOrPlayReversi(world->tiles->At(12));
             if (frame == 25)
                 Print("active after refusals " + std::to_string(game->activeTile->At(0)));
             if (frame == 26)
             {
                 game->potions->At(0) = 15;
                 Print("case finished tile");
                 world->requestTileUpgradeOrPlayReversi(world->tiles->At(7));
                 Print("case tutorial");
                 game->TutorialactiveTileStage = 1; // tile 17 marked
                 world->requestTileUpgradeOrPlayReversi(world->tiles->At(12));
                 Print("case no tile");
                 world->requestTileUpgradeOrPlayReversi(Find("UI Root/HUD"));
                 Print("case potion");
                 Print("counting " + std::string(world->ShouldRunGoToAnalysisSceneTimer ? "yes" : "no"));
                 Find("UI Root/HUD/Potions/Potion 3")->GetComponent<dfButton>()->DoClick();
             }
             return frame < 60;
         }});
    EXPECT_EQ(Count(run, "[World] popup noPotionsLeftPopUp"), 2);
    EXPECT_EQ(Count(run, "[World] potion 0 shakes"), 3);
    EXPECT_EQ(run.Value("active after refusals"), "-1");
    EXPECT_EQ(Count(run, "Playing game trigger"), 0);
    EXPECT_EQ(run.Value("counting"), "no");
    EXPECT_TRUE(run.Logged("should PotionTapped3"));
    EXPECT_EQ(run.Value("left slide ref"), "3");
    EXPECT_EQ(run.Value("left lives"), "15");
    EXPECT_EQ(run.Value("direct"), "yes");
    EXPECT_TRUE(run.Logged("Going to analysis scene. triggeringGame: False"));
}

namespace
{
// A world start that follows a game on tile 12 (shown and earned 2, its Reversi level 5
// reserved), lives at 7 thirds, 49 tiles upgraded so far, the tutorial over.
void ReturnFromTheGame(GameManager* game, int result)
{
    SetWorld(game, 2);
    game->activeTile->At(0) = game->activeTile->At(1) = 2;
    game->potions->At(0) = 7;
    game->ReversiReturnSuccessfully = result;
    game->NumberOfWorldTilesUpgraded = 49;
    game->SetreversiLevelProgress(5);
    game->CalculateReversiLevel();
}

// Each frame's look at the returning game: the counts at once, the tile's levels and its effect,
// the word on screen and whether the camera is held.
bool WatchTheReturn(int frame, WorldManager* world)
{
    GameManager* game = GameManager::instance;
    if (frame == 1)
    {
        Print("lives " + std::to_string(game->potions->At(0)) + " bottle " + std::to_string(Bottle(0)));
        Print("earned " + std::to_string(GameManager::Cell(game->newWorld, 2, 2)));
        Print("reserved " + std::to_string(GameManager::Cell(game->reversiReservedLevelTiles, 2, 2)));
        Print("stage " + std::to_string(game->TutorialactiveTileStage));
        Print("result " + std::to_string(game->ReversiReturnSuccessfully));
        Print("friend before " + std::to_string(game->AchievementRefBools->At(AchievementIndex("Friend Of The Quibs"))));
    }
    KestoEngine::GameObject* word = Find("wordPopup_LAND IMPROVED");
    Print("frame " + std::to_string(frame) + " shown " + std::to_string(GameManager::Cell(game->world, 2, 2)) +
          (Find("tileParticle") != nullptr ? " particles" : "") + (word != nullptr ? " word" : "") +
          (world->camMan->paused ? " held" : ""));
    if (frame == 30)
    {
        Print("upgraded " + std::to_string(game->NumberOfWorldTilesUpgraded));
        Print("friend after " + std::to_string(game->AchievementRefBools->At(AchievementIndex("Friend Of The Quibs"))));
    }
    return frame < 70;
}

// The first frame whose line holds `part` ("frame N shown ..."); -1 when none does.
int FirstFrame(const RunResult& run, const std::string& part)
{
    for (const std::string& line : run.printed)
        if (line.compare(0, 6, "frame ") == 0 && line.find(part) != std::string::npos)
            return std::atoi(line.c_str() + 6);
    return -1;
}

int FirstFrameWithout(const RunResult& run, const std::string& part)
{
    for (const std::string& line : run.printed)
        if (line.compare(0, 6, "frame ") == 0 && line.find(part) == std::string::npos)
            return std::atoi(line.c_str() + 6);
    return -1;
}
} // namespace

// Back from the game, won or lost: the game's potion is charged either way (7 thirds become 4,
// the bottle a third full); a won level raises the earned level, clears the reservation and
// moves the tutorial on, and a second of particles later the tile shows its new level with
// "LAND IMPROVED" and the camera is let go one second after; a lost one changes no level and
// lets the camera go after a second.
TEST(WorldTileTaps, TheReturnChargesTheGameAndAWonLevelRaisesTheTile)
{
    {
        const RunResult won = RunWorld({[](GameManager* game) { ReturnFromTheGame(game, 1); }, &WatchTheReturn});
        EXPECT_EQ(won.Value("lives"), "4 bottle 1");
        EXPECT_EQ(won.Value("earned"), "3");
        EXPECT_EQ(won.Value("reserved"), "0");
        EXPECT_EQ(won.Value("stage"), "6");
        EXPECT_EQ(won.Value("result"), "-1");
        EXPECT_TRUE(won.Logged("Start matching with 2"));
        EXPECT_EQ(won.Value("frame 1"), "shown 2 particles held");
        const int raised = FirstFrame(won, "shown 3");
        EXPECT_GE(raised, 19);
        EXPECT_LE(raised, 22);
        EXPECT_NE(won.Value("frame " + std::to_string(raised)).find("word"), std::string::npos);
        // Let go one second after the step.
        const int free = FirstFrameWithout(won, "held");
        EXPECT_GE(free - raised, 19);
        EXPECT_LE(free - raised, 22);
        // 49 tiles became 50: the third of the counted achievements is earned with the step.
        EXPECT_EQ(won.Value("upgraded"), "50");
        EXPECT_EQ(won.Value("friend before"), "0");
        EXPECT_EQ(won.Value("friend after"), "1");
        EXPECT_EQ(Count(won, "Upgrade finished: shown 3, earned 3"), 1);
    }
    {
        const RunResult lost = RunWorld({[](GameManager* game) { ReturnFromTheGame(game, 0); }, &WatchTheReturn});
        EXPECT_EQ(lost.Value("lives"), "4 bottle 1");
        EXPECT_EQ(lost.Value("earned"), "2");
        EXPECT_EQ(lost.Value("reserved"), "5");
        EXPECT_EQ(lost.Value("stage"), "5");
        EXPECT_EQ(FirstFrame(lost, "shown 3"), -1);
        EXPECT_EQ(FirstFrame(lost, "particles"), -1);
        const int free = FirstFrameWithout(lost, "held");
        EXPECT_GE(free, 19);
        EXPECT_LE(free, 23);
        EXPECT_EQ(lost.Value("upgraded"), "49");
    }
}

// A scene with two upgrade effects only and a misnamed HUD backing: the upgrade is named once and
// plays without particles, the tile still raised; the missing backing is named once however often
// the HUD updates.
TEST(WorldTileTaps, AShortEffectListAndAMissingHudObjectAreNamedOnce)
{
    const RunResult run = RunWorld({[](GameManager* game) { ReturnFromTheGame(game, 1); },
                                    [](int frame, WorldManager* world) {
                                        if (frame >= 5 && frame <= 7)
                                            world->UpdatePotionLabels();
                                        if (Find("tileParticle") != nullptr)
                                            Print("particles");
                                        if (frame == 30)
                                            Print("shown " + std::to_string(GameManager::Cell(GameManager::instance->world, 2, 2)));
                                        return frame < 30;
                                    }},
                                   "", 600, true);
    EXPECT_EQ(Count(run, "[World] TilePartilePrefabs has no effect at entry 4 (2 entries)"), 1);
    EXPECT_FALSE(run.Printed("particles"));
    EXPECT_EQ(run.Value("shown"), "3");
    EXPECT_EQ(Count(run, "[World] The HUD object \"UI Root/HUD/Potions/PotionButtonBack 2\" is missing"), 1);
}

namespace
{
float WordOpacity()
{
    KestoEngine::GameObject* label = Find("wordPopup_LAND IMPROVED/dfLabel");
    return label != nullptr ? label->GetComponent<dfLabel>()->get_Opacity() : -1.0f;
}

std::string Flag(const char* title)
{
    return std::to_string(GameManager::instance->AchievementRefBools->At(AchievementIndex(title)));
}

void LookAtThePotions(WorldManager* world)
{
    GameManager* game = GameManager::instance;
    for (int thirds : {0, 2, 3, 7, 12, 14, 15})
    {
        Game::IntArray pair = WorldManager::converdropletsIntoPotionNumber(thirds);
        Print("convert " + std::to_string(thirds) + " " + std::to_string(pair->At(0)) + " " + std::to_string(pair->At(1)));
    }
    for (int lives : {0, 4, 6, 14, 15})
    {
        game->potions->At(0) = lives;
        world->UpdatePotionLabels();
        Print("lives " + std::to_string(lives) + " bottle " + std::to_string(Bottle(0)) + " refill " +
              (Shown("UI Root/HUD/Potions/Potion 0/PotionButton") ? "shown" : "hidden") + " backing " +
              (Shown("UI Root/HUD/Potions/PotionButtonBack 0") ? "shown" : "hidden"));
    }
    game->reversiSpecialPotionsActivated->At(0) = 1;
    game->reversiSpecialPotionsActivated->At(1) = 0;
    game->potions->At(1) = 13;
    const bool gained = world->updatePotionToNextLevel(1);
    Print("gain " + std::string(gained ? "true" : "false") + " " + std::to_string(game->potions->At(1)) + " whole " +
          std::to_string(game->reversiSpecialPotions->At(0)) + " shown " + Text(Find("UI Root/HUD/Potions/Potion 1/Count")));
    const bool second = world->updatePotion(2);
    Print("third " + std::string(second ? "true" : "false") + " " + std::to_string(game->potions->At(2)) + " bottle " +
          std::to_string(Bottle(2)));
    for (int potion = 1; potion <= 2; ++potion)
        Print("opacity " + std::to_string(potion) + " " +
              Number(Find("UI Root/HUD/Potions/Potion " + std::to_string(potion))->GetComponent<dfControl>()->get_Opacity()));
}

void LookAtTheLevelReader(WorldManager* world)
{
    for (const char* text : {"3 5", "x", "", "9"})
        Print(std::string("objective of \"") + text + "\" " + std::to_string(Game::WorldReversiLevelLoader::ObjectiveModeOf(text)));
    Game::WorldReversiLevelLoader* levels = world->GetComponent<Game::WorldReversiLevelLoader>();
    Print("level 5 objective " + std::to_string(levels->LoadLevel(5)));
    Print("level 99999 objective " + std::to_string(levels->LoadLevel(99999)));
}

void LookAtTheEndOfTheWorld(WorldManager* world)
{
    GameManager* game = GameManager::instance;
    game->CompleteWorldCount = 0;
    world->TriggerEndofWorldAchievement();
    Print("first end " + std::to_string(game->CompleteWorldCount) + " " + std::to_string(game->GetreversiLevelProgress()) +
          " " + std::to_string(game->GetreversiLevelToServe()) + " champion " + Flag("Champion Of The Quibs"));
    // Without the achievements object the reports are skipped, the bookkeeping is not.
    world->am = nullptr;
    game->SetreversiLevelProgress(3);
    world->TriggerEndofWorldAchievement();
    Print("second end " + std::to_string(game->CompleteWorldCount) + " " + std::to_string(game->GetreversiLevelProgress()) +
          " extraquibinary " + Flag("Extraquibinary"));
    world->openEndWorldUI();
    world->openEndWorldUI();
    KestoEngine::GameObject* panel = Find("endUI");
    Print("end panel " + std::string(panel != nullptr ? "shown" : "missing") + " z " +
          std::to_string(panel != nullptr ? panel->GetComponent<dfControl>()->get_ZOrder() : -1) + " under " +
          (panel != nullptr && panel->get_transform()->get_parent() != nullptr
               ? Game::GameUtf8(panel->get_transform()->get_parent()->get_gameObject()->get_name())
               : "nothing") +
          " text " + Text(Find("endUI/dfSprite/dfLabel")));
    for (int i = 0; i < game->world->Length(); ++i)
        game->world->At(i) = game->MAX_WORLDCOLOURID;
    const bool ended = world->ShouldWeTriggerEndAnimation();
    Print(std::string("end of world ") + (ended ? "yes" : "no") + " hud " + (world->hud->get_IsVisible() ? "shown" : "hidden"));
}
} // namespace

// The potions as tables, the floating word's life and the word it drops, the level objective
// reader, and the end of the world's bookkeeping and panel, in one run of the built world.
TEST(WorldTileTaps, PotionsWordsLevelObjectivesAndTheEndOfTheWorld)
{
    const RunResult run = RunWorld({[](GameManager* game) { SetWorld(game, 1); },
                                    [](int frame, WorldManager* world) {
                                        if (frame == 10)
                                            world->wordspopup->newWordPopUpbyID(0, false);
                                        if (frame == 12)
                                            world->wordspopup->newWordPopUpbyID(4, false);
                                        if (frame >= 10 && frame <= 70)
                                            Print("word " + std::to_string(frame - 10) + " " + Number(WordOpacity()));
                                        if (frame == 80)
                                        {
                                            LookAtThePotions(world);
                                            LookAtTheLevelReader(world);
                                            LookAtTheEndOfTheWorld(world);
                                        }
                                        return frame < 85;
                                    }});
    // convert(n) = {whole potions, thirds left}.
    const char* const kConverted[] = {"0 0 0", "2 0 2", "3 1 0", "7 2 1", "12 4 0", "14 4 2", "15 5 0"};
    for (const char* entry : kConverted)
        EXPECT_TRUE(run.Printed(std::string("convert ") + entry)) << entry;
    const char* const kLives[] = {"0 bottle 0 refill shown backing shown", "4 bottle 1 refill shown backing shown",
                                  "6 bottle 3 refill shown backing shown", "14 bottle 2 refill shown backing shown",
                                  "15 bottle 3 refill hidden backing hidden"};
    for (const char* entry : kLives)
        EXPECT_TRUE(run.Printed(std::string("lives ") + entry)) << entry;
    // A special kind at 13 gaining a potion is clipped at the cap of 15 thirds.
    EXPECT_EQ(run.Value("gain"), "false 15 whole 5 shown 5");
    EXPECT_TRUE(run.Logged("[World] word POTION FULL"));
    EXPECT_EQ(run.Value("third"), "true 1 bottle 1");
    EXPECT_EQ(run.Value("opacity 1"), "1.00");
    EXPECT_EQ(run.Value("opacity 2"), "0.33");
    // The word fades in over ten frames, stays two seconds, fades out and is gone; the word asked
    // meanwhile without override is dropped.
    EXPECT_EQ(run.Value("word 0"), "0.00");
    EXPECT_EQ(run.Value("word 5"), "0.50");
    EXPECT_EQ(run.Value("word 10"), "1.00");
    EXPECT_EQ(run.Value("word 40"), "1.00");
    EXPECT_LT(std::atof(run.Value("word 47").c_str()), 0.5);
    EXPECT_EQ(run.Value("word 60"), "-1.00");
    EXPECT_GT(run.LogLine("[World] word POTION EARNED"), run.LogLine("run: word 60 "));
    // The level file's first character.
    EXPECT_EQ(run.Value("objective of \"3 5\""), "3");
    EXPECT_EQ(run.Value("objective of \"x\""), "0");
    EXPECT_EQ(run.Value("objective of \"\""), "0");
    EXPECT_EQ(run.Value("level 5 objective"), "5");
    EXPECT_EQ(run.Value("level 99999 objective"), "0");
    EXPECT_TRUE(run.Logged("[World] The level file \"Levels Linear 1/reversilevel99999\" cannot be read"));
    // The first world's end: reported, counted, the levels restart at the start table's entry 1;
    // the second, with no achievements object, is counted and restarts all the same.
    EXPECT_EQ(run.Value("first end"), "1 176 176 champion 1");
    EXPECT_EQ(run.Value("second end"), "2 176 extraquibinary 0");
    EXPECT_EQ(run.Value("end panel"), "shown z 8 under UI Root text You have revived the whole world!");
    EXPECT_EQ(run.Value("end of world"), "yes hud hidden");
}

namespace
{
// The save of a player whose story has been read.
constexpr char kStoryRead[] = "currentStoryProgress : 1 : System.Int32\n";

// A save entry of a 5 x 5 grid with every cell at `value`.
std::string GridEntry(const char* key, int value)
{
    std::string row;
    for (int i = 0; i < 5; ++i)
        row += (i > 0 ? "," : "") + std::to_string(value);
    std::string text = std::string(key) + " : ";
    for (int i = 0; i < 5; ++i)
        text += (i > 0 ? ";" : "") + row;
    return text + " : System.String";
}

// A save left by a won level on tile 12 (shown and earned 2) before the world was seen again
// (the save's entries stand apart by " ; ").
std::string WonLevelPending()
{
    return "currentStoryProgress : 1 : System.Int32 ; " + GridEntry("world", 2) + " ; " + GridEntry("newWorld", 2) +
           " ; activeTile : 2,2 : System.String"
           " ; potions : 7,0,0,0,0,0,0 : System.String"
           " ; ReversiReturnSuccessfully : 1 : System.Int32"
           " ; TutorialactiveTileStage : 5 : System.Int32"
           " ; worldTutorialStage : 1 : System.Int32\n";
}

// The value of a save's entry ("key : value : type"); empty when the save has none.
std::string SavedValue(const std::string& prefs, const std::string& key)
{
    const std::string start = key + " : ";
    for (size_t at = 0; at < prefs.size();)
    {
        size_t end = prefs.find(" ; ", at);
        end = end == std::string::npos ? prefs.size() : end;
        std::string entry = prefs.substr(at, end - at);
        while (!entry.empty() && (entry.back() == '\n' || entry.back() == ' '))
            entry.pop_back();
        while (!entry.empty() && (entry.front() == '\n' || entry.front() == ' '))
            entry.erase(0, 1);
        if (entry.compare(0, start.size(), start) == 0)
            return entry.substr(start.size(), entry.rfind(" : ") - start.size());
        at = end + 3;
    }
    return "";
}

// The world's tile 12 as a save holds it: "shown earned lives".
std::string TileTwelveSaved(const std::string& prefs)
{
    const auto cell = [](const std::string& grid) {
        // Row 2, column 2 of the five rows of five.
        size_t at = 0;
        for (int separators = 0; separators < 12 && at != std::string::npos; ++separators)
            at = grid.find_first_of(",;", at) + 1;
        return at == std::string::npos || at == 0 ? std::string("?") : grid.substr(at, grid.find_first_of(",;", at) - at);
    };
    const std::string potions = SavedValue(prefs, "potions");
    return cell(SavedValue(prefs, "world")) + " " + cell(SavedValue(prefs, "newWorld")) + " " +
           potions.substr(0, potions.find(','));
}

const std::string kToTheWorld = "wait scene Start within 600\n"
                                "wait object UI Root/StartPanel(Clone)/Card/Play Game Button within 1500\n"
                                "1 tap UI Root/StartPanel(Clone)/Card/Play Game Button\n"
                                "wait scene World within 2500\n";

int g_KillAtWorldFrame = -1;
int g_WorldFrames = 0;

// Kills the run with SIGKILL at its seeded frame of the world.
void KillInTheWorld(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::TimeUpdate)
        return;
    if (Game::GameUtf8(KestoEngine::Application::get_loadedLevelName()) != "World")
        return;
    if (++g_WorldFrames == g_KillAtWorldFrame)
        std::raise(SIGKILL);
}

// The player's own run of `script` from `prefs` in a child process, with its own user data beside
// `console`; killed at world frame `killAt` when that is not -1. The save it left.
std::string PlayFromSave(const std::string& name, const std::string& script, const std::string& prefs, int killAt,
                         const std::string& frameFile = "")
{
    const std::string& application = WorldSceneRunTests::WorldApplication();
    const std::string scriptFile = application + "/../" + name + ".txt";
    const std::string console = application + "/../" + name + ".console.txt";
    std::ofstream(scriptFile) << script;
    std::vector<std::string> arguments = {"-app", application, "-frames", "3000", "-frametime", "0.05",
                                          "-input", scriptFile, "-headless"};
    if (!frameFile.empty())
        arguments.insert(arguments.end(), {"-png", frameFile});
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = [&] {
        g_KillAtWorldFrame = killAt;
        RunPlayerInThisProcess(arguments, console, InProcessPlayerRun{&KillInTheWorld, true, nullptr, nullptr, prefs});
    };
    if (killAt < 0)
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "") << name;
    else
        EXPECT_EXIT(run(), ::testing::KilledBySignal(SIGKILL), "") << name;
    if (killAt < 0 && std::getenv("KESTO_SHOW_CONSOLE") != nullptr)
        for (const std::string& line : ConsoleLines(console))
            std::printf("%s\n", line.c_str());
    return SavedPrefs(console);
}
} // namespace

// The player's own run: the script taps tile 12 of a new player's world (the tutorial's tile) and
// the game reaches the analysis scene three seconds later with the tile's Reversi level reserved.
TEST(WorldTileTaps, ThePlayersScriptTapsATileAndReachesTheAnalysis)
{
    const std::string script = kToTheWorld + "40 touch 0 down 375 678\n"
                                             "41 touch 0 up 375 678\n"
                                             "wait scene Analysis within 200\n"
                                             "5 quit\n";
    const std::vector<std::string> lines = WorldSceneRunTests::RunWorldScript("tap-to-analysis", script, kStoryRead);
    EXPECT_TRUE(AnyLineHolds(lines, "requestTileUpgradeOrPlayReversi,  pfbTile12"));
    EXPECT_TRUE(AnyLineHolds(lines, "Going to analysis scene. triggeringGame: True"));
    EXPECT_TRUE(AnyLineHolds(lines, "[World] Reversi level -1 reserved"));
    EXPECT_TRUE(AnyLineHolds(lines, "[Scene] Previous: World, Next: Analysis"));
}

// From a save with a won level pending the world shows the upgrade (its golden frame: the tile
// raised, its sparks and the word); killed at seeded frames after the settling and started again,
// the game is charged once and the tile raised once.
TEST(WorldTileTaps, AWonLevelPendingInTheSaveIsSettledOnceThoughTheGameIsKilled)
{
    const std::string frameFile = WorldSceneRunTests::WorldApplication() + "/../upgraded.png";
    const std::string shown = PlayFromSave("upgrade-shown", kToTheWorld + "30 quit\n", WonLevelPending(), -1, frameFile);
    EXPECT_EQ(TileTwelveSaved(shown), "3 3 4");
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadFramePNG(frameFile, rgba, width, height)) << frameFile;
    ASSERT_EQ(width, 750);
    ASSERT_EQ(height, 1334);
    // The word over the upper middle: a band of near-white letters across the screen's middle.
    int bright = 0;
    for (int x = 100; x < 650; ++x)
    {
        const RGBAPixel pixel = FramePixel(rgba, width, x, 312);
        bright += pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200 ? 1 : 0;
    }
    EXPECT_GT(bright, 40) << "the word's letters";
    // The raised tile under the camera shows its level-3 top, not the sky.
    const RGBAPixel tile = FramePixel(rgba, width, 375, 760);
    EXPECT_FALSE(tile[0] > 95 && tile[0] < 120 && tile[2] > 205) << "the tile's middle shows the sky";
    ExpectMatchesGoldenFrame(std::string(KESTO_SOURCE_DIR "/Tests/Sample/Golden/") + "world-upgraded.png", width, height, rgba);
    // Killed after the settling and just after the upgrade's step; each time the second run finishes
    // what the first left.
    for (int killAt : {5, 22})
    {
        const std::string killed = PlayFromSave("killed-" + std::to_string(killAt), kToTheWorld, WonLevelPending(), killAt);
        EXPECT_EQ(SavedValue(killed, "ReversiReturnSuccessfully"), "-1") << killAt;
        const std::string again = PlayFromSave("again-" + std::to_string(killAt), kToTheWorld + "40 quit\n", killed, -1);
        EXPECT_EQ(TileTwelveSaved(again), "3 3 4") << killAt;
        EXPECT_EQ(SavedValue(again, "NumberOfWorldTilesUpgraded"), "1") << killAt;
    }
}
} // namespace WorldTileTapTests
