// The start screen with its developer aids switched on (the scene's "Developer Aids" object made
// active in an edited copy of the game): the debug panel showing the saved world grid, the
// immediate-mode achievements buttons whose signed-in check answers on their label, the frame
// rate at the foot and the apply button writing the panel into the saved game.
#include "Game/Shell/AchievementsTest.h"
#include "Game/Shell/GameLog.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfTextbox.h"
#include "Runtime/Foundation/Log/Console.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Sample/BuiltGameRun.h"
#include "Tests/Support/GoldenFrame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace DeveloperAidsRunTests
{
namespace
{
int g_Frame = 0;
std::string g_Scene;
std::string g_Message;

template <class T>
T* Named(const char* name)
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(Game::GameText(name));
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// The achievements test's message as it changes, and the frame-rate label once it shows.
void Observe(PlayerLoopStep step)
{
    if (!NoteFrameAndScene(step, g_Frame, g_Scene))
        return;
    if (auto* test = Named<Game::AchievementsTest>("UI Root/Developer Aids"))
    {
        const std::string message = Game::GameUtf8(test->m_LastMessage);
        if (message != g_Message)
            ConsolePrintf("Achievements test says %s at frame %d\n", message.c_str(), g_Frame);
        g_Message = message;
    }
    if (g_Frame == 40)
        if (auto* box = Named<dfTextbox>("UI Root/Developer Aids/DebugPanel/Holder/col3/B1"))
            ConsolePrintf("Box 3, 1 shows %s\n", Game::GameUtf8(box->get_Text()).c_str());
}

class DeveloperAidsRun : public ::testing::Test
{
protected:
    // Built once; the run children find the parent's game through the environment.
    static void SetUpTestSuite()
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (const char* built = std::getenv(kFolderVariable))
        {
            s_Application = built;
            return;
        }
        s_Folder = new TemporaryDirectory();
        s_Application = BuildEditedGame(s_Folder->Path(), [](const std::string& sources) {
            EditSceneText(sources, "Start.scene",
                          {{"object \"UI Root/Developer Aids\"\ninactive\n", "object \"UI Root/Developer Aids\"\n"}});
        });
        setenv(kFolderVariable, s_Application.c_str(), 1);
    }
    static void TearDownTestSuite()
    {
        if (s_Folder != nullptr)
            unsetenv(kFolderVariable);
        delete s_Folder;
        s_Folder = nullptr;
    }

    static constexpr const char* kFolderVariable = "KESTO_DEVELOPER_AIDS_RUN_FOLDER";

    // Without a graphics memory figure the run keeps the harness's pinned device.
    std::vector<std::string> Play(const std::string& script, const std::string& frameFile, const std::string& savedPrefs,
                                  const char* graphicsMemory = "64")
    {
        const std::string run = graphicsMemory != nullptr ? graphicsMemory : "pinned";
        const std::string scriptFile = s_Application + "/aids" + run + ".txt";
        m_Console = s_Application + "/aids" + run + ".console.txt";
        std::ofstream(scriptFile) << script;
        std::vector<std::string> arguments = {"-app", s_Application, "-headless", "-frames", "600", "-frametime",
                                              "0.05", "-input", scriptFile, "-png", frameFile};
        if (graphicsMemory != nullptr)
            arguments.insert(arguments.end(), {"-graphicsmemory", graphicsMemory});
        EXPECT_EXIT(RunPlayerInThisProcess(arguments, m_Console, InProcessPlayerRun{&Observe, true, nullptr, nullptr, savedPrefs}),
                    ::testing::ExitedWithCode(0), "");
        const std::vector<std::string> lines = ConsoleLines(m_Console);
        if (std::getenv("KESTO_SHOW_CONSOLE") != nullptr)
            for (const std::string& line : lines)
                std::printf("%s\n", line.c_str());
        return lines;
    }

    static inline TemporaryDirectory* s_Folder = nullptr;
    static inline std::string s_Application;
    std::string m_Console;
};
} // namespace

