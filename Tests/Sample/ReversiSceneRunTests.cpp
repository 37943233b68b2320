// The Reversi scene as the content builder writes it, played headless through the shell and the
// player on a pinned clock: the game state is set as the world map would leave it, the scene is
// reached through the loading scene, and taps go to the tiles as the camera's ray would send
// them. Each run is a child process; it prints what it saw and the parent checks the lines. The
// levels played are small positions written for each behaviour into a copy of the game's sources.
#include "Classes/KestoAppController.h"
#include "Classes/KestoEngineInterface.h"
#include "Classes/KestoShell.h"
#include "Classes/KestoShellOptions.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Shell/WorldAudio.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfEventBinding.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/ClassLibrary/System/Random.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Game/Shell/AchievementTable.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/Host/HostApplication.h"
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostDisplayLink.h"
#include "Kits/Host/HostFolders.h"
#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostRunLoop.h"
#include "Modules/Audio/AudioSource.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Player/PlayerLoop.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Tests/Sample/BuiltGameRun.h"
#include "Tests/Sample/MixFile.h"
#include "Tests/Sample/ReversiSceneFrames.h"
#include "Tests/Sample/ReversiSceneRun.h"
#include "Tests/Sample/SampleApplicationData.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfDynamicFont.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfMarkup.h"
#include "Kits/GuiKit/dfRenderData.h"
#include "Kits/GuiKit/dfTextRenderer.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/TemporaryDirectory.h"
#include "Tools/ContentBuilder/ArtList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ReversiSceneRunTests
{
namespace
{
// The earned flags of the achievements at these indices, and whether each one's popup is up:
// "<flag><popup y/n> ...".
std::string Achievements(std::initializer_list<int> indices)
{
    std::string text;
    for (int index : indices)
    {
        const std::string popup = std::string("AchievementType_") + Game::kAchievementTitles[static_cast<size_t>(index)];
        text += (text.empty() ? "" : " ") + std::to_string(Game::GameManager::instance->AchievementRefBools->At(index)) +
                (KestoEngine::GameObject::Find(Game::GameText(popup)) != nullptr ? "y" : "n");
    }
    return text;
}
} // namespace

// The resource loader reads the tile, the served level and the potions, dresses the scene for the
// tile's state and clears the result; the board's 64 tiles stand on their squares. A mode '2'
// level is won mid-game as soon as green reaches the target, counts the win, and leaving goes to
// the story scene at a story count and to the world map otherwise; with no tile being played the
// story rule reads the win count alone.
TEST(ReversiSceneRun, TheSceneLoadsTheTileAndAModeTwoLevelIsWonMidGame)
{
    struct Case
    {
        int levelsWonBefore;
        bool activeTile; // false: no tile is being played ({-1, -1})
        const char* nextScene;
        // Tile state is the tile's level plus 1 (a bare tile's 0 without one); the planes take state + 1.
        const char* loader;
        const char* planes;
        const char* backgrounds;
    };
    const Case cases[] = {
        {29, true, "Intro", "loader 3 901 8", "planes t-4 l-4 r-4 b-4", "backgrounds surround-3 board-3"},
        {30, true, "World", "loader 3 901 8", "planes t-4 l-4 r-4 b-4", "backgrounds surround-3 board-3"},
        // Without a tile the story rule counts wins alone.
        {29, false, "Intro", "loader 0 901 8", "planes t-1 l-1 r-1 b-1", "backgrounds surround board"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.levelsWonBefore);
        Scenario scenario;
        scenario.prepare = [test](Game::GameManager* game) {
            PlayTile(game, 1, 2, 2, 901);
            if (!test.activeTile)
                game->activeTile->At(0) = game->activeTile->At(1) = -1;
            SetSpecialPotions(game, 4, 5, 6);
            game->potions->At(0) = 9 * game->Number_of_Droplets_That_Make_up_a_SpecialPotion;
            game->ReversiReturnSuccessfully = 5;
            game->reversiLevelsWon = test.levelsWonBefore;
            game->reversiGamesWon->At(1) = 0;
        };
        scenario.step = [](int frame, ReversiGameplay* gameplay) {
            static int wonFrame = -1;
            Game::GameManager* game = Game::GameManager::instance;
            if (frame == 1)
            {
                ReversiResourceLoader* loader = gameplay->rrl_resourceLoader;
                Print("loader " + std::to_string(loader->GetWorldTileState()) + " " +
                      std::to_string(loader->GetLevelProgress()) + " " + std::to_string(loader->GetActivePotionQuantity()));
                Print("quantities " + std::to_string(gameplay->GetPotionQuantity(1)) + " " +
                      std::to_string(gameplay->GetPotionQuantity(2)) + " " + std::to_string(gameplay->GetPotionQuantity(3)));
                Print("planes " + MaterialName("EnvironmentTop") + " " + MaterialName("EnvironmentLeft") + " " +
                      MaterialName("EnvironmentRight") + " " + MaterialName("EnvironmentBottom"));
                Print("backgrounds " + MaterialName("SurroundBG") + " " + MaterialName("BoardBG"));
                Print("return " + std::to_string(game->ReversiReturnSuccessfully));
                int inPlace = 0;
                for (int row = 0; row < 8; ++row)
                    for (int column = 0; column < 8; ++column)
                    {
                        KestoEngine::GameObject* tile = gameplay->GetTileObject(row * 8 + column);
                        const KestoEngine::Vector3 p = tile->get_transform()->get_position();
                        inPlace += p.x == column && std::fabs(p.y - 0.1f * (row + 1)) < 1e-5f && p.z == -row &&
                                           Tile(gameplay, row, column)->GetCurrentColour() ==
                                               gameplay->GetTileColour(row, column)
                                       ? 1
                                       : 0;
                    }
                Print("tiles in place " + std::to_string(inPlace));
                Print("state " + std::to_string(gameplay->GetGameState()));
                Tap(gameplay, 0, 4);
            }
            if (wonFrame < 0 && gameplay != nullptr && gameplay->GetGameState() == ReversiGameplay::kStateDecided)
            {
                wonFrame = frame;
                ReversiBoard* board = gameplay->GetGameplayBoard();
                Print("decided green " + std::to_string(gameplay->GetColourCount(1)) + " both move " +
                      (board->HasValidMove(1) && board->HasValidMove(-1) ? "yes" : "no") +
                      " return " + std::to_string(game->ReversiReturnSuccessfully) + " won " +
                      std::to_string(game->reversiLevelsWon) + " mode wins " + std::to_string(game->reversiGamesWon->At(1)));
                gameplay->get_gameObject()->GetComponent<FinishReversi>()->GoToStoryScene();
            }
            return wonFrame < 0 || frame < wonFrame + 150;
        };
        const RunResult run = RunScene(scenario);
        EXPECT_TRUE(run.Printed(test.loader)) << run.Value("loader");
        EXPECT_TRUE(run.Printed("quantities 5 6 4")) << run.Value("quantities");
        EXPECT_TRUE(run.Printed(test.planes)) << run.Value("planes");
        EXPECT_TRUE(run.Printed(test.backgrounds)) << run.Value("backgrounds");
        EXPECT_EQ(run.Logged("[FinishReversi] No active tile (-1, -1); the story is due by the win count alone"),
                  !test.activeTile);
        EXPECT_TRUE(run.Printed("return 0"));
        EXPECT_TRUE(run.Printed("tiles in place 64"));
        EXPECT_TRUE(run.Printed("state 2"));
        EXPECT_TRUE(run.Printed("decided green 8 both move yes return 1 won " + std::to_string(test.levelsWonBefore + 1) +
                                " mode wins 1"))
            << run.Value("decided");
        EXPECT_EQ(run.printed.back(), std::string("scene ") + test.nextScene);
    }
}
// A flag the player takes counts at once; the computer's move that retakes it lowers the count
// with that move; with no moves left and the flags short the level is lost. Taps that are no move
// of the player's are ignored.
TEST(ReversiSceneRun, AFlagTheComputerRetakesLowersTheCountWithThatMove)
{
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) { PlayTile(game, 0, 0, 0, 902); };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        static int lastTurn = 1;
        // A square that is no move is refused without a word; so is a tap in the computer's turn
        // on a square that would be the player's move.
        if (frame == 1)
        {
            Tap(gameplay, 7, 0);
            Print("refused " + Rows(gameplay).substr(0, 8) + " state " + std::to_string(gameplay->GetGameState()));
            Tap(gameplay, 0, 4);
        }
        if (gameplay->GetGameState() == ReversiGameplay::kStateComputerTurn)
            Tap(gameplay, 0, 0);
        if (frame > 1 && gameplay->i_currentPlayerTurn != lastTurn)
        {
            lastTurn = gameplay->i_currentPlayerTurn;
            Print("turn " + std::to_string(lastTurn) + " flags " + std::to_string(gameplay->i_keyPositionsCaptured) + " " +
                  Rows(gameplay).substr(0, 8));
        }
        if (gameplay->GetGameState() >= ReversiGameplay::kStateDecided)
        {
            Print("decided flags " + std::to_string(gameplay->i_keyPositionsCaptured) + " return " +
                  std::to_string(Game::GameManager::instance->ReversiReturnSuccessfully));
            return false;
        }
        return frame < 200;
    };
    const RunResult run = RunScene(scenario);
    EXPECT_TRUE(run.Printed("refused .bab.... state 2")) << run.Value("refused");
    EXPECT_TRUE(run.Printed("turn -1 flags 1 .baaa...")) << run.Value("turn");
    // The computer's only move retakes the flag; green is left without discs.
    EXPECT_TRUE(run.Printed("turn 1 flags 0 .bbbbb..")) << run.Value("turn");
    EXPECT_TRUE(run.Printed("decided flags 0 return 0")) << run.Value("decided");
}

