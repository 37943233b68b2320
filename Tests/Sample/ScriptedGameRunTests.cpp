// The built game played headless by an input script, as kesto-player runs "-input": the script
// waits for the start scene and its start panel after the splash, taps the panel's Reversi button
// by the button's path and waits for the Reversi scene, whatever number of frames the splash and
// the loading take; a script that cannot go on (a wait that runs out, a tap on a path that names
// nothing) ends the run with status 4, naming its line.
#include "Classes/KestoInputScript.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/Random.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Player/LevelActivation.h"
#include "Runtime/Player/PlayerLoop.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Sample/BuiltGameRun.h"
#include "Tests/Sample/ReversiSceneRun.h"
#include "Tests/Sample/WindowedGameRun.h"
#include "Tests/Window/VirtualDisplay.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ScriptedGameRunTests
{
namespace
{
// The run ends through the script's "quit"; this only bounds a run that would not.
constexpr int kMostFrames = 3000;
constexpr char kFolderVariable[] = "KESTO_SCRIPTED_RUN_FOLDER";

int g_Frame = 0;
std::string g_Scene;
std::string g_Board;

// The Reversi board's squares row by row ('a' green, 'b' grey, '.' empty), "/" between rows;
// empty outside the scene.
std::string BoardRows()
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(Game::GameText("GameplayController"));
    ReversiGameplay* gameplay = object != nullptr ? object->GetComponent<ReversiGameplay>() : nullptr;
    if (gameplay == nullptr || !gameplay->IsLevelReady())
        return std::string();
    std::string text;
    for (int row = 0; row < 8; ++row)
    {
        for (int column = 0; column < 8; ++column)
        {
            const int colour = gameplay->GetTileColour(row, column);
            text += colour == 1 ? 'a' : colour == -1 ? 'b' : '.';
        }
        text += row < 7 ? "/" : "";
    }
    return text + " state " + std::to_string(gameplay->GetGameState());
}

bool g_GemFlying = false;
int g_Glowing = 0;

// The board's tiles that show the closing sweep's glow.
int GlowingTiles()
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(Game::GameText("GameplayController"));
    ReversiGameplay* gameplay = object != nullptr ? object->GetComponent<ReversiGameplay>() : nullptr;
    if (gameplay == nullptr || !gameplay->IsLevelReady())
        return 0;
    int glowing = 0;
    for (int square = 0; square < 64; ++square)
        glowing += ReversiSceneRunTests::MaterialNameOf(gameplay->GetTileObject(square)).rfind("glow-", 0) == 0 ? 1 : 0;
    return glowing;
}

// Says when each scene is first seen, at the start of a frame, as the script sees it.
void Observe(PlayerLoopStep step)
{
    if (!NoteFrameAndScene(step, g_Frame, g_Scene))
        return;
    const std::string& scene = g_Scene;
    // Each change of the board, as the moves the script's touches made come to show.
    const std::string board = scene == "Reversi-NewUI" ? BoardRows() : std::string();
    if (!board.empty() && board != g_Board)
        ConsolePrintf("Board %s from frame %d\n", board.c_str(), g_Frame);
    g_Board = board;
    // The animations as they come to show: a gem in flight, the closing sweep's glowing tiles.
    if (scene != "Reversi-NewUI")
        return;
    // The gem's spinning face, on a gem of a move.
    const bool gem = KestoEngine::GameObject::Find(Game::GameText("Face")) != nullptr;
    if (gem != g_GemFlying)
        ConsolePrintf("Gem %s from frame %d\n", gem ? "flying" : "gone", g_Frame);
    g_GemFlying = gem;
    const int glowing = GlowingTiles();
    if (glowing == 64 && g_Glowing < 64)
        ConsolePrintf("All tiles glow from frame %d\n", g_Frame);
    g_Glowing = glowing;
}

