// The Reversi HUD's windows and popups as drawn: the objective window of a flags level, play with
// a special potion chosen, the lost window, the replay popup and the special-potion popup.
#include "Game/Reversi/ReversiDFGUI.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiPopupManager.h"
#include "Game/Reversi/ReversiResourceLoader.h"
#include "Game/Shell/GameManager.h"
#include "Tests/Sample/ReversiSceneFrames.h"
#include "Tests/Sample/ReversiSceneRun.h"
#include "Tests/Support/GoldenFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace ReversiSceneRunTests
{
namespace
{
bool Near(std::array<int, 3> a, std::array<int, 3> b)
{
    return std::abs(a[0] - b[0]) <= 8 && std::abs(a[1] - b[1]) <= 8 && std::abs(a[2] - b[2]) <= 8;
}

// Every channel well below the colour's: the dimming behind a window lies over it.
bool Dimmed(std::array<int, 3> a, std::array<int, 3> b)
{
    return a[0] < b[0] - 10 && a[1] < b[1] - 10 && a[2] < b[2] - 10;
}
} // namespace

TEST(ReversiHudRun, TheWindowsAndPopupsAreDrawnOverTheBoard)
{
    struct Point
    {
        int x, y;
        const char* colour;
        bool dimmed; // the colour under the dimming rather than the colour itself
    };
    struct Case
    {
        const char* golden;
        int level;
        bool pressPlay;
        std::function<void(Game::GameManager*)> prepare;
        // Acts on the frame; true once the frame to keep has been reached.
        std::function<bool(int frame, ReversiGameplay*)> act;
        std::vector<Point> points;
    };
    const std::vector<Case> cases = {
        // The objective window's face below the board, the dimmed score panel above it.
        {"reversi_objective_flags", 914, false, nullptr, [](int frame, ReversiGameplay*) { return frame == 12; },
         {{60, 1030, "panel", false}, {230, 100, "panel", true}}},
        // The freeze potion chosen: the board's green and rock Quibs and the score panel undimmed.
        {"reversi_special_potion_chosen", 905, true, [](Game::GameManager* game) { SetSpecialPotions(game, 2, 3, 1); },
         [](int frame, ReversiGameplay* gameplay) {
             if (frame == 2)
                 gameplay->rdfgui_GUIController->SetPotionTwo();
             return frame == 14;
         },
         {{230, 100, "panel", false}, {420, 672, "quib-green", false}, {396, 591, "rock", false}}},
        // The lost window below the board.
        {"reversi_level_lost", 908, true, nullptr,
         [](int frame, ReversiGameplay* gameplay) {
             static int decided = -1;
             if (frame == 1)
                 Tap(gameplay, 0, 2);
             if (decided < 0 && gameplay->GetGameState() >= ReversiGameplay::kStateDecided)
                 decided = frame;
             return decided >= 0 && frame == decided + 150;
         },
         {{90, 1280, "panel", false}, {230, 100, "panel", false}}},
        // The replay popup over the dimmed board, three potions left.
        {"reversi_replay_popup", 905, true, nullptr,
         [](int frame, ReversiGameplay* gameplay) {
             if (frame == 2)
             {
                 gameplay->rrl_resourceLoader->i_activePotionQuantity = 3;
                 gameplay->rpm_popupController->ShowPopupReplay();
             }
             return frame == 14;
         },
         {{75, 760, "panel", false}, {230, 100, "panel", true}}},
        // The splash potion's introduction at level 9.
        {"reversi_special_potion_popup", 9, true,
         [](Game::GameManager* game) { game->shouldActivateReversiSpecialPotionsThisTime->At(0) = 1; },
         [](int frame, ReversiGameplay*) { return frame == 12; }, {{90, 940, "panel", false}, {230, 100, "panel", true}}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.golden);
        Scenario scenario;
        scenario.pressPlay = test.pressPlay;
        scenario.prepare = [test](Game::GameManager* game) {
            PlayTile(game, 2, 2, 4, test.level);
            if (test.prepare)
                test.prepare(game);
        };
        scenario.step = [test](int frame, ReversiGameplay* gameplay) {
            if (!test.act(frame, gameplay))
                return frame < 300;
            PrintLabelFit();
            return false;
        };
        const std::string frameFile = Application() + "/../" + test.golden + ".png";
        const RunResult run = RunScene(scenario, false, frameFile, kFrameRunFrames);
        for (const std::string& line : run.printed)
            EXPECT_EQ(line.rfind("label overflows", 0), std::string::npos) << line;
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        ASSERT_TRUE(ReadFramePNG(frameFile, rgba, width, height)) << frameFile;
        ASSERT_EQ(width, 750);
        ASSERT_EQ(height, 1334);
        for (const Point& point : test.points)
        {
            const std::array<int, 3> pixel = PixelOf(rgba, 750, point.x, point.y);
            const std::array<int, 3> colour = PaletteColour(point.colour);
            EXPECT_TRUE(point.dimmed ? Dimmed(pixel, colour) : Near(pixel, colour))
                << point.x << "," << point.y << ": " << pixel[0] << " " << pixel[1] << " " << pixel[2] << " against "
                << point.colour;
        }
        ExpectMatchesGoldenFrame(std::string(KESTO_SOURCE_DIR "/Tests/Sample/Golden/") + test.golden + ".png", width,
                                 height, rgba);
    }
}
} // namespace ReversiSceneRunTests