// In mode '5' a normal move that reverses seven discs raises the most reversed to seven and
// meets a target of seven; the tenth win of the mode grants its five- and ten-win achievements.
TEST(ReversiSceneRun, AMoveReversingSevenMeetsAModeFiveTargetOfSeven)
{
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) {
        PlayTile(game, 0, 0, 0, 903);
        game->reversiGamesWon->At(4) = 9;
    };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        if (frame == 1)
            Tap(gameplay, 0, 7);
        if (gameplay->GetGameState() >= ReversiGameplay::kStateDecided)
        {
            Game::GameManager* game = Game::GameManager::instance;
            Print("decided most " + std::to_string(gameplay->i_mostFlipped) + " return " +
                  std::to_string(game->ReversiReturnSuccessfully) + " mode wins " + std::to_string(game->reversiGamesWon->At(4)));
            Print("combo achievements " + Achievements({21, 22, 23}));
            return false;
        }
        return frame < 100;
    };
    const RunResult run = RunScene(scenario);
    EXPECT_TRUE(run.Printed("decided most 7 return 1 mode wins 10")) << run.Value("decided");
    // Signed out, each earned title is flagged and announced by its own popup.
    EXPECT_TRUE(run.Printed("combo achievements 1y 1y 0n")) << run.Value("combo achievements");
}

// The fifth win in mode '4' grants "Gems Beginner": signed out, its popup comes up under the
// GUI root at the screen's width with the mode icon and the localised title, over the top of the
// board. The frame drawn a few frames later matches the golden picture.
TEST(ReversiSceneRun, TheFifthGemsWinShowsItsAchievementPopup)
{
    const std::string frameFile = Application() + "/../gems-achievement.png";
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) {
        PlayTile(game, 0, 0, 0, 910);
        game->reversiGamesWon->At(3) = 4;
    };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        static int decided = -1;
        if (frame == 1)
            Tap(gameplay, 0, 2);
        if (decided < 0 && gameplay->GetGameState() >= ReversiGameplay::kStateDecided)
        {
            decided = frame;
            Game::GameManager* game = Game::GameManager::instance;
            Print("decided return " + std::to_string(game->ReversiReturnSuccessfully) + " mode wins " +
                  std::to_string(game->reversiGamesWon->At(3)) + " gems " + Achievements({24, 25, 26}));
            KestoEngine::GameObject* popup = KestoEngine::GameObject::Find(Game::GameText("AchievementType_Gems Beginner"));
            KestoEngine::Transform* parent = popup != nullptr ? popup->get_transform()->get_parent() : nullptr;
            Print("popup under " + (parent != nullptr ? Game::GameUtf8(parent->get_gameObject()->get_name()) : "none"));
        }
        if (decided >= 0 && frame == decided + 4)
        {
            KestoEngine::GameObject* popup = KestoEngine::GameObject::Find(Game::GameText("AchievementType_Gems Beginner"));
            dfPanel* panel = popup->GetComponent<dfPanel>();
            Print("popup width " + Number(panel->get_Width()) + " title " +
                  Game::GameUtf8(KestoEngine::GameObject::Find(Game::GameText("AchievementType_Gems Beginner/Title"))
                                     ->GetComponent<dfLabel>()
                                     ->get_Text()) +
                  " icon " +
                  Game::GameUtf8(KestoEngine::GameObject::Find(Game::GameText("AchievementType_Gems Beginner/Icon"))
                                     ->GetComponent<dfSprite>()
                                     ->get_SpriteName()));
            KestoEngine::Application::Quit();
            return false;
        }
        return frame < 200;
    };
    const RunResult run = RunScene(scenario, false, frameFile);
    EXPECT_TRUE(run.Printed("decided return 1 mode wins 5 gems 1y 0n 0n")) << run.Value("decided");
    EXPECT_TRUE(run.Printed("popup under UI Root")) << run.Value("popup under");
    EXPECT_TRUE(run.Printed("popup width 750 title Gems Beginner icon gamemode_android")) << run.Value("popup width");

    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadFramePNG(frameFile, rgba, width, height)) << frameFile;
    ASSERT_EQ(width, 750);
    ASSERT_EQ(height, 1334);
    // The popup spans the screen from edge to edge between GUI rows 140 and 310 (below the HUD),
    // drawn the same at both ends, over the board's top edge (the camera looks straight down on
    // the board); just below it the first row shows the green Quibs the move made (the end
    // upgrade turns the rest a second later).
    const RGBAPixel left = FramePixel(rgba, width, 3, 225);
    ExpectPixelNear(FramePixel(rgba, width, 746, 225), left, 2, "the popup's right edge");
    EXPECT_NE(FramePixel(rgba, width, 84, 225), left) << "the icon";
    const std::array<int, 3> green = PaletteColour("quib-green");
    int quib = 0;
    for (int y = 312; y < 352; ++y)
        for (int x = 40; x < 80; ++x)
        {
            const RGBAPixel pixel = FramePixel(rgba, width, x, y);
            quib += std::abs(pixel[0] - green[0]) <= 8 && std::abs(pixel[1] - green[1]) <= 8 &&
                            std::abs(pixel[2] - green[2]) <= 8
                        ? 1
                        : 0;
        }
    EXPECT_GT(quib, 100) << "a green Quib on (0, 0) below the popup";
    ExpectMatchesGoldenFrame(KESTO_SOURCE_DIR "/Tests/Sample/Golden/reversi_achievement_popup.png", width, height, rgba);
}