[[noreturn]] void RunScript(const std::string& application, const std::string& script, const std::string& console,
                            const std::vector<std::string>& extra, const std::string& savedPrefs)
{
    std::vector<std::string> arguments = {"-app", application, "-headless", "-frames", std::to_string(kMostFrames),
                                          "-input", script};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    RunPlayerInThisProcess(arguments, console,
                           InProcessPlayerRun{&Observe, true, nullptr, [] { ConsolePrintf("Last frame %d\n", g_Frame); },
                                              savedPrefs});
}

// The game's folder, built once per process by the content builder; the runs' children find
// their parent's folder through the environment.
class ScriptedGameRun : public BuiltGameSuite<kFolderVariable>
{
protected:
    // The run's console, its exit status checked.
    // With a save, the run starts from it, on the application given (the game's by default).
    std::vector<std::string> Play(const std::string& name, const std::string& script, int status,
                                  const std::vector<std::string>& extra = {}, const std::string& savedPrefs = "",
                                  const std::string& application = "")
    {
        const std::string& app = application.empty() ? s_Application : application;
        const std::string scriptFile = app + "/" + name + ".txt";
        const std::string consoleFile = app + "/" + name + ".console.txt";
        std::ofstream(scriptFile) << script;
        EXPECT_EXIT(RunScript(app, scriptFile, consoleFile, extra, savedPrefs), ::testing::ExitedWithCode(status), "");
        const std::vector<std::string> lines = ConsoleLines(consoleFile);
        if (std::getenv("KESTO_SHOW_CONSOLE") != nullptr)
            for (const std::string& line : lines)
                std::printf("%s\n", line.c_str());
        return lines;
    }

};


// Where a square of the board stands on the 750 x 1334 screen, in the script's pixels from the
// bottom left: the camera shows 7.4 units above and below the board's middle (row 3.9, column
// 3.5), and a square is a unit.
std::string SquareAt(int row, int column)
{
    const double unit = 1334.0 / (2 * 7.4);
    const int x = static_cast<int>(375 + (column - 3.5) * unit);
    const int y = static_cast<int>(1334 - (667 + (row - 3.9) * unit));
    return std::to_string(x) + " " + std::to_string(y);
}

int32_t FixedSeed()
{
    return 7;
}
} // namespace

TEST_F(ScriptedGameRun, TheScriptTapsThePlayButtonByItsPathAndReachesTheReversiSceneAtAnyLoadingPace)
{
    const std::string script = "wait scene Start within 600\n"
                               "wait object UI Root/StartPanel(Clone)/Play Button within 1500\n"
                               "1 tap UI Root/StartPanel(Clone)/Play Button\n"
                               "wait scene Reversi-NewUI within 2500\n"
                               "2 quit\n";
    // Game time pinned to a device's 25 frames a second and to a hundredth of a second a frame:
    // the splash, the loading scene's spinner and the level load take other numbers of frames,
    // the script the same lines. (At the headless player's own pace a frame is a few
    // milliseconds, and the splash, which counts its 0.8 s down by one frame's time every 0.05 s,
    // would stand for thousands of frames.)
    for (const std::vector<std::string>& pace : {std::vector<std::string>{"-frametime", "0.04"}, std::vector<std::string>{"-frametime", "0.01"}})
    {
        const std::vector<std::string> lines = Play("play" + pace[1], script, 0, pace);
        const int start = FrameOfScene(lines, "Start");
        const int reversi = FrameOfScene(lines, "Reversi-NewUI");
        ASSERT_GE(start, 1);
        EXPECT_GT(FrameOfScene(lines, "LoadScene"), start);
        ASSERT_GT(reversi, FrameOfScene(lines, "LoadScene"));
        // The tap went to the button's binding, and the run ended in the frame the script said.
        EXPECT_TRUE(AnyLineHolds(lines, "[Scene] Previous: Start, Next: Reversi-NewUI"));
        int last = 0;
        for (const std::string& line : lines)
            if (line.rfind("Last frame ", 0) == 0)
                last = std::atoi(line.c_str() + 11);
        EXPECT_GE(last, reversi + 1);
        EXPECT_LE(last, reversi + 3);
        EXPECT_FALSE(AnyLineHolds(lines, "-input:"));
    }
}

