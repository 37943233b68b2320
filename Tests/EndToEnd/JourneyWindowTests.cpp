// The journey in a desktop window on a private X server, in real time (the player's own clock): the
// start panel's play button and tile 12 are clicked with the pointer through the server, as a hand
// would; the run ends at two checkpoints (the analysis reached from the tutorial's tile, and again
// from the tile's click on a second run on the same folder), where the window's pixels are the frame
// the engine presented last.
#include "Tests/EndToEnd/Journey.h"
#include "Tests/EndToEnd/JourneyPointer.h"
#include "Tests/EndToEnd/JourneyRun.h"
#include "Tests/ServiceStandIn/StandInClient.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/TemporaryDirectory.h"
#include "Tests/Window/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace EndToEnd
{
namespace
{
constexpr int kScreenWidth = 750;
constexpr int kScreenHeight = 1334;
// Real time on a loaded machine: waits are bounded far beyond what a run takes.
constexpr char kWithin[] = " within 200000\n";
constexpr int kMilliseconds = 240000;
// Tile 12 under the world's camera as it first stands, in screen pixels from the bottom left.
constexpr float kTileTwelveX = 375.0f;
constexpr float kTileTwelveY = 678.0f;
const char kPlayButton[] = "UI Root/StartPanel(Clone)/Card/Play Game Button";

// Where a "locate" line of the run's script said the object stands, once the log has it.
bool Located(const std::string& logPath, const std::string& path, float& x, float& y)
{
    const std::string said = "-input: locate " + path + " at ";
    if (!WaitForLogText(logPath, said, kMilliseconds))
        return false;
    const std::string log = ReadTextFile(logPath);
    return std::sscanf(log.c_str() + log.find(said) + said.size(), "%f %f", &x, &y) == 2;
}

// The run's last frame as the window shows it, once the window is gone, against the frame the
// engine presented last (-png): the count of pixels that differ.
int PixelsApart(VirtualDisplay& display, const JourneyRunResult& run, std::string& error)
{
    std::vector<uint8_t> screen;
    if (!display.LastPictureOfWindow(kScreenWidth, kScreenHeight, 20000, screen, error))
        return -1;
    std::vector<uint8_t> presented;
    int width = 0, height = 0;
    if (run.lastFrame.empty() || !ReadFramePNG(run.lastFrame, presented, width, height) || width != kScreenWidth ||
        height != kScreenHeight || presented.size() != screen.size())
    {
        error = "no presented frame of the window's size";
        return -1;
    }
    int apart = 0;
    for (size_t i = 0; i < screen.size(); i += 4)
        apart += screen[i] != presented[i] || screen[i + 1] != presented[i + 1] || screen[i + 2] != presented[i + 2] ? 1 : 0;
    return apart;
}

class JourneyWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!VirtualDisplay::ServerInstalled())
            GTEST_SKIP() << "Xvfb is not installed";
        std::string error;
        ASSERT_TRUE(m_Stage.Start(m_Folder.Path(), error)) << error;
        StartDisplay();
    }

    // A server of its own for each run: the window a run leaves is the only one it has seen.
    void StartDisplay()
    {
        m_Display = std::make_unique<VirtualDisplay>();
        std::string error;
        ASSERT_TRUE(m_Display->Start(kScreenWidth + 20, kScreenHeight + 20, m_Folder / "xvfb.log", 20000, error)) << error;
    }

    // Plays the script in a window on the folder, clicking where `click` says once the log names
    // the moment (a "locate" line of `locate`'s object): at that object, or at the fixed point.
    JourneyRunResult PlayInTheWindow(const std::string& name, const std::string& script, const std::string& locate,
                                     bool atTheObject, float x, float y)
    {
        JourneyPlayer player;
        std::string error;
        JourneyShow show;
        show.display = m_Display->Name();
        show.realTime = true;
        EXPECT_TRUE(player.Start(m_Stage, m_Folder / "home", name, script, {}, error, show)) << error;
        float foundX = 0.0f, foundY = 0.0f;
        const bool located = Located(player.LogPath(), locate, foundX, foundY);
        EXPECT_TRUE(located) << "the run never said where " << locate << " is";
        if (located)
            EXPECT_TRUE(ClickInGameWindow(m_Display->Name(), atTheObject ? foundX : x, atTheObject ? foundY : y,
                                          kScreenWidth, kScreenHeight, error))
                << error;
        return player.Wait(kMilliseconds);
    }

    TemporaryDirectory m_Folder;
    JourneyStage m_Stage;
    std::unique_ptr<VirtualDisplay> m_Display;
};
} // namespace

TEST_F(JourneyWindow, RealClicksPlayTheJourneyToTheAnalysisAndTheWindowShowsThePresentedFrames)
{
    // From an empty folder: the play button clicked, the story read, the tutorial's tile played
    // through its countdown to the analysis, whose door is the first checkpoint.
    std::string first = std::string("wait scene Start") + kWithin + "wait object " + kPlayButton + kWithin + "20 locate " +
                        kPlayButton + "\n" + "wait scene Intro" + kWithin;
    for (int page = 1; page <= 5; ++page)
        first += std::to_string(page * 40) + " tap UI Root/StoryPanel/Continue\n";
    first += std::string("wait scene World") + kWithin + "wait object UI Root/TutorialA/Close" + kWithin +
             "40 tap UI Root/TutorialA/Close\n" + "wait scene Analysis" + kWithin + "30 quit\n";
    const JourneyRunResult leg = PlayInTheWindow("window-first", first, kPlayButton, true, 0.0f, 0.0f);
    ASSERT_EQ(leg.status, 0) << leg.Tail();
    EXPECT_FALSE(leg.Logged("-input: line")) << leg.Tail();
    EXPECT_TRUE(leg.Logged("[Scene] Previous: Start, Next: Intro")) << "the play button took no click";
    std::string error;
    EXPECT_EQ(PixelsApart(*m_Display, leg, error), 0) << error;
    StartDisplay();

    // The same folder again: the world map, where the click on tile 12 plays its game again; the
    // second checkpoint is the analysis it leads to.
    const std::string second = std::string("wait scene Start") + kWithin + "wait object " + kPlayButton + kWithin +
                               "20 tap " + kPlayButton + "\n" + "wait scene World" + kWithin +
                               "80 locate UI Root/HUD/Help\n" + "wait scene Analysis" + kWithin + "30 quit\n";
    const JourneyRunResult again = PlayInTheWindow("window-second", second, "UI Root/HUD/Help", false, kTileTwelveX, kTileTwelveY);
    ASSERT_EQ(again.status, 0) << again.Tail();
    const int located = again.LineOf("-input: locate UI Root/HUD/Help at ");
    EXPECT_GT(again.LineOf("requestTileUpgradeOrPlayReversi,", located), located) << "the click reached no tile";
    EXPECT_TRUE(again.Logged("[Scene] Previous: World, Next: Analysis"));
    EXPECT_EQ(PixelsApart(*m_Display, again, error), 0) << error;
}
} // namespace EndToEnd