// A player without a move sees "No moves..." for 1.5 s while the turn passes to the computer.
TEST(ReversiSceneRun, APlayerWithoutAMoveSeesNoMovesAndPasses)
{
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) { PlayTile(game, 0, 0, 0, 904); };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        static int shown = -1;
        dfLabel* word = gameplay->dfl_comboWord;
        const bool visible = word != nullptr && word->get_IsVisible();
        if (shown < 0 && visible)
        {
            shown = frame;
            Print("word " + Game::GameUtf8(word->get_Text()) + " state " + std::to_string(gameplay->GetGameState()) +
                  " turn " + std::to_string(gameplay->i_currentPlayerTurn));
        }
        static float shownAt = 0.0f;
        if (shown == frame)
            shownAt = KestoEngine::Time::get_time();
        if (shown >= 0 && !visible)
        {
            // Game time, read before each frame's update: the frames right after a level load are
            // shorter than the pinned step.
            const float seconds = KestoEngine::Time::get_time() - shownAt;
            Print(std::string("shown for 1.5 s: ") + (seconds >= 1.5f && seconds < 1.5f + kFrameSeconds ? "yes" : Number(seconds)));
            return false;
        }
        return frame < 100;
    };
    const RunResult run = RunScene(scenario);
    EXPECT_TRUE(run.Printed("word No moves... state 3 turn -1")) << run.Value("word");
    EXPECT_TRUE(run.Printed("shown for 1.5 s: yes")) << run.Value("shown for 1.5 s:");
}

// The computer's turn waits while the objective popup shows, then 1.5 s, 1 s with its candidates
// and 1 s with its choice; a time scale of 0 holds every wait.
TEST(ReversiSceneRun, AComputerTurnWaitsInScaledTime)
{
    struct Case
    {
        const char* name;
        bool holdPopup; // the popup shows for the turn's first 2 s
        bool pause;     // the time scale is 0 from 1 s to 3 s into the turn
    };
    for (const Case& test : {Case{"popup", true, false}, Case{"pause", false, true}})
    {
        SCOPED_TRACE(test.name);
        Scenario scenario;
        scenario.prepare = [](Game::GameManager* game) { PlayTile(game, 0, 0, 0, 905); };
        scenario.step = [test](int frame, ReversiGameplay* gameplay) {
            static int started = -1;
            static int greyAfterTap = -1;
            ReversiDFGUI* hud = gameplay->rdfgui_GUIController;
            if (frame == 1)
            {
                Tap(gameplay, 2, 4);
                hud->b_objectivePopupShowing = test.holdPopup;
                greyAfterTap = gameplay->GetGameplayBoard()->GetColourCount(-1);
            }
            if (started < 0 && gameplay->GetAILock())
                started = frame;
            if (started < 0)
                return frame < 100;
            // The turn started in the frame before the one that saw its lock.
            const int intoTurn = frame - started + 1;
            if (test.holdPopup && intoTurn == 32)
                hud->b_objectivePopupShowing = false;
            if (test.pause && intoTurn == 16)
                KestoEngine::Time::set_timeScale(0.0f);
            if (test.pause && intoTurn == 48)
                KestoEngine::Time::set_timeScale(1.0f);
            if (gameplay->GetGameplayBoard()->GetColourCount(-1) != greyAfterTap)
            {
                Print("moved after " + Number((frame - started) * kFrameSeconds));
                return false;
            }
            return frame < 400;
        };
        const RunResult run = RunScene(scenario);
        EXPECT_TRUE(run.Printed("moved after 5.5")) << run.Value("moved after");
    }
}

// Each potion's move on its square: the stable disc is locked and stays green through the
// computer's turn, an envelop move on a lone grey disc reverses just it, a splash in a corner
// colours the three neighbours and leaves the corner empty; each spends one potion of the game
// state's kind, and the fifth envelop move grants its achievement.
TEST(ReversiSceneRun, PotionMovesChangeTheirSquaresAndSpendTheirPotion)
{
    struct Case
    {
        int potion;
        int row, column;
        const char* rowsAfter;
        const char* word;
        int gameIndex; // in the game state's potion arrays
        const char* sound;
    };
    const Case cases[] = {
        {1, 3, 2, ".ba....b/......../......../..aaab../......../......../......../........", "Freeze!", 1,
         "PotUse1"},
        {2, 0, 7, ".ba....a/......../......../...bab../......../......../......../........", "Reverse!", 2, ""},
        {3, 0, 0, ".aa....b/aa....../......../...bab../......../......../......../........", "Splash!", 0,
         "PotUse3"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.potion);
        Scenario scenario;
        scenario.prepare = [](Game::GameManager* game) {
            PlayTile(game, 0, 0, 0, 906);
            SetSpecialPotions(game, 2, 2, 2);
            game->reversiSpecialPotsUsed->At(1) = 4;
        };
        scenario.step = [test](int frame, ReversiGameplay* gameplay) {
            Game::GameManager* game = Game::GameManager::instance;
            if (frame == 1)
            {
                // As the potion's button chooses it.
                gameplay->rdfgui_GUIController->i_activePotion = test.potion;
                gameplay->SetActivePotion(test.potion);
                Tap(gameplay, test.row, test.column);
            }
            if (frame == 3)
            {
                std::string sounds;
                for (const HeardSound& sound : g_Heard)
                    if (sound.clip.rfind("PotUse", 0) == 0)
                        sounds += sound.clip;
                Print("after " + Rows(gameplay));
                Print("most " + std::to_string(gameplay->i_mostFlipped) + " left " +
                      std::to_string(gameplay->GetPotionQuantity(test.potion)) + " game " +
                      std::to_string(game->reversiSpecialPotions->At(test.gameIndex)) + " word " +
                      Game::GameUtf8(gameplay->dfl_comboWord->get_Text()) + " active " +
                      std::to_string(gameplay->GetActivePotion()) + " sound " + sounds);
            }
            // Through the computer's turn: the stable disc is still green and locked.
            if (frame > 3 && gameplay->i_currentPlayerTurn == 1 && !gameplay->GetAILock())
            {
                Print("like magic " + Achievements({37}));
                Print("then (3,2) " + std::to_string(gameplay->GetTileColour(3, 2)) + " locked " +
                      (gameplay->GetGameplayBoard()->GetTileLocked(3, 2) ? "yes" : "no") + " tile " +
                      (Tile(gameplay, 3, 2)->b_lockState ? "locked" : "open"));
                return false;
            }
            return frame < 300;
        };
        const RunResult run = RunScene(scenario);
        EXPECT_TRUE(run.Printed(std::string("after ") + test.rowsAfter)) << run.Value("after");
        EXPECT_TRUE(run.Printed(std::string("most 1 left 1 game 1 word ") + test.word + " active 0 sound " + test.sound))
            << run.Value("most");
        if (test.potion == 1)
        {
            EXPECT_TRUE(run.Printed("then (3,2) 1 locked yes tile locked")) << run.Value("then");
        }
        EXPECT_TRUE(run.Printed(std::string("like magic ") + (test.potion == 2 ? "1y" : "0n"))) << run.Value("like magic");
    }
}