TEST_F(ScriptedGameRun, AScriptThatCannotGoOnEndsTheRunWithStatusFourNamingItsLine)
{
    struct Case
    {
        const char* name;
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"missing", "wait scene Start\n2 tap UI Root/Stop Button\n",
         "-input: line 2: tap \"UI Root/Stop Button\" names no object"},
        {"never", "wait scene World within 30\n1 quit\n",
         "-input: wait scene World (line 1) was not met within 30 frames"},
    };
    for (const Case& entry : cases)
    {
        const std::vector<std::string> lines = Play(entry.name, entry.script, kKestoInputScriptExitStatus);
        EXPECT_TRUE(AnyLineHolds(lines, entry.message)) << entry.name;
    }
}
namespace
{
// The first tutorial level's board as the run's moves showed it: each change, its frame counted
// from the scene's first, and the save written at quit.
void ExpectTheFirstTutorialWon(const std::vector<std::string>& lines, const std::string& prefs)
{
    EXPECT_FALSE(AnyLineHolds(lines, "-input:"));
    EXPECT_FALSE(AnyLineHolds(lines, "window mouse:"));
    // The objective window's play button handed the turn to the player 1.6 s after the touch that
    // pressed it (26 frames); the board changed first in the frame after the forced square's
    // touch began (the scene's 81st), then with the computer's answers, and the last touch won the
    // level (state 5).
    std::vector<std::string> boards;
    for (const std::string& line : lines)
        if (line.rfind("Board ", 0) == 0)
            boards.push_back(line);
    const int scene = FrameOfScene(lines, "Reversi-NewUI");
    ASSERT_GE(boards.size(), 4u);
    EXPECT_EQ(boards[0], "Board ......../......../......../...ab.../...ba.../......../......../........ state 0 from frame " +
                             std::to_string(scene));
    EXPECT_EQ(boards[1], "Board ......../......../......../...ab.../...ba.../......../......../........ state 2 from frame " +
                             std::to_string(scene + 42 + 26));
    EXPECT_EQ(boards[2], "Board ......../......../....a.../...aa.../...ba.../......../......../........ state 2 from frame " +
                             std::to_string(scene + 80));
    EXPECT_EQ(boards.back().substr(0, 85),
              "Board ......../......../....a.../...aa.../...bab../....a.../....ab../........ state 5");
    EXPECT_NE(prefs.find("ReversiReturnSuccessfully : 1 : System.Int32"), std::string::npos) << prefs;
}
} // namespace

TEST_F(ScriptedGameRun, TouchesPlayTheFirstTutorialFromTheStartButtonToItsWonResult)
{
    // The computer's reply draws from seeded generators, so that it is the same in every run.
    System::SetRandomSeedSource(&FixedSeed);
    // From the start scene's play button to the first tutorial level: a touch that only moves or
    // ends does nothing, the first that begins presses the objective window's play button, one
    // beginning over the land below the board plays nothing, and the forced square (2, 4) is
    // touched once the player's turn has come. Each guided move's message waits for a touch that
    // closes it before the computer answers. Then (5, 4) and, after the computer's answers (4, 5)
    // and (6, 5), (6, 4) makes six green Quibs, the level's target.
    const std::string script = "wait scene Start within 600\n"
                               "wait object UI Root/StartPanel(Clone)/Play Button within 600\n"
                               "1 tap UI Root/StartPanel(Clone)/Play Button\n"
                               "wait scene Reversi-NewUI within 2500\n"
                               "40 touch 0 move " + SquareAt(2, 4) + "\n"
                               "41 touch 0 up " + SquareAt(2, 4) + "\n"
                               "42 touch 0 down 375 80\n"
                               "43 touch 0 up 375 80\n"
                               "75 touch 0 down 375 80\n"
                               "76 touch 0 up 375 80\n"
                               "80 touch 0 down " + SquareAt(2, 4) + "\n"
                               "81 touch 0 up\n"
                               "160 touch 0 down 375 80\n"
                               "161 touch 0 up 375 80\n"
                               "280 touch 0 down " + SquareAt(5, 4) + "\n"
                               "281 touch 0 up\n"
                               "340 touch 0 down 375 80\n"
                               "341 touch 0 up 375 80\n"
                               "470 touch 0 down " + SquareAt(6, 4) + "\n"
                               "471 touch 0 up\n"
                               "620 quit\n";
    const std::vector<std::string> lines = Play("tutorial", script, 0, {"-frametime", "0.0625"});
    System::SetRandomSeedSource(nullptr);
    ExpectTheFirstTutorialWon(lines, SavedPrefs(s_Application + "/tutorial.console.txt"));
}

