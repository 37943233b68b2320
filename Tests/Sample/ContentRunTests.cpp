// The game's data folder, written by the content builder from Data/, played headless through the
// shell and the player as kesto-player runs it: the start scene's persistent objects wake once
// and the localisation table loads; a scene change to the Reversi scene passes through the
// loading scene, and every object the Reversi components look up by name is there; its last
// frame matches the golden picture.
#include "Classes/KestoAppController.h"
#include "Classes/KestoEngineInterface.h"
#include "Classes/KestoLastFrameCapture.h"
#include "Classes/KestoShell.h"
#include "Classes/KestoShellOptions.h"
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/ClassLibrary/System/Random.h"
#include "Kits/Host/HostApplication.h"
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostDisplayLink.h"
#include "Kits/Host/HostFolders.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostRunLoop.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Sample/BuiltGameRun.h"
#include "Tests/Sample/SampleApplicationData.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/TemporaryDirectory.h"
#include "ScriptingAPI/Application/Application.h"
#include "Tools/ContentBuilder/ContentSources.h"
#include "Tools/ContentBuilder/GameNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ContentRunTests
{
namespace
{
// The scene change waits for the start scene's objects; the look-up runs a few frames after the
// Reversi scene replaced the loading scene, which takes as many frames as the loading thread needs.
constexpr int kFrames = 400;
constexpr int kSceneChangeFrame = 10;
constexpr int kFramesAfterLoad = 3;
int g_Frame = 0;
int g_LookUpFrame = -1;

// Logs, for each object the Reversi scene's components find by name, whether an active object of
// that name is in the loaded scene.
void LookUpReversiObjects()
{
    DynamicArray<Object*> gameObjects(kMemTempAlloc);
    FindObjectsOfClass(GameObject::kClassID, &gameObjects, false);
    ConsolePrintf("Loaded level: %s\n", Game::GameUtf8(KestoEngine::Application::get_loadedLevelName()).c_str());
    for (const Content::SceneObjectNames& scene : Content::RequiredSceneObjects())
    {
        if (scene.scene != "Reversi-NewUI")
            continue;
        for (const std::string& path : scene.objects)
        {
            const std::string name = path.substr(path.rfind('/') + 1);
            bool found = false;
            for (Object* object : gameObjects)
                found = found || (object->GetName() == name && static_cast<GameObject*>(object)->IsActive());
            // The pause popup is kept hidden until the game opens it.
            if (!found && name == "Pause Popup")
                for (Object* object : gameObjects)
                    found = found || object->GetName() == name;
            ConsolePrintf("Reversi object %s: %s\n", name.c_str(), found ? "found" : "missing");
        }
    }
}

// Looks every token of the sources up in the loaded table, in English, as the game does.
void ReadTheTableBack()
{
    Content::ContentSources sources;
    std::string error;
    Game::CSVReader* table =
        Game::GameManager::instance != nullptr ? Game::GameManager::instance->GetComponent<Game::CSVReader>() : nullptr;
    if (!Content::ReadContentSources(KESTO_SOURCE_DIR "/Data", sources, error) || table == nullptr)
    {
        ConsolePrintf("Localisation: %s\n", error.c_str());
        return;
    }
    size_t matching = 0;
    for (const Content::LocalisedText& text : sources.localisation)
    {
        const std::string found =
            Game::GameUtf8(table->GetEntryViaToken(Game::GameText(text.token), 1));
        if (found == text.english)
            ++matching;
        else
            ConsolePrintf("Localisation: %s reads \"%s\"\n", text.token.c_str(), found.c_str());
    }
    ConsolePrintf("Localisation: %zu of %zu texts read back\n", matching, sources.localisation.size());
}

void Observe(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::TimeUpdate)
        return;
    ++g_Frame;
    if (g_Frame == kSceneChangeFrame && Game::GameManager::instance != nullptr)
    {
        ReadTheTableBack();
        // The creatures' idle turns come at the same times in every run.
        System::SetRandomSeedSource([]() -> int32_t { return 7; });
        Game::GameManager::instance->GoToReversiScene();
    }
    if (g_Frame > kSceneChangeFrame && g_LookUpFrame < 0 &&
        Game::GameUtf8(KestoEngine::Application::get_loadedLevelName()) == "Reversi-NewUI")
        g_LookUpFrame = g_Frame + kFramesAfterLoad;
    if (g_Frame == g_LookUpFrame)
        LookUpReversiObjects();
    // The frame saved is the same number of frames into the scene, however long the loading took.
    if (g_LookUpFrame >= 0 && g_Frame == g_LookUpFrame + kFramesAfterLoad)
    {
        KestoSaveLastFrameIfAsked();
        HostSharedApplication().PostEvent(HostApplicationEvent::Quit);
    }
}

// The golden frame shows the game's first start, which another run's saved state (a served level,
// a finished tutorial) would change: the run keeps a save file of its own. Game time is pinned,
// so that what the scene shows a number of frames after it loaded does not depend on the machine.
[[noreturn]] void RunGame(const std::string& application, const std::string& consoleFile, const std::string& frameFile)
{
    RunBuiltGame({"-app", application, "-headless", "-frames", std::to_string(kFrames), "-frametime", "0.0625", "-png",
                  frameFile},
                 consoleFile, &Observe);
}

int Count(const std::vector<std::string>& lines, const std::string& text)
{
    int count = 0;
    for (const std::string& line : lines)
        count += line == text ? 1 : 0;
    return count;
}

// The game's folder built from Data/ once for a test and its child processes, which find the
// parent's folder through `variable`; empty when the build fails.
std::string BuiltGame(const char* variable, const TemporaryDirectory& folder)
{
    const char* parentFolder = std::getenv(variable);
    const std::string application = std::string(parentFolder != nullptr ? parentFolder : folder.Path().c_str()) + "/Game";
    if (parentFolder != nullptr)
        return application;
    const std::string command = std::string("\"") + KESTO_CONTENT_PROGRAM + "\" build \"" + KESTO_SOURCE_DIR +
                                "/Data\" \"" + application + "\" > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
    {
        ADD_FAILURE() << command;
        return std::string();
    }
    return application;
}

int Find(const std::vector<std::string>& lines, const std::string& text)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == text)
            return static_cast<int>(i);
    return -1;
}
} // namespace