// The first tutorial level: the arrow stands over the forced square, a normal tap elsewhere does
// nothing, after the last forced move no arrow comes; leaving moves the progress on and loads the
// scene again with the next level.
TEST(ReversiSceneRun, TheFirstTutorialForcesItsMoveAndLeavesIntoTheNext)
{
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) {
        PlayTile(game, 0, 0, 0, -1);
        game->SetreversiLevelProgress(-1);
    };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        static int arrowsAfter = 0;
        static bool left = false;
        KestoEngine::GameObject* arrow = KestoEngine::GameObject::Find(Game::GameText("TutorialArrow"));
        if (left)
        {
            if (gameplay != nullptr && gameplay->IsLevelReady())
            {
                Game::GameManager* game = Game::GameManager::instance;
                Print("next level " + std::to_string(gameplay->GetLevelProgress()) + " progress " +
                      std::to_string(game->GetreversiLevelProgress()) + " state " + std::to_string(gameplay->GetGameState()));
                return false;
            }
            return frame < 300;
        }
        if (frame == 2)
        {
            const KestoEngine::Vector3 p = arrow != nullptr ? arrow->get_transform()->get_position() : KestoEngine::Vector3();
            Print("arrow " + std::string(arrow != nullptr ? "" : "none ") + Number(p.x) + " " + Number(p.z) + " forced " +
                  std::to_string(gameplay->i_forcedMoveRow) + " " + std::to_string(gameplay->i_forcedMoveColumn));
            Tap(gameplay, 3, 5);
        }
        if (frame == 4)
        {
            Print("elsewhere " + Rows(gameplay).substr(27, 17) + " state " + std::to_string(gameplay->GetGameState()));
            Tap(gameplay, 2, 4);
        }
        if (frame > 6)
            arrowsAfter += arrow != nullptr ? 1 : 0;
        // Back to the player after the computer's reply: free to move anywhere valid.
        if (frame > 6 && gameplay->GetGameState() == ReversiGameplay::kStatePlayerTurn && !gameplay->GetAILock() &&
            gameplay->i_currentPlayerTurn == 1 && frame > 120)
        {
            Print("arrows after the forced move " + std::to_string(arrowsAfter) + " active " +
                  (gameplay->b_arrowActive ? "yes" : "no"));
            left = true;
            gameplay->get_gameObject()->GetComponent<FinishReversi>()->GoToStoryScene();
        }
        return frame < 400;
    };
    const RunResult run = RunScene(scenario);
    EXPECT_TRUE(run.Printed("arrow 4 -2 forced 2 4")) << run.Value("arrow");
    EXPECT_TRUE(run.Printed("elsewhere ...ab.../...ba... state 2")) << run.Value("elsewhere");
    EXPECT_TRUE(run.Printed("arrows after the forced move 0 active no")) << run.Value("arrows after the forced move");
    // The next level waits at its objective window.
    EXPECT_TRUE(run.Printed("next level 0 progress 0 state 0")) << run.Value("next level");
}

// A tutorial level won records the result for the world map but counts no win.
TEST(ReversiSceneRun, ATutorialWinCountsNoWin)
{
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) {
        PlayTile(game, 0, 0, 0, -1);
        game->reversiLevelsWon = 5;
        game->reversiGamesWon->At(1) = 2;
    };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        if (gameplay->GetGameState() >= ReversiGameplay::kStateDecided)
        {
            Game::GameManager* game = Game::GameManager::instance;
            Print("decided return " + std::to_string(game->ReversiReturnSuccessfully) + " won " +
                  std::to_string(game->reversiLevelsWon) + " mode wins " + std::to_string(game->reversiGamesWon->At(1)));
            return false;
        }
        // The forced square while the arrow shows, then the move that turns most discs.
        if (frame > 1 && gameplay->GetGameState() == ReversiGameplay::kStatePlayerTurn && gameplay->i_currentPlayerTurn == 1 &&
            !gameplay->ran_animationController->b_moveAnimationInProgress)
        {
            if (gameplay->b_arrowActive)
                Tap(gameplay, gameplay->i_forcedMoveRow, gameplay->i_forcedMoveColumn);
            else
            {
                int best = -1, most = 0;
                for (int square = 0; square < 64; ++square)
                {
                    if (!gameplay->IsValidMove(1, square / 8, square % 8))
                        continue;
                    ReversiBoard* copy = ReversiBoard::New(gameplay->GetGameplayBoard());
                    const int flips = copy->MakeAnimatedMove(1, square / 8, square % 8)->get_Count();
                    if (flips > most)
                        best = square, most = flips;
                }
                if (best >= 0)
                    Tap(gameplay, best / 8, best % 8);
            }
        }
        return frame < 600;
    };
    const RunResult run = RunScene(scenario);
    EXPECT_TRUE(run.Printed("decided return 1 won 5 mode wins 2")) << run.Value("decided");
}

// Levels 9, 19 and 29 introduce the splash, stable and envelop potions once, when the game state
// has them due; the board takes no tap while the introduction shows.
TEST(ReversiSceneRun, PotionIntroductionsShowOnTheirLevels)
{
    struct Case
    {
        int level;
        int element; // of the game state's due introductions
        const char* heading;
        const char* picture;
    };
    for (const Case& test : {Case{9, 0, "Splash Potion", "potion-popup-blast"}, Case{19, 1, "Freeze Potion", "potion-popup-freeze"},
                             Case{29, 2, "Recover Potion", "potion-popup-reflip"}})
    {
        SCOPED_TRACE(test.level);
        Scenario scenario;
        scenario.prepare = [test](Game::GameManager* game) {
            PlayTile(game, 0, 0, 0, test.level);
            game->shouldActivateReversiSpecialPotionsThisTime->At(test.element) = 1;
        };
        scenario.step = [test](int frame, ReversiGameplay* gameplay) {
            if (frame < 2)
                return true;
            const std::string before = Rows(gameplay);
            for (int square = 0; square < 64; ++square)
                if (gameplay->IsValidMove(1, square / 8, square % 8))
                    Tap(gameplay, square / 8, square % 8);
            ReversiPopupManager* popups = gameplay->rpm_popupController;
            Print("popup " + std::string(popups->b_specialPotPopupVisible ? "open " : "closed ") +
                  Game::GameUtf8(popups->dfl_specialPotTitle->get_Text()) + " / " +
                  Game::GameUtf8(popups->dfs_specialPotSprite->get_SpriteName()) + " due " +
                  std::to_string(Game::GameManager::instance->shouldActivateReversiSpecialPotionsThisTime->At(test.element)) +
                  " board " + (Rows(gameplay) == before ? "unchanged" : "changed"));
            return false;
        };
        const RunResult run = RunScene(scenario);
        EXPECT_TRUE(run.Printed(std::string("popup open ") + test.heading + " / " + test.picture + " due -1 board unchanged"))
            << run.Value("popup");
    }
}