namespace
{
std::vector<WindowMouseStep> g_MouseSteps;

[[noreturn]] void RunScriptInAWindow(const std::string& application, const std::string& script,
                                     const std::string& console, const std::string& display)
{
    RunPlayerInAWindow({"-app", application, "-frames", std::to_string(kMostFrames), "-input", script, "-frametime",
                        "0.0625"},
                       console, InProcessPlayerRun{&Observe, true, nullptr, nullptr, ""}, display, g_MouseSteps);
}

// A point of the script's kind ("x y", screen pixels from the bottom left) as a mouse step.
WindowMouseStep MouseAt(WindowMouseStep::Kind kind, int frame, const std::string& point)
{
    WindowMouseStep step;
    step.kind = kind;
    step.frame = frame;
    std::istringstream(point) >> step.x >> step.y;
    return step;
}
} // namespace

// The same level played in a desktop window by the mouse, which the shell's touch emulation makes
// touch 0: a click presses the start panel's play button, a pointer that only hovers over the
// forced square or is dragged onto it from the land below the board plays nothing, and clicks on
// the three squares in the frames the touches came win the level with the same boards in the same
// frames.
TEST_F(ScriptedGameRun, MouseClicksInAWindowPlayTheFirstTutorialAsTouchesDo)
{
    std::string error;
    const std::string display = VirtualDisplayForRuns(kWindowedRunDisplayVariable, s_Application + "/xvfb.log", error);
    if (display.empty())
    {
        if (!VirtualDisplay::ServerInstalled())
            GTEST_SKIP() << error;
        FAIL() << error;
    }
    using Kind = WindowMouseStep::Kind;
    WindowMouseStep press = MouseAt(Kind::Press, 2, "0 0");
    press.object = "UI Root/StartPanel(Clone)/Play Button";
    press.waitObject = press.object;
    WindowMouseStep release = press;
    release.kind = Kind::Release;
    release.frame = 3;
    release.waitObject.clear();
    WindowMouseStep hover = MouseAt(Kind::Move, 40, SquareAt(2, 4));
    hover.waitScene = "Reversi-NewUI";
    g_MouseSteps = {press,
                    release,
                    hover,
                    MouseAt(Kind::Press, 42, "375 80"),
                    MouseAt(Kind::Move, 43, SquareAt(2, 4)),
                    MouseAt(Kind::Release, 44, SquareAt(2, 4)),
                    MouseAt(Kind::Press, 75, "375 80"),
                    MouseAt(Kind::Release, 76, "375 80"),
                    MouseAt(Kind::Press, 80, SquareAt(2, 4)),
                    MouseAt(Kind::Release, 81, SquareAt(2, 4)),
                    MouseAt(Kind::Press, 160, "375 80"),
                    MouseAt(Kind::Release, 161, "375 80"),
                    MouseAt(Kind::Press, 280, SquareAt(5, 4)),
                    MouseAt(Kind::Release, 281, SquareAt(5, 4)),
                    MouseAt(Kind::Press, 340, "375 80"),
                    MouseAt(Kind::Release, 341, "375 80"),
                    MouseAt(Kind::Press, 470, SquareAt(6, 4)),
                    MouseAt(Kind::Release, 471, SquareAt(6, 4))};
    System::SetRandomSeedSource(&FixedSeed);
    const std::string scriptFile = s_Application + "/mouse.txt";
    const std::string consoleFile = s_Application + "/mouse.console.txt";
    std::ofstream(scriptFile) << "wait scene Reversi-NewUI within 3000\n620 quit\n";
    EXPECT_EXIT(RunScriptInAWindow(s_Application, scriptFile, consoleFile, display), ::testing::ExitedWithCode(0), "");
    System::SetRandomSeedSource(nullptr);
    const std::vector<std::string> lines = ConsoleLines(consoleFile);
    if (std::getenv("KESTO_SHOW_CONSOLE") != nullptr)
        for (const std::string& line : lines)
            std::printf("%s\n", line.c_str());
    // The play button took the click (no script tap went there).
    EXPECT_TRUE(AnyLineHolds(lines, "[Scene] Previous: Start, Next: Reversi-NewUI")) << "the play button took no click";
    ExpectTheFirstTutorialWon(lines, SavedPrefs(consoleFile));
}

