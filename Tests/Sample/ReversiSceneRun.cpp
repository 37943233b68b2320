#include "Tests/Sample/ReversiSceneRun.h"

#include "Classes/KestoLastFrameCapture.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/ClassLibrary/System/Random.h"
#include "Kits/Host/HostApplication.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Modules/Audio/AudioSource.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Tests/Sample/BuiltGameRun.h"
#include "Tests/Support/TemporaryDirectory.h"
#include "Tools/ContentBuilder/ArtList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace ReversiSceneRunTests
{
namespace
{
// Positions written for the runs: objective line, eight rows ('a' green, 'b' grey, 'x' a key
// square), then the computer player's tuning, always its best move at depth 1.
constexpr const char* kTuning = "2\n0\n1\n1\n1\n100\n";
struct FixtureLevel
{
    int number;
    const char* objective;
    const char* rows;
};
const FixtureLevel kLevels[] = {
    // Mode 2, target 8: (0,4) flips three and reaches 8 green while both sides still move.
    {901, "2 8", "abbb....\n........\n........\n........\n........\n...ab...\n...ba...\n.......a\n"},
    // Mode 3, target 2: the flag (0,4) taken by the player, then retaken by the computer's only move.
    {902, "3 2", ".babx...\n........\n........\n........\n........\n........\n........\n.......x\n"},
    // Mode 5, target 7: (0,7) flips six along the row and one down the column.
    {903, "5 7", "abbbbbb.\n.......b\n.......a\n........\n........\n...ab...\n...ba...\n........\n"},
    // Mode 2: green has no move at the start; grey has (0,2).
    {904, "2 10", "ba......\n........\n........\n........\n........\n........\n........\n........\n"},
    // Mode 2, a plain opening for the computer's timed turn.
    {905, "2 60", "........\n........\n........\n...ab...\n...ba...\n........\n........\n........\n"},
    // Mode 2, target 60: a splash corner (0,0), a lone grey disc (0,7), a stable square (3,2).
    {906, "2 60", ".ba....b\n........\n........\n...bab..\n........\n........\n........\n........\n"},
    // Mode 1, targets 3 and 4: (0,2) ends the game with three green.
    {907, "1 3", "ab......\n........\n........\n........\n........\n........\n........\n........\n"},
    {908, "1 4", "ab......\n........\n........\n........\n........\n........\n........\n........\n"},
    // Mode 4, target 3, three gems: after (0,4) the computer's only move takes the gem (0,5);
    // green still has (7,5).
    {909, "4 3", ".bab.x..\n........\n........\n...x....\n........\n........\n........\nx.....ba\n"},
    // Mode 4, target 1: (0,2) takes the one gem and wins.
    {910, "4 1", "abx.....\n........\n........\n........\n........\n........\n........\n.......b\n"},
    // Mode 2, target 60: the opening with a grey disc below green's (4,4), so that (6,4) is a move.
    {911, "2 60", "........\n........\n........\n...ab...\n...ba...\n....b...\n........\n........\n"},
    // Mode 2, target 60: (0,7) lists ten, six along the row (rings to depth 6) and three down the
    // column.
    {912, "2 60", "abbbbbb.\n.......b\n.......b\n.......b\n.......a\n...ab...\n...ba...\n........\n"},
    // Mode 5, target 30: (0,7) flips eight, six along the row and two down the column.
    {913, "5 30", "abbbbbb.\n.......b\n.......b\n.......a\n........\n...ab...\n...ba...\n........\n"},
    // Mode 3, target 5: three flags beside a grey corner disc, and the opening.
    {914, "3 5", "bxxx....\n........\n........\n...ab...\n...ba...\n........\n........\n........\n"},
    // The HUD's windows: mode 2, target 9, the opening, at level 23 and at the tutorial level -3;
    // the one-gem win of 910 at level 24 and at the tutorial level -2.
    {23, "2 9", "........\n........\n........\n...ab...\n...ba...\n........\n........\n........\n"},
    {-3, "2 9", "........\n........\n........\n...ab...\n...ba...\n........\n........\n........\n"},
    {24, "4 1", "abx.....\n........\n........\n........\n........\n........\n........\n.......b\n"},
    {-2, "4 1", "abx.....\n........\n........\n........\n........\n........\n........\n.......b\n"},
};

Scenario g_Scenario;
int g_Frame = 0;
bool g_Done = false;
// A run ends with its scenario (saving the frame presented last before that, when asked to).
bool g_EndWithScenario = false;
std::string g_LastLevel;
std::vector<const void*> g_SeenChannels;
} // namespace

int g_SceneFrame = -1;

void Print(const std::string& line)
{
    ConsolePrintf("run: %s\n", line.c_str());
}

ReversiGameplay* Gameplay()
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(Game::GameText("GameplayController"));
    return object != nullptr ? object->GetComponent<ReversiGameplay>() : nullptr;
}