// A level file that does not load leaves for the world map with an error naming the level and
// nothing recorded.
TEST(ReversiSceneRun, ALevelThatDoesNotLoadLeavesForTheWorldMap)
{
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) {
        PlayTile(game, 0, 0, 0, 999);
        game->ReversiReturnSuccessfully = 3;
    };
    // Read in the loading scene on the way: the world map settles the value when it starts.
    scenario.step = [](int frame, ReversiGameplay*) {
        if (Game::GameUtf8(KestoEngine::Application::get_loadedLevelName()) == "LoadScene")
        {
            Print("return " + std::to_string(Game::GameManager::instance->ReversiReturnSuccessfully));
            return false;
        }
        return frame < 200;
    };
    const RunResult run = RunScene(scenario);
    EXPECT_TRUE(run.Logged("[ReversiGameplay] Level 999 did not load; back to the world map"));
    EXPECT_TRUE(run.Logged("Previous: Reversi-NewUI, Next: World"));
    EXPECT_TRUE(run.Printed("return 0"));
}
// The end check by mode: mode '1' decides only when neither side can move, won at the target and
// lost below it; mode '4' is lost as soon as the gems left cannot make the target, moves or not.
TEST(ReversiSceneRun, LevelsEndAsTheirModesSay)
{
    struct Case
    {
        int level;
        int row, column;
        const char* decided;
    };
    const Case cases[] = {
        {907, 0, 2, "decided score 3 gems left 0 moves no return 1"},
        {908, 0, 2, "decided score 3 gems left 0 moves no return 0"},
        {909, 0, 4, "decided score 0 gems left 2 moves yes return 0"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.level);
        Scenario scenario;
        scenario.prepare = [test](Game::GameManager* game) { PlayTile(game, 0, 0, 0, test.level); };
        scenario.step = [test](int frame, ReversiGameplay* gameplay) {
            if (frame == 1)
                Tap(gameplay, test.row, test.column);
            if (gameplay->GetGameState() >= ReversiGameplay::kStateDecided)
            {
                Print("decided score " + std::to_string(gameplay->GetObjectiveScore()) + " gems left " +
                      std::to_string(gameplay->i_keyPositionsRemaining) + " moves " +
                      (gameplay->GetGameplayBoard()->HasValidMove(1) ? "yes" : "no") + " return " +
                      std::to_string(Game::GameManager::instance->ReversiReturnSuccessfully));
                return false;
            }
            return frame < 200;
        };
        const RunResult run = RunScene(scenario);
        EXPECT_TRUE(run.Printed(test.decided)) << run.Value("decided");
    }
}

// A controller without its component is named once in the log and the level does not start: no
// tiles, no play.
TEST(ReversiSceneRun, AMissingControllerIsNamedOnceAndTheLevelDoesNotStart)
{
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) { PlayTile(game, 0, 0, 0, 905); };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        if (frame == 30)
        {
            Print("state " + std::to_string(gameplay->GetGameState()) + " ready " +
                  (gameplay->IsLevelReady() ? "yes" : "no") + " tiles " + (gameplay->GetTileObject(0) != nullptr ? "yes" : "no"));
            return false;
        }
        return true;
    };
    const RunResult run = RunScene(scenario, true);
    int named = 0, arrow = 0;
    for (const std::string& line : run.log)
    {
        named += line == "[Reversi] The scene object \"PopupController\" has no ReversiPopupManager" ? 1 : 0;
        arrow += line == "[ReversiDFGUI] The scene gives no dfs_targetArrow" ? 1 : 0;
    }
    EXPECT_EQ(named, 1);
    // A control the scene does not give is named once, not every frame.
    EXPECT_EQ(arrow, 1);
    EXPECT_TRUE(run.Logged("[ReversiGameplay] The level does not start: a controller of the scene is missing"));
    EXPECT_TRUE(run.Printed("state 0 ready no tiles no")) << run.Value("state");
}

namespace
{
constexpr int kSamplesPerFrame = 3000; // 0.0625 s at the mixer's 48,000 Hz

ReversiAudio* Audio()
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(Game::GameText("AudioController"));
    return object != nullptr ? object->GetComponent<ReversiAudio>() : nullptr;
}

// The engine's source behind a script's reference.
AudioSource* Native(KestoEngine::AudioSource* source)
{
    return source != nullptr ? dynamic_cast<AudioSource*>(FindObjectByInstanceID(source->GetInstanceID())) : nullptr;
}

// The mix of the run's test, beside the built game.
std::string MixFile()
{
    return Application() + "/../mix-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav";
}

// The mix frame of a frame of the scene: the mix starts with the player's second update (the
// first starts its clock), and the frames are counted from 1.
int MixFrame(const RunResult& run, int sceneFrame)
{
    return std::atoi(run.Value("scene begins at").c_str()) + sceneFrame - 2;
}

// The mix's loudest sample over frames of the scene, [first, last).
float Loudness(const std::vector<float>& mix, const RunResult& run, int first, int last)
{
    return MixPeak(mix, MixFrame(run, first), MixFrame(run, last), kSamplesPerFrame);
}

void PrintSceneStart(int frame)
{
    if (frame == 0)
        Print("scene begins at " + std::to_string(g_SceneFrame));
}

constexpr float kHeard = 0.03f;
constexpr float kSilent = 0.001f;
} // namespace