// A save serving a gem level (the Reversi runs' level 910, whose one gem wins it): touches press
// the start scene's play button and the objective window's, and take the gem on (0, 2), which flies and scores; the won level
// turns its other squares and every tile glows in the closing sweep; the save written at quit
// holds the win.
TEST_F(ScriptedGameRun, TouchesPlayASavedGemLevelThroughItsAnimationsToTheWonSweep)
{
    System::SetRandomSeedSource(&FixedSeed);
    const std::string script = "wait scene Start within 600\n"
                               "wait object UI Root/StartPanel(Clone)/Play Button within 600\n"
                               "1 tap UI Root/StartPanel(Clone)/Play Button\n"
                               "wait scene Reversi-NewUI within 2500\n"
                               "40 touch 0 down 375 80\n"
                               "41 touch 0 up\n"
                               "80 touch 0 down " + SquareAt(0, 2) + "\n"
                               "81 touch 0 up\n"
                               "340 quit\n";
    const std::vector<std::string> lines =
        Play("gems", script, 0, {"-frametime", "0.0625"}, "ReversiLevelToServe : 910 : System.Int32\n",
             ReversiSceneRunTests::Application());
    System::SetRandomSeedSource(nullptr);
    EXPECT_FALSE(AnyLineHolds(lines, "-input:"));
    const int scene = FrameOfScene(lines, "Reversi-NewUI");
    ASSERT_GT(scene, 0);
    // The gem is made in the frame the touch begins and is gone 1.75 s (28 frames) later.
    const auto frameAfter = [&](const std::string& prefix) {
        for (const std::string& line : lines)
            if (line.rfind(prefix, 0) == 0)
                return std::atoi(line.c_str() + prefix.size()) - scene;
        return -1;
    };
    EXPECT_EQ(frameAfter("Gem flying from frame "), 80);
    EXPECT_EQ(frameAfter("Gem gone from frame "), 80 + 28);
    // One second, 61 squares a frame each, 0.1 s and 64 tiles later every tile glows.
    const int glow = frameAfter("All tiles glow from frame ");
    EXPECT_GT(glow, 80 + 28 + 16 + 61 + 2 + 63);
    EXPECT_LT(glow, 340);
    const std::string prefs = SavedPrefs(ReversiSceneRunTests::Application() + "/gems.console.txt");
    EXPECT_NE(prefs.find("ReversiReturnSuccessfully : 1 : System.Int32"), std::string::npos) << prefs;
}
} // namespace ScriptedGameRunTests

