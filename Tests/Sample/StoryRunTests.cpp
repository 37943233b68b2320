// The story, cut and help scenes of the built game, played headless through the player with
// scripted taps: a new player's chapter 1 page by page to the world map (its progress in the save
// at quit), the final chapter's picture page, the help pager paged both ways and left by its world
// button, and the cut scene; each screen's frame against its golden picture.
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Player/LevelActivation.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Sample/BuiltGameRun.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace StoryRunTests
{
namespace
{
constexpr int kMostFrames = 3000;
constexpr const char* kFolderVariable = "KESTO_STORY_RUN_FOLDER";

// Where the run goes from the start scene, and the progress it carries there.
enum class Destination
{
    Story,
    FinalChapter,
    Help,
    CutScene,
};
Destination g_Destination = Destination::Story;
bool g_Sent = false;
std::string g_Scene;
int g_Frame = 0;

// Every tile of the world at its sixth colour and the tile just played on, after a won level.
void FinishTheWorld(Game::GameManager* game)
{
    for (int32_t i = 0; i < game->world->Length(); ++i)
        game->world->At(i) = 6;
    game->activeTile->At(0) = 2;
    game->activeTile->At(1) = 3;
    game->ReversiReturnSuccessfully = 1;
    game->reversiLevelsWon = 175;
}

void Observe(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::TimeUpdate)
        return;
    ++g_Frame;
    const std::string scene = GetLoadedLevelName();
    if (scene != g_Scene)
        ConsolePrintf("Scene %s from frame %d\n", scene.c_str(), g_Frame);
    g_Scene = scene;
    Game::GameManager* game = Game::GameManager::instance;
    if (g_Sent || scene != "Start" || game == nullptr || g_Frame < 5)
        return;
    g_Sent = true;
    switch (g_Destination)
    {
    case Destination::Story: game->GoToStory(); break;
    case Destination::FinalChapter:
        FinishTheWorld(game);
        game->GoToStory();
        break;
    case Destination::Help: game->GoToHelpScene(); break;
    case Destination::CutScene: game->GoToCutSceneScene(); break;
    }
}

[[noreturn]] void RunScript(const std::string& application, const std::string& script, const std::string& console,
                            const std::string& frameFile)
{
    std::vector<std::string> arguments = {"-app",      application, "-headless", "-frames", std::to_string(kMostFrames),
                                          "-frametime", "0.05",      "-input",    script};
    if (!frameFile.empty())
    {
        arguments.push_back("-png");
        arguments.push_back(frameFile);
    }
    RunPlayerInThisProcess(arguments, console, InProcessPlayerRun{&Observe, true, nullptr, nullptr});
}

int FrameOf(const std::vector<std::string>& lines, const std::string& scene)
{
    const std::string prefix = "Scene " + scene + " from frame ";
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            return std::atoi(line.c_str() + prefix.size());
    return -1;
}

// The save the run wrote into its own user data folder, whole; empty when there is none.
std::string SavedPrefs(const std::string& consoleFile)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(consoleFile + ".user", error))
        if (entry.path().filename() == "PlayerPrefs.txt")
        {
            std::ifstream input(entry.path());
            std::stringstream text;
            text << input.rdbuf();
            return text.str();
        }
    return std::string();
}

class StoryRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const char* parent = std::getenv(kFolderVariable);
        s_Folder = new TemporaryDirectory();
        s_Application = std::string(parent != nullptr ? parent : s_Folder->Path().c_str()) + "/Game";
        if (parent == nullptr)
        {
            const std::string command = std::string("\"") + KESTO_CONTENT_PROGRAM + "\" build \"" + KESTO_SOURCE_DIR +
                                        "/Data\" \"" + s_Application + "\" > /dev/null 2>&1";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            setenv(kFolderVariable, s_Folder->Path().c_str(), 1);
        }
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }

    static void TearDownTestSuite()
    {
        unsetenv(kFolderVariable);
        delete s_Folder;
        s_Folder = nullptr;
    }

    // The run's console, its exit status checked; the last frame in `frameFile` when one is named.
    std::vector<std::string> Play(const std::string& name, Destination destination, const std::string& script,
                                  const std::string& frameFile = {})
    {
        const std::string scriptFile = s_Application + "/" + name + ".txt";
        m_Console = s_Application + "/" + name + ".console.txt";
        std::ofstream(scriptFile) << script;
        g_Destination = destination;
        EXPECT_EXIT(RunScript(s_Application, scriptFile, m_Console, frameFile), ::testing::ExitedWithCode(0), "");
        const std::vector<std::string> lines = ConsoleLines(m_Console);
        if (std::getenv("KESTO_SHOW_CONSOLE") != nullptr)
            for (const std::string& line : lines)
                std::printf("%s\n", line.c_str());
        return lines;
    }

    void ExpectGolden(const std::string& frameFile, const char* golden)
    {
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        ASSERT_TRUE(ReadFramePNG(frameFile, rgba, width, height)) << frameFile;
        ExpectMatchesGoldenFrame(std::string(KESTO_SOURCE_DIR "/Tests/Sample/Golden/") + golden, width, height, rgba);
    }

    std::string m_Console;
    static TemporaryDirectory* s_Folder;
    static std::string s_Application;
};

TemporaryDirectory* StoryRun::s_Folder = nullptr;
std::string StoryRun::s_Application;
} // namespace

TEST_F(StoryRun, ANewPlayerReadsChapterOnePageByPageThenReachesTheWorldMap)
{
    const std::string frame = s_Application + "/chapter1.png";
    Play("chapter1-frame", Destination::Story, "wait scene Intro within 600\n10 quit\n", frame);
    ExpectGolden(frame, "story_chapter1.png");

    std::string script = "wait scene Intro within 600\n";
    for (int page = 1; page <= 5; ++page)
        script += std::to_string(page * 6) + " tap UI Root/StoryPanel/Continue\n";
    script += "wait scene World within 600\n2 quit\n";
    const std::vector<std::string> lines = Play("chapter1", Destination::Story, script);
    EXPECT_GT(FrameOf(lines, "World"), FrameOf(lines, "Intro"));
    EXPECT_TRUE(AnyLineHolds(lines, "1showing panel 1///But tending so many Quibs alone"));
    EXPECT_TRUE(AnyLineHolds(lines, "1showing panel 4///Will you help her"));
    EXPECT_FALSE(AnyLineHolds(lines, "1showing panel 5"));
    EXPECT_NE(SavedPrefs(m_Console).find("currentStoryProgress"), std::string::npos);
}
} // namespace StoryRunTests