// The creatures' upgrade sound follows the move's tile count at the creature volume; under the
// scene's `b_muteMinionFX` it plays at volume 0 and the mix stays silent, while the button and
// the sting are heard.
TEST(ReversiSceneRun, UpgradeSoundsFollowTheTileCountAndTheCreatureVolume)
{
    const int upgradeFrames[] = {8, 32, 56, 80};
    const int tiles[] = {4, 6, 8, 15};
    constexpr int kButtonFrame = 104, kStingFrame = 128;
    for (const bool mute : {false, true})
    {
        SCOPED_TRACE(mute);
        Scenario scenario;
        scenario.mixFile = MixFile();
        scenario.prepare = [](Game::GameManager* game) { PlayTile(game, 0, 0, 0, 905); };
        scenario.step = [&, mute](int frame, ReversiGameplay*) {
            PrintSceneStart(frame);
            ReversiAudio* audio = Audio();
            if (frame == 1)
            {
                // Only the sounds under test in the mix; the creature volume is taken in Start.
                audio->b_muteMusic = true;
                audio->b_muteMinionFX = mute;
                audio->Start();
            }
            for (int i = 0; i < 4; ++i)
                if (frame == upgradeFrames[i])
                    audio->PlayPlayerQuibUpgrade(tiles[i]);
            if (frame == kButtonFrame)
                audio->PlayButtonSound();
            if (frame == kStingFrame)
                audio->PlayGameWinSting();
            if (frame < 160)
                return true;
            std::string heard;
            for (const HeardSound& sound : g_Heard)
                if (sound.source == "Sound FX" || sound.source == "Music Sting")
                    heard += (heard.empty() ? "" : " ") + sound.clip + "x" + Number(sound.volumeScale);
            Print("heard " + heard);
            return false;
        };
        const RunResult run = RunScene(scenario);
        const std::string scale = mute ? "x0" : "x1";
        EXPECT_EQ(run.Value("heard"), "PlayerUpgrade2" + scale + " PlayerUpgrade3" + scale + " PlayerUpgrade4" + scale +
                                          " PlayerUpgrade5" + scale + " Buttonx1 WinStingx1");
        const std::vector<float> mix = ReadWavSamples(scenario.mixFile);
        for (const int frame : upgradeFrames)
        {
            const float loudness = Loudness(mix, run, frame - 1, frame + 12);
            if (mute)
                EXPECT_LT(loudness, kSilent) << frame;
            else
                EXPECT_GT(loudness, kHeard) << frame;
        }
        EXPECT_GT(Loudness(mix, run, kButtonFrame - 1, kButtonFrame + 4), kHeard);
        EXPECT_GT(Loudness(mix, run, kStingFrame - 1, kStingFrame + 30), kHeard);
    }
}

// With sound off a one shot plays on a muted source and nothing is heard; sound switched on
// makes the rest of it heard. The looping source plays a potion's loop half a second after it
// is asked, the rubble at once in its place, and stops; the explanation panel sounds 1.5 s after
// at level progress 25 and not at 30; a panel slide reached by name through a GUI binding sounds
// 1.5 s later; leaving the scene drops a slide still waiting. Random cheers in one frame differ.
TEST(ReversiSceneRun, SettingsMuteTheSourcesAndDelayedSoundsKeepTheirDelays)
{
    constexpr int kCheer = 4, kSoundOn = 12, kPotLoop = 40, kRubble = 64, kStop = 80, kExplained = 100,
                  kNotExplained = 140, kCheers = 170, kBound = 180, kLeave = 224;
    Scenario scenario;
    scenario.mixFile = MixFile();
    scenario.prepare = [](Game::GameManager* game) { PlayTile(game, 0, 0, 0, 905); };
    scenario.step = [&](int frame, ReversiGameplay* gameplay) {
        PrintSceneStart(frame);
        ReversiAudio* audio = Audio();
        Game::GameManager* game = Game::GameManager::instance;
        if (frame >= kLeave + 60)
        {
            std::string slides;
            for (const HeardSound& sound : g_Heard)
                if (sound.clip == "PanelSlideIn")
                    slides += (slides.empty() ? "" : " ") + std::to_string(sound.frame);
            Print("slides at " + slides);
            return false;
        }
        if (audio == nullptr)
            return true;
        AudioSource* effects = Native(audio->as_soundFX);
        AudioSource* looping = Native(audio->as_loopingSoundFX);
        if (frame == 1)
        {
            audio->b_muteMusic = true;
            game->soundOn = false;
        }
        if (frame == kCheer)
            audio->PlayWinCheering();
        if (frame == kCheer + 2)
        {
            const bool playing = !effects->GetOneShots().empty() && effects->GetOneShots().front()->channel != nullptr;
            Print(std::string("sound off: muted ") + (effects->GetMute() ? "yes" : "no") + " one shot playing " +
                  (playing ? "yes" : "no"));
        }
        if (frame == kSoundOn)
            game->soundOn = true;
        if (frame == kPotLoop)
            audio->PlayPotLoopSound(2);
        if (frame == kPotLoop + 1)
            Print("loop " + looping->GetClip()->GetName() + " playing " + (audio->as_loopingSoundFX->get_isPlaying() ? "yes" : "no"));
        if (frame == kRubble)
            audio->PlayRubbleLoop();
        if (frame == kRubble + 1)
            Print("replaced by " + looping->GetClip()->GetName());
        if (frame == kStop)
            audio->StopLoopingFX();
        if (frame == kExplained)
            audio->rrl_resourceLoader->i_levelProgress = 25;
        if (frame == kNotExplained)
            audio->rrl_resourceLoader->i_levelProgress = 30;
        if (frame == kExplained || frame == kNotExplained)
            audio->PlayConditionalExplanationSlideIn();
        if (frame == kCheers)
            for (int i = 0; i < 6; ++i)
                audio->PlayPlayerQuibCheer();
        if (frame == kCheers + 1)
        {
            std::string cheers;
            for (const HeardSound& sound : g_Heard)
                if (sound.clip.rfind("PlayerCheer", 0) == 0)
                    cheers += (cheers.empty() ? "" : " ") + sound.clip;
            Print("cheers " + cheers);
        }
        if (frame == kBound)
        {
            // A button bound by name to the slide, as scene data binds controls (one of its own: the
            // scene's buttons pause the game or leave it).
            KestoEngine::GameObject* button = NewObject("Slide Button");
            button->AddComponent<dfButton>();
            dfEventBinding* binding = button->AddComponent<dfEventBinding>();
            binding->sourceComponent = button->GetComponent<dfButton>();
            binding->eventName = Game::GameText("Click");
            binding->targetObject = audio->get_gameObject();
            binding->targetComponent = Game::GameText("ReversiAudio");
            binding->targetMethod = Game::GameText("PlayPanelSlideIn1p5");
            button->GetComponent<dfButton>()->DoClick();
        }
        if (frame == kLeave)
        {
            audio->PlayPanelSlideIn2();
            gameplay->get_gameObject()->GetComponent<FinishReversi>()->GoToStoryScene();
        }
        return true;
    };
    const RunResult run = RunScene(scenario);
    const std::vector<float> mix = ReadWavSamples(scenario.mixFile);
    EXPECT_TRUE(run.Printed("sound off: muted yes one shot playing yes")) << run.Value("sound off:");
    EXPECT_LT(Loudness(mix, run, kCheer - 1, kSoundOn), kSilent);
    EXPECT_GT(Loudness(mix, run, kSoundOn + 2, kSoundOn + 8), kHeard);
    EXPECT_TRUE(run.Printed("loop Pot2 playing yes")) << run.Value("loop");
    // Half a second (8 frames) of silence, then the loop.
    EXPECT_LT(Loudness(mix, run, kPotLoop + 1, kPotLoop + 7), kSilent);
    EXPECT_GT(Loudness(mix, run, kPotLoop + 10, kRubble), kHeard);
    EXPECT_TRUE(run.Printed("replaced by Rubble")) << run.Value("replaced by");
    EXPECT_GT(Loudness(mix, run, kRubble + 2, kStop), kHeard);
    EXPECT_LT(Loudness(mix, run, kStop + 2, kExplained), kSilent);
    // Six cheers in one frame, drawn from the controller's one generator (every run's seed is the
    // same): not one entry six times over, as generators made for each draw in one clock tick give.
    const std::string cheers = run.Value("cheers");
    EXPECT_EQ(std::count(cheers.begin(), cheers.end(), ' '), 5) << cheers;
    EXPECT_NE(cheers, "PlayerCheer1 PlayerCheer1 PlayerCheer1 PlayerCheer1 PlayerCheer1 PlayerCheer1");
    EXPECT_NE(cheers, "PlayerCheer2 PlayerCheer2 PlayerCheer2 PlayerCheer2 PlayerCheer2 PlayerCheer2");
    EXPECT_NE(cheers, "PlayerCheer3 PlayerCheer3 PlayerCheer3 PlayerCheer3 PlayerCheer3 PlayerCheer3");
    // 1.5 s is 24 frames; the slide of the binding likewise; the one asked as the scene is left never.
    EXPECT_EQ(run.Value("slides at"), std::to_string(kExplained + 24) + " " + std::to_string(kBound + 24));
}

