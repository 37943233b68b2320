// The story, cut and help scenes of the built game, played headless through the player with
// scripted taps: a new player's chapter 1 page by page to the world map (its progress in the save
// at quit), the final chapter's picture page, the help pager paged both ways and left by its world
// button, and the cut scene; each screen's frame against its golden picture.
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/HelpManager.h"
#include "ScriptingAPI/Core/GameObject.h"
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
constexpr char kFolderVariable[] = "KESTO_STORY_RUN_FOLDER";

// Where the run goes from the start scene, and the progress it carries there; with `ByTaps` the
// script's own taps on the start panel lead on.
enum class Destination
{
    ByTaps,
    Story,
    FinalChapter,
    Help,
    CutScene,
};
Destination g_Destination = Destination::Story;
bool g_Sent = false;
std::string g_Scene;
int g_Frame = 0;
int g_HelpCard = -1;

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
    if (!NoteFrameAndScene(step, g_Frame, g_Scene))
        return;
    const std::string& scene = g_Scene;
    // The help pager's card in the middle, as it changes.
    KestoEngine::GameObject* pager =
        scene == "Help" ? KestoEngine::GameObject::Find(Game::GameText("HelpManager")) : nullptr;
    Game::HelpManager* help = pager != nullptr ? pager->GetComponent<Game::HelpManager>() : nullptr;
    if (help != nullptr && help->activeTileNumber != g_HelpCard)
        ConsolePrintf("Help card %d from frame %d\n", help->activeTileNumber, g_Frame);
    g_HelpCard = help != nullptr ? help->activeTileNumber : -1;
    Game::GameManager* game = Game::GameManager::instance;
    if (g_Sent || scene != "Start" || game == nullptr || g_Frame < 5)
        return;
    g_Sent = true;
    switch (g_Destination)
    {
    case Destination::ByTaps: break;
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

class StoryRun : public BuiltGameSuite<kFolderVariable>
{
protected:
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

    // The frame against its golden picture, and one point of a green button's face (the palette's
    // "button" green, 15 pixels in from its left and below its highlight) at the button's corner.
    void ExpectGolden(const std::string& frameFile, const char* golden, int buttonX, int buttonY)
    {
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        ASSERT_TRUE(ReadFramePNG(frameFile, rgba, width, height)) << frameFile;
        ExpectPixelNear(FramePixel(rgba, width, buttonX + 15, buttonY + 65), RGBAPixel{0x3f, 0xa3, 0x4d, 255}, 8,
                        "the green button's face");
        ExpectMatchesGoldenFrame(std::string(KESTO_SOURCE_DIR "/Tests/Sample/Golden/") + golden, width, height, rgba);
    }

    std::string m_Console;
};

// The continue button's corner on the 750 x 1334 screen: the story panel, 637.5 wide, moved right
// by 56.25, the button 168.75 into it; its top two fifths of the way down the room below the
// text (bottom at 1060) that its 100 pixels leave.
constexpr int kContinueX = 56 + 169;
constexpr int kContinueY = 1060 + (1334 - 1060 - 100) * 2 / 5;
// The help's forward button.
constexpr int kForwardX = 510;
constexpr int kForwardY = 1170;

} // namespace

TEST_F(StoryRun, ANewPlayerReadsChapterOnePageByPageThenReachesTheWorldMap)
{
    const std::string frame = s_Application + "/chapter1.png";
    Play("chapter1-frame", Destination::Story, "wait scene Intro within 600\n10 quit\n", frame);
    ExpectGolden(frame, "story_chapter1.png", kContinueX, kContinueY);

    // From the start panel's play button, through the loading scene, to the story.
    std::string script = "wait scene Start within 600\n"
                         "wait object UI Root/StartPanel(Clone)/Card/Play Game Button within 1500\n"
                         "1 tap UI Root/StartPanel(Clone)/Card/Play Game Button\n"
                         "wait scene Intro within 600\n";
    for (int page = 1; page <= 5; ++page)
        script += std::to_string(page * 6) + " tap UI Root/StoryPanel/Continue\n";
    script += "wait scene World within 600\n2 quit\n";
    const std::vector<std::string> lines = Play("chapter1", Destination::ByTaps, script);
    EXPECT_GT(FrameOfScene(lines, "LoadScene"), FrameOfScene(lines, "Start"));
    EXPECT_GT(FrameOfScene(lines, "Intro"), FrameOfScene(lines, "LoadScene"));
    EXPECT_GT(FrameOfScene(lines, "World"), FrameOfScene(lines, "Intro"));
    EXPECT_TRUE(AnyLineHolds(lines, "1showing panel 1///But tending so many Quibs alone"));
    EXPECT_TRUE(AnyLineHolds(lines, "1showing panel 4///Will you help her"));
    EXPECT_FALSE(AnyLineHolds(lines, "1showing panel 5"));
    EXPECT_NE(SavedPrefs(m_Console).find("currentStoryProgress : 1 : System.Int32"), std::string::npos);
}