TEST(ContentRun, TheGameStartsOnStartAndReachesTheReversiSceneThroughTheLoadingScene)
{
    // The child process of the run finds the parent's folder through the environment.
    static const char* const kFolderVariable = "KESTO_CONTENT_RUN_FOLDER";
    TemporaryDirectory folder;
    const std::string application = BuiltGame(kFolderVariable, folder);
    ASSERT_FALSE(application.empty());
    const std::string consoleFile = application + "/console.txt";
    const std::string frameFile = application + "/frame.png";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv(kFolderVariable, folder.Path().c_str(), 1);
    EXPECT_EXIT(RunGame(application, consoleFile, frameFile), ::testing::ExitedWithCode(0), "");
    unsetenv(kFolderVariable);
    std::ifstream input(consoleFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(input, line);)
        lines.push_back(line);

    for (const std::string& line : lines)
        EXPECT_EQ(line.find("is corrupted!"), std::string::npos) << line;
    if (std::getenv("KESTO_SHOW_CONSOLE") != nullptr)
        for (const std::string& line : lines)
            std::printf("%s\n", line.c_str());
    // The start scene's objects wake once; the table, read once, holds every token of the sources.
    EXPECT_EQ(Count(lines, "[Scene] \"Start\" is a placeholder"), 0);
    EXPECT_EQ(Count(lines, "<color=red>Languages = </color>5, Tokens = 281"), 1);
    EXPECT_EQ(Count(lines, "Localisation: 280 of 280 texts read back"), 1);
    EXPECT_EQ(Count(lines, "NotificationsOn changed to: True"), 1);
    // The change goes through the loading scene, which shows no advert next to the Reversi scene.
    const int loading = Find(lines, "[Scene] Previous: Start, Next: Reversi-NewUI");
    EXPECT_GE(loading, 0);
    EXPECT_EQ(Count(lines, "Loaded level: Reversi-NewUI"), 1);
    for (const Content::SceneObjectNames& scene : Content::RequiredSceneObjects())
        if (scene.scene == "Reversi-NewUI")
            for (const std::string& path : scene.objects)
            {
                const std::string line = "Reversi object " + path.substr(path.rfind('/') + 1) + ": found";
                EXPECT_GT(Find(lines, line), loading) << line;
            }

    // The last frame: the Reversi scene's backgrounds and environment planes, the 64 tiles of the
    // first tutorial level with the arrow over its forced square, under its GUI (the objective
    // icon and the pause button from the generated atlas, the button's text in the GUI font).
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadFramePNG(frameFile, rgba, width, height)) << frameFile;
    const std::string golden = KESTO_SOURCE_DIR "/Tests/Sample/Golden/content_reversi_scene.png";
    ExpectMatchesGoldenFrame(golden, width, height, rgba);
}