namespace ScriptedGameRunTests
{
// Saves serving a gem level with one freeze potion and a full-board level that cannot be won:
// touches press the start scene's play button and the objective window's; in the first the
// freeze potion's button and the gem's square win the level and the won window's continue button
// leaves through the loading scene; in the second the lost window's quit button and the quit
// popup's yes leave for the world, and the run quits on the way. The save written at quit holds
// each result.
TEST_F(ScriptedGameRun, TouchesPlayTheHudsButtonsToAWonAndALostLevel)
{
    struct Case
    {
        const char* name;
        int level;
        std::vector<std::string> taps; // after the board's touch, each "frame path"
        const char* result;            // the save's ReversiReturnSuccessfully
    };
    const Case cases[] = {
        {"won", 910, {"330 tap UI Root/Intro Window/Win Panel/Buttons/Both/Continue"}, "1"},
        {"lost", 908,
         {"330 tap UI Root/Intro Window/Lose Panel/Buttons/Quit", "350 tap UI Root/General Popup/Quit Answers/Yes"}, "0"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        System::SetRandomSeedSource(&FixedSeed);
        std::string script = "wait scene Start within 600\n"
                             "wait object UI Root/StartPanel(Clone)/Play Button within 600\n"
                             "1 tap UI Root/StartPanel(Clone)/Play Button\n"
                             "wait scene Reversi-NewUI within 2500\n"
                             "40 touch 0 down 375 80\n"
                             "41 touch 0 up\n";
        if (test.level == 910)
            script += "75 tap UI Root/Potions/Freeze\n";
        script += "80 touch 0 down " + SquareAt(0, 2) + "\n81 touch 0 up\n";
        for (const std::string& tap : test.taps)
            script += tap + "\n";
        // The world takes a level's result on arrival (and clears it), so a run bound there quits
        // on the loading scene's first frame: the world loads in the background from there, and on
        // a loaded machine it arrived within two frames.
        script += test.level == 908 ? "wait scene LoadScene within 200\n1 quit\n" : "420 quit\n";
        const std::string prefs = "ReversiLevelToServe : " + std::to_string(test.level) +
                                  " : System.Int32 ; ReversiSpecialPotions : 0,1,0 : System.String\n";
        const std::string name = std::string("hud-") + test.name;
        const std::vector<std::string> lines =
            Play(name, script, 0, {"-frametime", "0.0625"}, prefs, ReversiSceneRunTests::Application());
        System::SetRandomSeedSource(nullptr);
        EXPECT_FALSE(AnyLineHolds(lines, "-input:"));
        const int scene = FrameOfScene(lines, "Reversi-NewUI");
        ASSERT_GT(scene, 0);
        // The board's last look before the level was left: decided (its end shown, or the lost
        // sweep still running when the quit popup's answer leaves).
        std::string last;
        for (const std::string& line : lines)
            if (line.rfind("Board ", 0) == 0)
                last = line;
        EXPECT_TRUE(last.find(" state 5 ") != std::string::npos || last.find(" state 4 ") != std::string::npos) << last;
        // The loading scene came again after the level.
        int left = -1;
        for (const std::string& line : lines)
            if (line.rfind("Scene LoadScene from frame ", 0) == 0)
                left = std::atoi(line.c_str() + 27);
        EXPECT_GT(left, scene);
        const std::string saved = SavedPrefs(ReversiSceneRunTests::Application() + "/" + name + ".console.txt");
        EXPECT_NE(saved.find(std::string("ReversiReturnSuccessfully : ") + test.result + " : System.Int32"), std::string::npos)
            << saved;
        if (test.level == 910)
            EXPECT_NE(saved.find("ReversiSpecialPotions : 0,0,0 : System.String"), std::string::npos) << saved;
    }
}
} // namespace ScriptedGameRunTests
