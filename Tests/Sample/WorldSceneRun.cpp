#include "Tests/Sample/WorldSceneRun.h"

#include "Classes/KestoLastFrameCapture.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/World/WorldManager.h"
#include "Kits/Host/HostInput.h"
#include "Kits/Host/HostSystem.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Player/PlayerLoop.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Tests/Sample/BuiltGameRun.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace WorldSceneRunTests
{
namespace
{
constexpr int kSceneChangeFrame = 10;
constexpr char kFolderVariable[] = "KESTO_WORLD_RUN_FOLDER";
constexpr char kDamagedFolderVariable[] = "KESTO_DAMAGED_WORLD_RUN_FOLDER";

Scenario g_Scenario;
int g_Frame = 0;
int g_SceneFrame = -1;
bool g_Done = false;
std::string g_LastLevel;

void Observe(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::TimeUpdate)
        return;
    ++g_Frame;
    if (g_Done)
        return;
    const std::string level = Game::GameUtf8(KestoEngine::Application::get_loadedLevelName());
    if (level != g_LastLevel)
    {
        Print("scene " + level);
        g_LastLevel = level;
    }
    if (g_Frame == kSceneChangeFrame && Game::GameManager::instance != nullptr)
    {
        if (g_Scenario.prepare)
            g_Scenario.prepare(Game::GameManager::instance);
        Game::GameManager::instance->GoToWorldScene();
    }
    if (g_SceneFrame < 0 && g_Frame > kSceneChangeFrame && level == "World")
        g_SceneFrame = g_Frame;
    if (g_SceneFrame < 0)
        return;
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(Game::GameText("World Manager"));
    Game::WorldManager* world = object != nullptr ? object->GetComponent<Game::WorldManager>() : nullptr;
    g_Done = !g_Scenario.step(g_Frame - g_SceneFrame, world);
    if (g_Done)
    {
        KestoSaveLastFrameIfAsked();
        // The engine's own quit: it ends the run after this frame.
        KestoEngine::Application::Quit();
    }
}

[[noreturn]] void RunGame(const std::string& application, const std::string& consoleFile, const std::string& frameFile,
                          int frames)
{
    std::vector<std::string> arguments = {"-app", application, "-headless", "-frames", std::to_string(frames),
                                          "-frametime", "0.05"};
    if (frameFile.empty())
        arguments.push_back("-batchmode");
    else
        arguments.insert(arguments.end(), {"-png", frameFile});
    RunBuiltGame(arguments, consoleFile, &Observe);
}
int g_ScriptFrame = 0;
int g_ScriptWorldFrame = -1;
ScriptWatch g_ScriptWatch;

void ObserveScript(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::TimeUpdate)
        return;
    ++g_ScriptFrame;
    if (Game::GameUtf8(KestoEngine::Application::get_loadedLevelName()) != "World")
        return;
    if (g_ScriptWorldFrame < 0)
        g_ScriptWorldFrame = g_ScriptFrame;
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(Game::GameText("World Manager"));
    Game::WorldManager* world = object != nullptr ? object->GetComponent<Game::WorldManager>() : nullptr;
    const int frame = g_ScriptFrame - g_ScriptWorldFrame;
    if (world != nullptr && world->tiles->At(12) != nullptr && frame > 0 && frame % 10 == 0)
    {
        const KestoEngine::Vector2 point = ScreenPointOfTile(world, 12);
        ConsolePrintf("tile 12 at %.0f %.0f from frame %d\n", point.x, point.y, frame);
    }
    if (g_ScriptWatch)
        g_ScriptWatch(frame, world);
}

std::vector<std::string> ScriptArguments(const std::string& application, const std::string& script)
{
    return {"-app", application, "-frames", "3000", "-frametime", "0.05", "-input", script};
}

[[noreturn]] void RunScript(const std::string& application, const std::string& script, const std::string& console,
                            const std::string& savedPrefs, const std::string& frameFile)
{
    std::vector<std::string> arguments = ScriptArguments(application, script);
    arguments.push_back("-headless");
    if (!frameFile.empty())
        arguments.insert(arguments.end(), {"-png", frameFile});
    RunPlayerInThisProcess(arguments, console, InProcessPlayerRun{&ObserveScript, true, nullptr, nullptr, savedPrefs});
}

// The script's run: its file and console beside the game's folder, the run made in a child
// process by `run` (given the script's and the console's files), the console's lines read back.
template <class Run>
std::vector<std::string> ScriptRun(const std::string& name, const std::string& script, Run run)
{
    const std::string& application = WorldApplication();
    const std::string scriptFile = application + "/../" + name + ".txt";
    const std::string consoleFile = application + "/../" + name + ".console.txt";
    std::ofstream(scriptFile) << script;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(run(application, scriptFile, consoleFile), ::testing::ExitedWithCode(0), "");
    std::vector<std::string> lines = ConsoleLines(consoleFile);
    if (std::getenv("KESTO_SHOW_CONSOLE") != nullptr)
        for (const std::string& line : lines)
            std::printf("%s\n", line.c_str());
    return lines;
}
} // namespace

std::vector<std::string> RunWorldScript(const std::string& name, const std::string& script, const std::string& savedPrefs,
                                        const std::string& frameFile, const ScriptWatch& watch)
{
    g_ScriptWatch = watch;
    return ScriptRun(name, script, [&](const std::string& application, const std::string& scriptFile,
                                       const std::string& consoleFile) {
        RunScript(application, scriptFile, consoleFile, savedPrefs, frameFile);
    });
}