// The start screen from an empty data folder, at 0.05 s a frame: first the splash over the whole
// screen (the art's panel colour where nothing is drawn on it), then, once it has faded, the
// start panel: a card with the game's name, what it is, the green play button and the slide
// counter, and below it the panel's connect, achievements and (orange) Reversi buttons.
TEST(ContentRun, TheStartScreenOpensOnTheSplashThenTheStartPanel)
{
    static const char* const kFolderVariable = "KESTO_CONTENT_START_FOLDER";
    TemporaryDirectory folder;
    const std::string application = BuiltGame(kFolderVariable, folder);
    ASSERT_FALSE(application.empty());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv(kFolderVariable, folder.Path().c_str(), 1);
    struct Shot
    {
        const char* frames;
        const char* file;
    };
    for (const Shot& shot : {Shot{"5", "/splash.png"}, Shot{"21", "/splash-fade.png"}, Shot{"40", "/start.png"}})
        EXPECT_EXIT(RunBuiltGame({"-app", application, "-headless", "-frametime", "0.05", "-frames", shot.frames,
                                  "-png", application + shot.file},
                                 application + "/start-console.txt", nullptr),
                    ::testing::ExitedWithCode(0), "");
    unsetenv(kFolderVariable);
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadFramePNG(application + "/splash.png", rgba, width, height));
    // Below the loader, far from the frame's border: the palette's "panel" blue at full opacity.
    ExpectPixelNear(FramePixel(rgba, width, 100, 1100), RGBAPixel{0x27, 0x40, 0x5a, 255}, 8, "the splash");

    const RGBAPixel splash = FramePixel(rgba, width, 100, 1100);

    // Mid-fade: the same point part way from the splash's blue to the clear screen behind it, and
    // the turned loader still on it.
    ASSERT_TRUE(ReadFramePNG(application + "/splash-fade.png", rgba, width, height));
    const RGBAPixel fading = FramePixel(rgba, width, 100, 1100);
    EXPECT_LT(fading[3], splash[3] - 40);
    EXPECT_GT(fading[3], 40);
    ExpectMatchesGoldenFrame(KESTO_SOURCE_DIR "/Tests/Sample/Golden/start_splash_fading.png", width, height, rgba);

    ASSERT_TRUE(ReadFramePNG(application + "/start.png", rgba, width, height));
    // The play button's face at its left end, below its highlight: the palette's "button" green.
    // (Its top-left corner stands at 195, 560 of the 750 x 1334 screen, 360 x 110.)
    ExpectPixelNear(FramePixel(rgba, width, 212, 625), RGBAPixel{0x3f, 0xa3, 0x4d, 255}, 8, "the play button's face");
    // Its card, left of the button: the palette's "panel" blue.
    ExpectPixelNear(FramePixel(rgba, width, 100, 625), RGBAPixel{0x27, 0x40, 0x5a, 255}, 8, "the start panel");
    // The splash is gone: where it lay below the card the screen is clear (see-through) again.
    EXPECT_LT(FramePixel(rgba, width, 100, 1100)[3], 32);
    ExpectMatchesGoldenFrame(KESTO_SOURCE_DIR "/Tests/Sample/Golden/start_screen.png", width, height, rgba);
}
} // namespace ContentRunTests