// Music from silence reaches half volume in 5 s of frames and a second PlayMusic changes nothing;
// the world map's water loop, started louder, is at half volume after one frame. StartEndMusic
// with the music at 0.7 stops it after 2 s of fading, and the end music comes 3 s later.
TEST(ReversiSceneRun, MusicFadesInAndOutIntoTheEndMusic)
{
    constexpr int kFadeIn = 1, kSecondPlay = 41, kEnd = 100;
    Scenario scenario;
    scenario.mixFile = MixFile();
    scenario.prepare = [](Game::GameManager* game) { PlayTile(game, 0, 0, 0, 905); };
    scenario.step = [&](int frame, ReversiGameplay*) {
        PrintSceneStart(frame);
        static AudioKit::Channel* s_Channel = nullptr;
        static int s_Stopped = -1;
        ReversiAudio* audio = Audio();
        KestoEngine::AudioSource* music = audio->as_music;
        if (frame == kFadeIn)
        {
            music->Stop();
            music->set_volume(0.0f);
            audio->PlayMusic();
            s_Channel = Native(music)->GetMainChannel();
            // A world map's controller beside it: music, water and effects sources of its own.
            KestoEngine::GameObject* world = NewObject("World Audio");
            Game::WorldAudio* controller = world->AddComponent<Game::WorldAudio>();
            controller->as_music = world->AddComponent<KestoEngine::AudioSource>();
            controller->as_music->set_volume(0.0f);
            KestoEngine::GameObject* water = NewObject("Water");
            controller->as_waterLoop = water->AddComponent<KestoEngine::AudioSource>();
            controller->as_waterLoop->set_volume(0.8f);
            KestoEngine::GameObject* effects = NewObject("World Effects");
            controller->as_soundFX = effects->AddComponent<KestoEngine::AudioSource>();
        }
        if (frame == kFadeIn + 2)
        {
            Game::WorldAudio* world =
                KestoEngine::GameObject::Find(Game::GameText("World Audio"))->GetComponent<Game::WorldAudio>();
            Print("water " + Number(world->as_waterLoop->get_volume()));
        }
        if (frame == kSecondPlay)
        {
            const float before = music->get_volume();
            audio->PlayMusic();
            Print(std::string("second play: same channel ") + (Native(music)->GetMainChannel() == s_Channel ? "yes" : "no") +
                  " volume kept " + (music->get_volume() == before ? "yes" : "no"));
        }
        if (frame == kFadeIn + 80)
            Print("after 5 s " + Number(std::round(music->get_volume() * 1000.0f) / 1000.0f));
        if (frame == kEnd)
        {
            music->set_volume(0.7f);
            audio->StartEndMusic();
        }
        if (frame > kEnd && s_Stopped < 0 && !music->get_isPlaying())
        {
            s_Stopped = frame;
            Print("stopped after " + Number((frame - kEnd) * kFrameSeconds));
        }
        return frame < kEnd + 100;
    };
    const RunResult run = RunScene(scenario);
    EXPECT_TRUE(run.Printed("water 0.5")) << run.Value("water");
    EXPECT_TRUE(run.Printed("second play: same channel yes volume kept yes")) << run.Value("second play:");
    // Within one frame's rise (0.1 x 0.0625).
    EXPECT_NEAR(std::atof(run.Value("after 5 s").c_str()), 0.5, 0.00625) << run.Value("after 5 s");
    // 0.6 of fade at 0.3 a second: 2 s, within a frame.
    const double stopped = std::atof(run.Value("stopped after").c_str());
    EXPECT_NEAR(stopped, 2.0, kFrameSeconds * 1.5) << run.Value("stopped after");
    const std::vector<float> mix = ReadWavSamples(scenario.mixFile);
    const int stopFrame = kEnd + static_cast<int>(std::lround(stopped / kFrameSeconds));
    EXPECT_GT(Loudness(mix, run, kEnd, kEnd + 10), kHeard);
    // Silence for the 3 s (48 frames) after the stop, then the end music.
    EXPECT_LT(Loudness(mix, run, stopFrame + 2, stopFrame + 46), kSilent);
    EXPECT_GT(Loudness(mix, run, stopFrame + 50, stopFrame + 60), kHeard);
}

// A level played in the built scene: each of the player's moves sounds its move's upgrade and its
// tile's select, the computer's move its select, and the won level the sting and the end music,
// in that order, after the level music that starts with the scene.
TEST(ReversiSceneRun, ALevelPlayedSoundsItsMovesInOrder)
{
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) { PlayTile(game, 0, 0, 0, 901); };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        static int s_Moves = 0;
        const bool playerTurn = gameplay->GetGameState() == ReversiGameplay::kStatePlayerTurn &&
                                gameplay->i_currentPlayerTurn == 1 && !gameplay->GetAILock() &&
                                !gameplay->ran_animationController->b_moveAnimationInProgress;
        // Once each of the player's turns is shown: a move in the centre, then the winning (0,4).
        if (frame > 2 && playerTurn && s_Moves < 2)
        {
            ++s_Moves;
            s_Moves == 1 ? Tap(gameplay, 4, 4) : Tap(gameplay, 0, 4);
        }
        if (HeardAt("ReversiEnd starts") >= 0 || frame > 600)
        {
            // Each clip of the expected order matched to the next one heard by that name: sounds
            // started in one frame start together, so only their frames must not go back.
            const char* order[] = {"Reversi starts", "PlayerUpgrade1", "PlayerSelect", "EnemySelect", "PlayerUpgrade2",
                                   "PlayerSelect",   "WinSting",       "ReversiEnd starts"};
            std::vector<bool> used(g_Heard.size(), false);
            std::string result = "in order";
            int lastFrame = -1;
            for (const char* clip : order)
            {
                size_t i = 0;
                while (i < g_Heard.size() && (used[i] || g_Heard[i].clip != clip))
                    ++i;
                if (i == g_Heard.size() || g_Heard[i].frame < lastFrame)
                {
                    result = std::string(i == g_Heard.size() ? "missing " : "too early ") + clip;
                    break;
                }
                used[i] = true;
                lastFrame = g_Heard[i].frame;
            }
            Print("order " + result);
            Print("heard " + Heard());
            return false;
        }
        return true;
    };
    const RunResult run = RunScene(scenario);
    // The tile asks for its select sound after the move it made, in the same frame.
    EXPECT_TRUE(run.Printed("order in order")) << run.Value("order") << "; heard " << run.Value("heard");
}