std::vector<std::string> RunWorldScriptInAWindow(const std::string& name, const std::string& script,
                                                 const std::string& savedPrefs, const std::string& display,
                                                 const std::vector<WindowMouseStep>& steps)
{
    g_ScriptWatch = {};
    return ScriptRun(name, script, [&](const std::string& application, const std::string& scriptFile,
                                       const std::string& consoleFile) {
        RunPlayerInAWindow(ScriptArguments(application, scriptFile), consoleFile,
                           InProcessPlayerRun{&ObserveScript, true, nullptr, nullptr, savedPrefs}, display, steps);
    });
}

void QuietWorld(Game::GameManager* game)
{
    for (int i = 0; i < game->world->Length(); ++i)
        game->world->At(i) = -1;
    game->activeTile->At(0) = -1;
    game->activeTile->At(1) = -1;
    game->TutorialactiveTileStage = 5;
    game->worldTutorialStage = 1;
    game->LOCALISATION_ENABLED = false;
}

void Print(const std::string& line)
{
    ConsolePrintf("run: %s\n", line.c_str());
}

void Finger(int id, const char* phase, KestoEngine::Vector2 point)
{
    HostInputEvent event;
    event.kind = std::strcmp(phase, "down") == 0   ? HostInputEventKind::TouchDown
                 : std::strcmp(phase, "move") == 0 ? HostInputEventKind::TouchMove
                                                   : HostInputEventKind::TouchUp;
    event.id = id;
    event.x = point.x;
    event.y = point.y;
    event.time = HostMonotonicSeconds();
    GetHostInput().Inject(event);
}

KestoEngine::Vector2 ScreenPointOfTile(Game::WorldManager* world, int id)
{
    KestoEngine::GameObject* tile = world->tiles->At(id);
    const KestoEngine::Vector3 centre = tile->GetComponent<Game::Tile>()->getRealCenter();
    const KestoEngine::Vector3 point = KestoEngine::Camera::get_main()->WorldToScreenPoint(centre);
    return KestoEngine::Vector2(point.x, point.y);
}

bool RunResult::Printed(const std::string& line) const
{
    for (const std::string& text : printed)
        if (text == line)
            return true;
    return false;
}

bool RunResult::Logged(const std::string& part) const
{
    return LogLine(part) >= 0;
}

int RunResult::LogLine(const std::string& part) const
{
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].find(part) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

std::string RunResult::Value(const std::string& key) const
{
    for (const std::string& text : printed)
        if (text.compare(0, key.size() + 1, key + " ") == 0)
            return text.substr(key.size() + 1);
    return "";
}

const std::string& WorldApplication()
{
    static std::unique_ptr<TemporaryDirectory> folder;
    static std::string application;
    if (application.empty())
    {
        folder = std::make_unique<TemporaryDirectory>();
        application = BuiltGameForRuns(kFolderVariable, folder->Path());
    }
    return application;
}

namespace
{
// The game's sources with the world scene damaged, built once into a folder the child runs share.
const std::string& DamagedWorldApplication()
{
    static std::unique_ptr<TemporaryDirectory> folder;
    static std::string application;
    if (!application.empty())
        return application;
    if (const char* parent = std::getenv(kDamagedFolderVariable))
        return application = std::string(parent) + "/Game";
    folder = std::make_unique<TemporaryDirectory>();
    application = BuildEditedGame(folder->Path(), [](const std::string& sources) {
        EditSceneText(sources, "World.scene",
                      {{"set popupmanGO \"PopUpManager\"\n", ""}, {"set hud \"UI Root/HUD\"\n", ""},
                       {"script CameraManager\nset worldManager \"World Manager\"\n", ""},
                       {" \"World/TileParticles/Level2\" \"World/TileParticles/Level3\" \"World/TileParticles/Level4\" "
                        "\"World/TileParticles/Level5\" \"World/TileParticles/Level6\" \"World/TileParticles/Level7\"",
                        ""},
                       {"object \"UI Root/HUD/Potions/PotionButtonBack 2\"\n",
                        "object \"UI Root/HUD/Potions/Misnamed Backing\"\n"}});
    });
    setenv(kDamagedFolderVariable, folder->Path().c_str(), 1);
    return application;
}
} // namespace

RunResult RunWorld(const Scenario& scenario, const std::string& frameFile, int frames, bool damaged,
                   const std::string& otherApplication)
{
    static std::string s_Test;
    static int s_Runs = 0;
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    s_Runs = test == s_Test ? s_Runs + 1 : 1;
    s_Test = test;
    const std::string& application = !otherApplication.empty() ? otherApplication
                                      : damaged                  ? DamagedWorldApplication()
                                                                 : WorldApplication();
    const std::string consoleFile = application + "/../world-" + test + "-" + std::to_string(s_Runs) + ".txt";
    g_Scenario = scenario;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame(application, consoleFile, frameFile, frames), ::testing::ExitedWithCode(0), "");
    RunResult result;
    result.log = ConsoleLines(consoleFile);
    for (const std::string& line : result.log)
        if (line.compare(0, 5, "run: ") == 0)
            result.printed.push_back(line.substr(5));
    if (std::getenv("KESTO_SHOW_CONSOLE") != nullptr)
        for (const std::string& line : result.log)
            std::printf("%s\n", line.c_str());
    return result;
}
} // namespace WorldSceneRunTests
