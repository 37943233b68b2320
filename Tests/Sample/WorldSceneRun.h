#pragma once
// The world map as the content builder writes it, played headless through the shell and the
// player on a pinned clock (0.05 s a frame), in a child process per run: the game state is set as
// a scenario says, the world is reached through the loading scene, and each frame of the world a
// scenario looks at it and acts (fingers go into the host's input as a window would put them).
#include "ScriptingAPI/Math/Vector2.h"
#include "Tests/Sample/WindowedGameRun.h"

#include <functional>
#include <string>
#include <vector>

namespace Game
{
struct GameManager;
struct WorldManager;
}

namespace WorldSceneRunTests
{
constexpr double kFrameSeconds = 0.05;

// What a run does each frame of the world (`frame` counts from the frame the scene was first
// seen); false ends the run.
struct Scenario
{
    std::function<void(Game::GameManager* game)> prepare;
    std::function<bool(int frame, Game::WorldManager* world)> step;
};

// A fresh world with no tutorial popup of its own, and the built-in English texts.
void QuietWorld(Game::GameManager* game);
// A line the parent process reads back.
void Print(const std::string& line);
// A finger of that id at the screen point (pixels from the bottom left), as the window puts it
// into the host's input; the engine sees it in the next frame.
void Finger(int id, const char* phase, KestoEngine::Vector2 point);
// Where the tile's centre stands on the screen through the main camera.
KestoEngine::Vector2 ScreenPointOfTile(Game::WorldManager* world, int id);

struct RunResult
{
    std::vector<std::string> printed;
    std::vector<std::string> log;
    bool Printed(const std::string& line) const;
    bool Logged(const std::string& part) const;
    // The index of the first log line holding the text; -1 when none does.
    int LogLine(const std::string& part) const;
    std::string Value(const std::string& key) const;
};

// Runs the scenario in a child process; with a frame file the frames are drawn and the last one
// the scenario saw is saved there.
// In the damaged build the world's scene lacks the popup manager, the HUD's link and the camera's
// manager, has two upgrade effects only and misnames the backing of potion 2's refill button.
// `application` names another built game to run (one with edited sources).
RunResult RunWorld(const Scenario& scenario, const std::string& frameFile = "", int frames = 600, bool damaged = false,
                   const std::string& application = "");
// The player's own run of an -input script from a save file: the console's lines (the world's
// tile 12 printed where it stands on the screen every 10 frames of the world, as
// "tile 12 at <x> <y> from frame <n>"), the exit status checked; the last frame saved in
// `frameFile` when one is named. A `watch` looks at each frame of the world (counted as the
// printed lines count them) and may `Print` what it sees.
using ScriptWatch = std::function<void(int frame, Game::WorldManager* world)>;
std::vector<std::string> RunWorldScript(const std::string& name, const std::string& script, const std::string& savedPrefs,
                                        const std::string& frameFile = "", const ScriptWatch& watch = {});
// The same run in a desktop window on `display`, the mouse making the steps as a hand would (the
// window is the device's size, so a step's screen pixels are the script's); no frame is saved.
std::vector<std::string> RunWorldScriptInAWindow(const std::string& name, const std::string& script,
                                                 const std::string& savedPrefs, const std::string& display,
                                                 const std::vector<WindowMouseStep>& steps);
// The game's folder built once for the test process and its children.
const std::string& WorldApplication();
} // namespace WorldSceneRunTests