ReversiTile2D* Tile(ReversiGameplay* gameplay, int row, int column)
{
    KestoEngine::GameObject* tile = gameplay->GetTileObject(row * 8 + column);
    return tile != nullptr ? tile->GetComponent<ReversiTile2D>() : nullptr;
}

void Tap(ReversiGameplay* gameplay, int row, int column)
{
    if (ReversiTile2D* tile = Tile(gameplay, row, column))
        tile->OnMouseDown();
}

std::string Rows(ReversiGameplay* gameplay)
{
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
    return text;
}

std::vector<HeardSound> g_Heard;

namespace
{
void ListenToTheScene(int frame)
{
    DynamicArray<Object*> sources(kMemTempAlloc);
    FindObjectsOfClass(AudioSource::kClassID, &sources, false);
    for (Object* object : sources)
    {
        AudioSource& source = *static_cast<AudioSource*>(object);
        auto seen = [&](const void* channel) {
            if (std::find(g_SeenChannels.begin(), g_SeenChannels.end(), channel) != g_SeenChannels.end())
                return true;
            g_SeenChannels.push_back(channel);
            return false;
        };
        for (const auto& shot : source.GetOneShots())
            if (AudioClip* clip = shot->clip; clip != nullptr && shot->channel != nullptr && !seen(shot->channel))
                g_Heard.push_back({frame, source.GetName(), clip->GetName(), shot->volumeScale});
        if (source.GetMainChannel() != nullptr && source.GetClip() != nullptr && !seen(source.GetMainChannel()))
            g_Heard.push_back({frame, source.GetName(), source.GetClip()->GetName() + " starts", 1.0f});
    }
}

} // namespace

// The clips heard since the scene began, joined by blanks; only those on `source` when given.
std::string Heard(const char* source)
{
    std::string text;
    for (const HeardSound& sound : g_Heard)
        if (source == nullptr || sound.source == source)
            text += (text.empty() ? "" : " ") + sound.clip;
    return text;
}

// The frame (counted in the scene) at which the clip was first heard; -1 when it was not.
int HeardAt(const std::string& clip)
{
    for (const HeardSound& sound : g_Heard)
        if (sound.clip == clip)
            return sound.frame;
    return -1;
}

namespace
{
// With the play button to press: the frame after the scene's first (its scripts have started),
// the button is pressed, and the scenario begins with the player's turn.
bool ScenarioBegins(const std::string& level)
{
    static int s_Seen = -1;
    static bool s_Pressed = false;
    // A level that does not start may leave the scene at once.
    if (!g_Scenario.pressPlay || level != "Reversi-NewUI")
        return true;
    if (s_Seen < 0)
        s_Seen = g_Frame;
    ReversiGameplay* gameplay = Gameplay();
    if (g_Frame == s_Seen || gameplay == nullptr)
        return gameplay == nullptr;
    if (!gameplay->IsLevelReady())
        return true;
    if (!s_Pressed)
        s_Pressed = Click("UI Root/Objective Panel/Play Button");
    return gameplay->GetGameState() >= ReversiGameplay::kStatePlayerTurn;
}

// A tutorial message in the player's turn is closed by its play button, as a player's tap would.
void CloseTutorialMessage()
{
    ReversiGameplay* gameplay = Gameplay();
    ReversiDFGUI* hud = gameplay != nullptr ? gameplay->rdfgui_GUIController : nullptr;
    if (hud != nullptr && hud->b_objectivePopupShowing && hud->dfp_objectivePanel != nullptr &&
        hud->dfp_objectivePanel->get_gameObject()->get_activeSelf() &&
        gameplay->GetGameState() >= ReversiGameplay::kStatePlayerTurn)
        Click("UI Root/Objective Panel/Play Button");
}

void Observe(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::TimeUpdate || g_Done)
        return;
    ++g_Frame;
    const std::string level = Game::GameUtf8(KestoEngine::Application::get_loadedLevelName());
    if (level != g_LastLevel)
    {
        Print("scene " + level);
        g_LastLevel = level;
    }
    if (g_Frame == kSceneChangeFrame && Game::GameManager::instance != nullptr)
    {
        // Every run's computer player draws the same numbers.
        System::SetRandomSeedSource([]() -> int32_t { return 7; });
        g_Scenario.prepare(Game::GameManager::instance);
        Game::GameManager::instance->GoToReversiScene();
    }
    static bool s_ReversiSeen = false;
    s_ReversiSeen = s_ReversiSeen || (g_Frame > kSceneChangeFrame && level == "Reversi-NewUI");
    if (g_SceneFrame < 0 && s_ReversiSeen && ScenarioBegins(level))
        g_SceneFrame = g_Frame;
    if (g_SceneFrame >= 0 && g_Scenario.pressPlay)
        CloseTutorialMessage();
    if (g_SceneFrame >= 0 && !g_Done)
    {
        ListenToTheScene(g_Frame - g_SceneFrame);
        g_Done = !g_Scenario.step(g_Frame - g_SceneFrame, Gameplay());
        if (g_Done && g_EndWithScenario)
        {
            // The frame the scenario last looked at, whenever the application gets to its end.
            KestoSaveLastFrameIfAsked();
            HostSharedApplication().PostEvent(HostApplicationEvent::Quit);
        }
    }
}