// A saved grid with one marked cell: the panel shows it; a click on the signed-in check (its
// button 170 to 240 from the screen's top, at x 10 to 190) answers on the label; the frame rate
// of the pinned 0.05 s frames is yellow; apply writes the panel's values back with the tutorial
// step the panel sets.
TEST_F(DeveloperAidsRun, ThePanelShowsTheSavedGridTheButtonsAnswerAndApplySaves)
{
    ASSERT_FALSE(s_Application.empty());
    const std::string file = s_Application + "/aids.png";
    const std::string script = "wait object UI Root/StartPanel(Clone)/Options Button within 1500\n"
                               "20 touch 0 down 100 1129\n"
                               "21 touch 0 up 100 1129\n"
                               "24 tap UI Root/Developer Aids/DebugPanel/Apply Button\n"
                               "30 quit\n";
    const std::string saved = "world : -1,-1,-1,-1,-1\\;-1,-1,-1,-1,-1\\;-1,-1,-1,-1,-1\\;-1,7,-1,-1,-1\\;-1,-1,-1,-1,-1 : System.String ; "
                              "ReversiLevelProgress : 12 : System.Int32\n";
    const std::vector<std::string> lines = Play(script, file, saved);
    EXPECT_TRUE(AnyLineHolds(lines, "Achievements test says Null at frame"));
    EXPECT_TRUE(AnyLineHolds(lines, "Achievements test says IsLoggedIn: False at frame"));
    EXPECT_TRUE(AnyLineHolds(lines, "Box 3, 1 shows 7"));
    EXPECT_TRUE(AnyLineHolds(lines, "Setting are set to "));
    const std::string prefs = SavedPrefs(m_Console);
    EXPECT_NE(prefs.find("firstTimeInWorldTileSet : False : System.Boolean"), std::string::npos);
    EXPECT_NE(prefs.find("TutorialactiveTileStage : 3 : System.Int32"), std::string::npos);
    EXPECT_NE(prefs.find("ReversiLevelToServe : 12 : System.Int32"), std::string::npos);
    EXPECT_NE(prefs.find("newWorld : -1,-1,-1,-1,-1\\;-1,-1,-1,-1,-1\\;-1,-1,-1,-1,-1\\;-1,7,"), std::string::npos);

    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadFramePNG(file, rgba, width, height));
    ASSERT_EQ(width, 750);
    // The orange apply button's face (the panel at 210, 10; the button 145, 515 into it, 240 by 80).
    ExpectPixelNear(FramePixel(rgba, width, 210 + 145 + 30, 10 + 515 + 50), RGBAPixel{0xf0, 0x8a, 0x3c, 255}, 16,
                    "the apply button");
    ExpectMatchesGoldenFrame(KESTO_SOURCE_DIR "/Tests/Sample/Golden/start_developer_aids.png", width, height, rgba);
}

// The atlas swap of the start scene: a "Low" device keeps the atlas at its own size (the frame
// with the developer aids above, drawn from it), a "Very High" one gets the variant drawn at
// twice the size, whose edges the screen samples down; a run that names no figure is the
// harness's pinned "Very High" device, whatever the host's memory.
TEST_F(DeveloperAidsRun, TheStartPanelDrawsFromTheAtlasVariantOfTheDevicesTier)
{
    ASSERT_FALSE(s_Application.empty());
    const std::string script = "wait object UI Root/StartPanel(Clone)/Options Button within 1500\n20 quit\n";
    struct Case
    {
        const char* megabytes;
        const char* golden;
        const char* logged;
    };
    const Case cases[] = {{"64", "start_atlas_low.png", "Setting are set to Low"},
                          {"1024", "start_atlas_high.png", "Setting are set to Very High"},
                          {nullptr, "start_atlas_high.png", "Setting are set to Very High"}};
    std::vector<uint8_t> frames[3];
    int index = 0;
    for (const Case& entry : cases)
    {
        const std::string file = s_Application + "/atlas" + (entry.megabytes != nullptr ? entry.megabytes : "pinned") + ".png";
        const std::vector<std::string> lines = Play(script, file, {}, entry.megabytes);
        EXPECT_TRUE(AnyLineHolds(lines, entry.logged)) << entry.golden;
        if (entry.megabytes == nullptr)
            EXPECT_TRUE(AnyLineHolds(lines, "graphicsMemorySize = " + std::to_string(kRunGraphicsMemoryMB)));
        int width = 0, height = 0;
        ASSERT_TRUE(ReadFramePNG(file, frames[index], width, height));
        // The options button's blue face either way.
        ExpectPixelNear(FramePixel(frames[index], width, 60 + 200, 1200 + 30), RGBAPixel{0x3d, 0x5f, 0x80, 255}, 12,
                        "the options button");
        ExpectMatchesGoldenFrame(std::string(KESTO_SOURCE_DIR "/Tests/Sample/Golden/") + entry.golden, width, height,
                                 frames[index]);
        ++index;
    }
    EXPECT_NE(frames[0], frames[1]) << "the two variants draw alike";
}
} // namespace DeveloperAidsRunTests