// Scene data gone wrong: an entry a clip array lacks and an unset source each log one error
// naming the controller, the field (and the index) and play nothing; a controller whose scene has
// no "ResourceController" says so once and leaves its sources unmuted, whatever the settings.
TEST(ReversiSceneRun, MissingSoundsAreNamedAndPlayNothing)
{
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) { PlayTile(game, 0, 0, 0, 905); };
    scenario.step = [](int frame, ReversiGameplay*) {
        ReversiAudio* audio = Audio();
        static ReversiAudio* s_Lone = nullptr;
        if (frame == 1)
        {
            Game::GameManager::instance->soundOn = false;
            KestoEngine::GameObject::Find(Game::GameText("ResourceController"))->set_name(Game::GameText("Elsewhere"));
            KestoEngine::GameObject* lone = NewObject("Lone Audio");
            s_Lone = lone->AddComponent<ReversiAudio>();
            s_Lone->as_soundFX = lone->AddComponent<KestoEngine::AudioSource>();
        }
        // What the objective window's play button sounded before the settings went mute.
        static std::string s_HeardBefore;
        if (frame == 4)
        {
            s_HeardBefore = Heard("Sound FX");
            audio->PlayPotSelectSound(7);
            s_Lone->PlayButtonSound();
            s_Lone->PlayGameWinSting();
        }
        if (frame < 12)
            return true;
        Print(std::string("lone muted ") + (Native(s_Lone->as_soundFX)->GetMute() ? "yes" : "no") + " playing " +
              std::to_string(Native(s_Lone->as_soundFX)->GetOneShots().size()) + " heard " +
              Heard("Sound FX").substr(s_HeardBefore.size()));
        return false;
    };
    const RunResult run = RunScene(scenario);
    EXPECT_TRUE(run.Printed("lone muted no playing 0 heard ")) << run.Value("lone muted");
    int missing = 0;
    for (const std::string& line : run.log)
        missing += line == "[Reversi] The scene object \"ResourceController\" is missing" ? 1 : 0;
    EXPECT_EQ(missing, 1);
    for (const char* line : {"[ReversiAudio] acA_potSelectSounds has no entry 7: nothing played",
                             "[ReversiAudio] acA_buttonSounds has no entry 0: nothing played",
                             "[ReversiAudio] ac_gameWinSting is not set: nothing played",
                             "[ReversiAudio] as_musicStingSource is not set: nothing played"})
        EXPECT_TRUE(run.Logged(line)) << line;
}
} // namespace ReversiSceneRunTests

namespace ReversiSceneRunTests
{

// A level's start on a tile of level 4 (tile state 5, the lilac land) and a level won, each in English, French
// and German: the board's two sides, the score panel's captions and the won panel's words in the
// player's language, every text inside its label.
TEST(ReversiSceneRun, TheLevelStartAndAWonLevelShowTheArtAndTheirWordsFitInEachLanguage)
{
    struct Case
    {
        const char* language; // LANGUAGE, as the device's preferred language
        bool won;
        const char* golden;
        std::vector<std::string> words; // shown, in that language
    };
    const std::vector<Case> cases = {
        {"en", false, "reversi_level_start_en", {"LEVEL", "TARGET", "SCORE"}},
        {"fr", false, "reversi_level_start_fr", {"NIVEAU", "OBJECTIF", "SCORE"}},
        {"de", false, "reversi_level_start_de", {"LEVEL", "ZIEL", "PUNKTE"}},
        {"en", true, "reversi_level_won_en", {"Land Improved!", "SCORE"}},
        {"fr", true, "reversi_level_won_fr", {"Terre améliorée !", "OBJECTIF"}},
        {"de", true, "reversi_level_won_de", {"Land verbessert!", "PUNKTE"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.golden);
        Scenario scenario;
        scenario.prepare = [test](Game::GameManager* game) {
            PlayTile(game, 2, 2, 4, test.won ? 907 : 905);
        };
        scenario.step = [test](int frame, ReversiGameplay* gameplay) {
            if (test.won && frame == 2)
                Tap(gameplay, 0, 2);
            if (frame == 5)
                Print("language " + std::to_string(Game::GameManager::instance->LOCALISATION_LANGUAGE));
            // A won level is seen once its closing sweep has made every tile glow.
            const int last = test.won ? 200 : 120;
            if (frame == last)
            {
                PrintLabelFit();
                for (const char* name : {"Level Title", "Target Title", "Score Title", "Upgraded Title"})
                    if (KestoEngine::GameObject* object = KestoEngine::GameObject::Find(Game::GameText(name)))
                        Print("text " + Game::GameUtf8(object->GetComponent<dfLabel>()->text));
                Print("state " + std::to_string(gameplay->GetGameState()));
            }
            return frame < last;
        };
        setenv("LANGUAGE", test.language, 1);
        const std::string frameFile = Application() + "/../" + test.golden + ".png";
        const RunResult run = RunScene(scenario, false, frameFile, kFrameRunFrames);
        unsetenv("LANGUAGE");
        EXPECT_TRUE(run.Printed(std::string("language ") + (test.language[0] == 'f' ? "3" : test.language[0] == 'd' ? "4" : "1")));
        for (const std::string& word : test.words)
            EXPECT_TRUE(run.Printed("text " + word)) << word;
        EXPECT_TRUE(run.Printed(std::string("state ") + (test.won ? "5" : "2"))) << run.Value("state");
        EXPECT_GE(std::atoi(run.Value("labels measured").c_str()), test.won ? 9 : 6);
        for (const std::string& line : run.printed)
            EXPECT_EQ(line.rfind("label overflows", 0), std::string::npos) << line;

        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        ASSERT_TRUE(ReadFramePNG(frameFile, rgba, width, height)) << frameFile;
        ASSERT_EQ(width, 750);
        ASSERT_EQ(height, 1334);
        // The score panel's face right of the level's number, and the won panel's below its words
        // (the panel lies below the board); the Quibs (drawn unlit) standing on (4, 4) and (3, 4):
        // the player's green one, and the computer's rock one until the end upgrade turns it.
        const auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
            return std::abs(a[0] - b[0]) <= 8 && std::abs(a[1] - b[1]) <= 8 && std::abs(a[2] - b[2]) <= 8;
        };
        EXPECT_TRUE(near(PixelOf(rgba, 750, 230, 100), PaletteColour("panel")));
        EXPECT_EQ(near(PixelOf(rgba, 750, 90, 1280), PaletteColour("panel")), test.won);
        EXPECT_TRUE(near(PixelOf(rgba, 750, 420, 672), PaletteColour("quib-green")));
        EXPECT_EQ(near(PixelOf(rgba, 750, 396, 591), PaletteColour("rock")), !test.won);
        ExpectMatchesGoldenFrame(std::string(KESTO_SOURCE_DIR "/Tests/Sample/Golden/") + test.golden + ".png", width,
                                 height, rgba);
    }
}
} // namespace ReversiSceneRunTests