// Without a frame file the run draws nothing (batch mode); with one, the last frame is saved.
[[noreturn]] void RunGame(const std::string& application, const std::string& consoleFile, const std::string& frameFile,
                          int frames)
{
    std::vector<std::string> arguments = {"-app", application, "-headless", "-frames", std::to_string(frames),
                                          "-frametime", kFrameTime};
    if (frameFile.empty())
        arguments.push_back("-batchmode");
    else
        arguments.insert(arguments.end(), {"-png", frameFile});
    // A run ends with its scenario, unless its mix is written: the mix holds every frame asked for.
    g_EndWithScenario = g_Scenario.mixFile.empty();
    if (!g_Scenario.mixFile.empty())
        arguments.insert(arguments.end(), {"-audio-out", g_Scenario.mixFile});
    RunBuiltGame(arguments, consoleFile, &Observe);
}

} // namespace

// The game's sources with the fixture levels, built once into a folder the child runs share; in
// the damaged build the Reversi scene's "PopupController" has no popup manager and the HUD no
// target arrow.
const std::string& Application(bool damaged)
{
    static const char* const kFolderVariables[2] = {"KESTO_REVERSI_RUN_FOLDER", "KESTO_REVERSI_DAMAGED_RUN_FOLDER"};
    static std::unique_ptr<TemporaryDirectory> folders[2];
    static std::string applications[2];
    std::string& application = applications[damaged ? 1 : 0];
    if (!application.empty())
        return application;
    if (const char* parent = std::getenv(kFolderVariables[damaged ? 1 : 0]))
        return application = std::string(parent) + "/Game";
    auto& folder = folders[damaged ? 1 : 0];
    folder = std::make_unique<TemporaryDirectory>();
    application = BuildEditedGame(folder->Path(), [damaged](const std::string& sources) {
        for (const FixtureLevel& level : kLevels)
            std::ofstream(sources + "/Levels/Levels Linear 1/reversilevel" + std::to_string(level.number) + ".txt")
                << level.objective << "\n" << level.rows << kTuning;
        if (!damaged)
            return;
        const std::string scene = sources + "/Scenes/Reversi-NewUI.scene";
        std::ifstream input(scene);
        std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
        const std::string popup = "object PopupController\nscript ReversiPopupManager\n";
        const size_t at = text.find(popup);
        EXPECT_NE(at, std::string::npos);
        // The manager and the fields set on it, up to the next object.
        const size_t end = at != std::string::npos ? text.find("\nobject ", at + popup.size()) : std::string::npos;
        if (end != std::string::npos)
            text.replace(at, end + 1 - at, "object PopupController\n");
        // The popup buttons and tweens bound to it, which the build would refuse.
        for (const char* bound : {"binding Click PopupController ReversiPopupManager",
                                  "binding TweenCompleted PopupController ReversiPopupManager"})
            for (size_t line = text.find(bound); line != std::string::npos; line = text.find(bound, line))
                text.erase(line, text.find('\n', line) + 1 - line);
        // And the HUD without its target arrow.
        const std::string arrow = "set dfs_targetArrow \"UI Root/Target Arrow\"\n";
        const size_t given = text.find(arrow);
        EXPECT_NE(given, std::string::npos);
        if (given != std::string::npos)
            text.erase(given, arrow.size());
        std::ofstream(scene) << text;
    });
    setenv(kFolderVariables[damaged ? 1 : 0], folder->Path().c_str(), 1);
    return application;
}


