// The road of a game on the built "World", played headless through the player on the pinned
// clock: the tap with its gates, the countdown to the analysis scene, the potion buttons, the
// settling of a returning game with its upgrade and the end-of-world bookkeeping.
#include "Game/Shell/AchievementTable.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/World/CameraManager.h"
#include "Game/World/WorldManager.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfControl.h"
#include "Kits/GuiKit/dfLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Tests/Sample/WorldSceneRun.h"

#include <gtest/gtest.h>

#include <algorithm>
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
} // namespace WorldTileTapTests
