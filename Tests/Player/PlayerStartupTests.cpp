// The player's stages through the shell's C interface: the failures of each start-up stage end
// the run with status 1 and the stage's texts, the banner is printed once, and a whole run
// (entry, start without and with graphics, first scene, frames, a script's quit) ends with
// status 0 after the quit's frame was presented.
#include "Kits/Host/HostProcessExit.h"
#include "Runtime/Player/PlayerInitEngine.h"
#include "Runtime/Player/PlayerInterface.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Tools/Fixtures/PlayerStartupData.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <string>

namespace
{
std::vector<int> g_ExitStatuses;

void RecordExit(int status)
{
    g_ExitStatuses.push_back(status);
}

class PlayerStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_ExitStatuses.clear();
        SetHostExitFunction(RecordExit);
    }
    void TearDown() override
    {
        SetHostExitFunction(nullptr);
        GetKestoInterfaceHooks() = KestoInterfaceHooks();
        GetPlayerStartupHooks() = PlayerStartupHooks();
    }
};
} // namespace

TEST_F(PlayerStartupTest, WithoutMainDataTheStartFailsBeforeAnyClassSetUp)
{
    TemporaryDirectory application;
    static int s_GUIManagersMade = 0;
    s_GUIManagersMade = 0;
    GetPlayerStartupHooks().createGUIManager = [] { ++s_GUIManagersMade; };
    ConsoleCapture capture;
    KestoStartEngineNoGraphics(application.Path().c_str());
    EXPECT_EQ(capture.Text(), "No mainData file was found, quitting player!\n   engine intialization failed\n");
    EXPECT_EQ(g_ExitStatuses, std::vector<int>{1});
    // The engine's initialisation was never reached.
    EXPECT_EQ(s_GUIManagersMade, 0);
}

TEST_F(PlayerStartupTest, GraphicsDeviceFailureEndsWithItsText)
{
    GetKestoInterfaceHooks().startGraphicsDevice = [] { return false; };
    static int gfxInited;
    gfxInited = 0;
    GetKestoInterfaceHooks().notifyGfxInited = [] { ++gfxInited; };
    ConsoleCapture capture;
    KestoStartEngineGraphics();
    EXPECT_TRUE(capture.Contains("   gfx device intialization failed\n"));
    EXPECT_EQ(g_ExitStatuses, std::vector<int>{1});
    EXPECT_EQ(gfxInited, 0);
}

TEST_F(PlayerStartupTest, UnsupportedGPUEndsWithTheReasonAndTheBannerIsPrintedOnce)
{
    GetPlayerStartupHooks().gpuNotSupportedReason = [] { return std::string("no fragment shaders"); };
    // The banner comes with the process's first graphics start, which an earlier test may have made.
    const bool startedBefore = IsEngineGraphicsInitialized();
    ConsoleCapture capture;
    KestoStartEngineGraphics();
    KestoStartEngineGraphics();
    const std::string text = capture.Text();
    const std::string banner = "Initialize engine version: 4.6.3f1 (4753d8b6ef2b)\n";
    const size_t first = text.find(banner);
    if (startedBefore)
        EXPECT_EQ(first, std::string::npos) << text;
    else
        ASSERT_NE(first, std::string::npos) << text;
    if (first != std::string::npos)
        EXPECT_EQ(text.find(banner, first + 1), std::string::npos) << text;
    EXPECT_TRUE(capture.Contains("PlayerInitEngineGraphics: GPU not supported; no fragment shaders\n   gfx intialization failed\n"));
    EXPECT_EQ(g_ExitStatuses, (std::vector<int>{1, 1}));
    EXPECT_TRUE(IsEngineGraphicsInitialized());
    // The graphics start made the built-in textures; no shutdown follows in this test.
    DestroyBuiltinTextures();
}

TEST(PlayerInterfaceQueries, TargetFrameRateAndInitialOrientation)
{
    EXPECT_EQ(KestoTargetFrameRate(), 30);
    const int requests[][2] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 5}, {7, 0}};
    for (const auto& request : requests)
        EXPECT_EQ(InitialOrientationRequest(request[0]), request[1]) << request[0];
}

namespace
{
int g_Presents = 0;
bool g_Quit = false;
std::string g_Trace;

// The whole life of the player in a child process: its end is the process's end.
void RunWholePlayer(const std::string& application)
{
    GetPlayerLoopHooks().presentToShell = [](const KestoFrameStats& stats) {
        ++g_Presents;
        std::fprintf(stderr, "present %d steps %d\n", g_Presents, stats.fixedStepCount);
    };
    GetPlayerStartupHooks().isQuitRequested = [] { return g_Quit; };
    GetPlayerStartupHooks().setQuitRequested = [](bool requested) { g_Quit = requested; };
    static int applicationQuitFrames;
    GetPlayerLoopHooks().gameCenterStep = [] {
        // A script asks to quit in the third frame.
        if (++applicationQuitFrames == 3)
            g_Quit = true;
    };
    const char* argv[] = {"kesto-player"};
    KestoEngineEntry(1, argv);
    KestoStartEngineNoGraphics(application.c_str());
    KestoStartEngineGraphics();
    KestoStartPlayer();
    std::fprintf(stderr, "started\n");
    for (int frame = 0; frame < 10; ++frame)
    {
        KestoUpdateInput();
        KestoRunFrame();
    }
    std::fprintf(stderr, "never reached\n");
}
} // namespace

TEST(PlayerStartupDeathTest, ScriptQuitCompletesTheFrameCleansUpAndEndsWithStatusZero)
{
    TemporaryDirectory application;
    const std::vector<uint8_t> mainData = WriteSampleApplicationMainData(3);
    ASSERT_EQ(mkdir((application / "Data").c_str(), 0755), 0);
    application.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunWholePlayer(application.Path()), ::testing::ExitedWithCode(0),
                "started\n(.|\n)*present 3 steps");
}