RunResult RunScene(const Scenario& scenario, bool damaged, const std::string& frameFile, int frames)
{
    // Runs are counted within a test, as its child processes (which run that test alone) count them.
    static std::string s_Test;
    static int s_Runs = 0;
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    s_Runs = test == s_Test ? s_Runs + 1 : 1;
    s_Test = test;
    const std::string& application = Application(damaged);
    const std::string consoleFile = application + "/../console-" + test + "-" + std::to_string(s_Runs) + ".txt";
    g_Scenario = scenario;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame(application, consoleFile, frameFile, frames), ::testing::ExitedWithCode(0), "");
    RunResult result;
    std::ifstream input(consoleFile);
    for (std::string line; std::getline(input, line);)
    {
        result.log.push_back(line);
        if (line.compare(0, 5, "run: ") == 0)
            result.printed.push_back(line.substr(5));
    }
    if (std::getenv("KESTO_SHOW_CONSOLE") != nullptr)
        for (const std::string& line : result.log)
            std::printf("%s\n", line.c_str());
    return result;
}

void SetSpecialPotions(Game::GameManager* game, int splash, int stable, int envelop)
{
    const int counts[3] = {splash, stable, envelop};
    for (int i = 0; i < 3; ++i)
    {
        game->potions->At(i + 1) = counts[i] * game->Number_of_Droplets_That_Make_up_a_SpecialPotion;
        game->reversiSpecialPotions->At(i) = counts[i];
    }
}

// A tile of the world being played: [x, y] at `level`, every other tile bare.
void PlayTile(Game::GameManager* game, int x, int y, int level, int reversiLevel)
{
    for (int i = 0; i < game->world->Length(); ++i)
        game->world->At(i) = 0;
    Game::GameManager::Cell(game->world, x, y) = level;
    game->activeTile->At(0) = x;
    game->activeTile->At(1) = y;
    game->SetreversiLevelToServe(reversiLevel);
}

// The name of the material the object's renderer draws with (the engine's, not a script's copy).
std::string MaterialName(const char* object)
{
    return MaterialNameOf(KestoEngine::GameObject::Find(Game::GameText(object)));
}

std::string MaterialNameOf(KestoEngine::GameObject* found)
{
    KestoEngine::Renderer* renderer = found != nullptr ? found->get_renderer() : nullptr;
    auto* native = renderer != nullptr ? dynamic_cast<Renderer*>(FindObjectByInstanceID(renderer->GetInstanceID())) : nullptr;
    Material* material = native != nullptr && native->GetMaterialCount() > 0 ? static_cast<Material*>(native->GetMaterial(0)) : nullptr;
    return material != nullptr ? material->GetName() : "none";
}

// A colour of the art's palette, as the build puts it into the drawings.
std::array<int, 3> PaletteColour(const std::string& name)
{
    std::ifstream input(KESTO_SOURCE_DIR "/Data/Art/Palette.txt");
    const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    std::map<std::string, std::string> palette;
    std::string error;
    EXPECT_TRUE(Content::ReadPaletteText(text, "Palette.txt", palette, error)) << error;
    const std::string hex = palette.count(name) != 0 ? palette[name] : "#000000";
    const unsigned long value = std::strtoul(hex.c_str() + 1, nullptr, 16);
    return {static_cast<int>(value >> 16), static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF)};
}

KestoEngine::GameObject* Find(const char* name)
{
    return KestoEngine::GameObject::Find(Game::GameText(name));
}

KestoEngine::GameObject* NewObject(const char* name)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(Game::GameText(name));
    return object;
}

bool Click(const char* path)
{
    KestoEngine::GameObject* object = Find(path);
    dfButton* button = object != nullptr ? object->GetComponent<dfButton>() : nullptr;
    if (button != nullptr)
        button->DoClick();
    return button != nullptr;
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}
} // namespace ReversiSceneRunTests