// The finished world after a won level: chapter 9, whose first page is its picture alone.
TEST_F(StoryRun, TheFinishedWorldOpensTheLastChapterOnItsPictureAlone)
{
    const std::string frame = s_Application + "/chapter9.png";
    Play("chapter9", Destination::FinalChapter, "wait scene Intro within 600\n10 quit\n", frame);
    EXPECT_NE(SavedPrefs(m_Console).find("currentStoryProgress : 9 : System.Int32"), std::string::npos);
    ExpectGolden(frame, "story_chapter9.png", kContinueX, kContinueY);
}

// Six presses forward: the pager at rest on card 6 (its neighbours outside the screen), and five
// frames after the last press, card 6 on its way in from the right and card 5 on its way out.
TEST_F(StoryRun, TheHelpPagerRestsOnItsCardAndSlidesToTheNext)
{
    std::string taps = "wait scene Help within 600\n";
    for (int press = 1; press <= 6; ++press)
        taps += std::to_string(press * 5) + " tap UI Root/Forward Button\n";
    const std::string resting = s_Application + "/help-rest.png";
    const std::vector<std::string> lines = Play("help-rest", Destination::Help, taps + "130 quit\n", resting);
    EXPECT_TRUE(AnyLineHolds(lines, "Help card 6 from frame"));
    ExpectGolden(resting, "help_card6.png", kForwardX, kForwardY);
    const std::string sliding = s_Application + "/help-slide.png";
    Play("help-slide", Destination::Help, taps + "35 quit\n", sliding);
    ExpectGolden(sliding, "help_card6_sliding.png", kForwardX, kForwardY);
}

// Forward three cards, back two, then the world button: the world map.
TEST_F(StoryRun, TheHelpIsPagedBothWaysAndLeftByItsWorldButton)
{
    const std::vector<std::string> lines = Play("help-pages", Destination::Help,
                                                "wait scene Help within 600\n"
                                                "5 tap UI Root/Forward Button\n"
                                                "10 tap UI Root/Forward Button\n"
                                                "15 tap UI Root/Forward Button\n"
                                                "20 tap UI Root/Back Button\n"
                                                "25 tap UI Root/Back Button\n"
                                                "30 tap UI Root/World Button\n"
                                                "wait scene World within 600\n"
                                                "2 quit\n");
    std::vector<int> cards;
    for (const std::string& line : lines)
        if (line.rfind("Help card ", 0) == 0)
            cards.push_back(std::atoi(line.c_str() + 10));
    EXPECT_EQ(cards, (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_GT(FrameOfScene(lines, "World"), FrameOfScene(lines, "Help"));
}

// The cut scene's first picture and line; its five lines by taps, then the world map.
TEST_F(StoryRun, TheCutSceneTellsItsFiveLinesThenGoesToTheWorldMap)
{
    const std::string frame = s_Application + "/cutscene.png";
    Play("cutscene-frame", Destination::CutScene, "wait scene CutScenes within 600\n10 quit\n", frame);
    ExpectGolden(frame, "cut_scenes.png", kContinueX, kContinueY);
    std::string script = "wait scene CutScenes within 600\n";
    for (int line = 1; line <= 5; ++line)
        script += std::to_string(line * 6) + " tap UI Root/StoryPanel/Continue\n";
    const std::vector<std::string> lines = Play("cutscene", Destination::CutScene, script + "wait scene World within 600\n2 quit\n");
    EXPECT_TRUE(AnyLineHolds(lines, "showing panel 4"));
    EXPECT_GT(FrameOfScene(lines, "World"), FrameOfScene(lines, "CutScenes"));
}
} // namespace StoryRunTests
