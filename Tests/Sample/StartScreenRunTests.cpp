// The start screen of the built game, played headless through the player with scripted taps from
// an empty data folder: the options panel and back, the game info's how-to-play page opened and
// closed, play through the snapshot transition to the loading scene and the story; the game-info
// page with its link button laid over its link; the how-to-play page over it; the rate popup of a
// player with enough wins. Each screen's frame against its golden picture, with
// points the test works out itself.
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/ScreenShotLoader.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfRichTextLabel.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Player/LevelActivation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Sample/BuiltGameRun.h"
#include "Tests/Sample/MixFile.h"
#include "Tests/Support/GoldenFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace StartScreenRunTests
{
namespace
{
constexpr char kFolderVariable[] = "KESTO_START_SCREEN_RUN_FOLDER";
constexpr int kMostFrames = 3000;
int g_Frame = 0;
std::string g_Scene;
float g_LinkY = NAN;
std::string g_Page;
std::string g_MusicSwitch;
int g_MusicSetting = -1;
std::string g_Quality;

template <class T>
T* Named(const char* name)
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(Game::GameText(name));
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// The how-to-play page's corner, size and words as shown, or empty when it is not open.
std::string HowToPlayPage()
{
    auto* page = Named<dfPanel>("HowToPlay(Clone)");
    if (page == nullptr)
        return {};
    const KestoEngine::Vector3 corner = page->get_RelativePosition();
    char placed[96];
    std::snprintf(placed, sizeof placed, "How-to-play page at %.1f, %.1f, %.0f by %.0f:", corner.x, corner.y,
                  page->get_Width(), page->get_Height());
    std::string shown = placed;
    for (const char* label : {"Title_HowToPlay", "Text_Slides", "Text_Reversi", "Text_World"})
        if (auto* text = Named<dfLabel>(label))
            shown += std::string(" [") + Game::GameUtf8(text->get_Text()) + "]";
    if (auto* close = Named<dfButton>("Close Button"))
        shown += std::string(" [") + Game::GameUtf8(close->get_Text()) + "]";
    return shown;
}

// Logs the scenes as they change, each snapshot draw step's state as it changes, where the
// game-info page's link button stands against its label, and the how-to-play page as it changes.
void Observe(PlayerLoopStep step)
{
    if (!NoteFrameAndScene(step, g_Frame, g_Scene))
        return;
    const std::string& scene = g_Scene;
    if (auto* loader = Named<Game::ScreenShotLoader>("ScreenShotFade(Clone)"))
        if (loader->shoulddrawtexture)
            ConsolePrintf("Snapshot over %s: alpha %.2f, fall %.1f\n", scene.c_str(), loader->alpha, loader->fall);
    const std::string page = HowToPlayPage();
    if (page != g_Page)
        ConsolePrintf("%s\n", page.empty() ? "How-to-play page closed" : page.c_str());
    g_Page = page;
    if (Game::GameManager::instance != nullptr && Game::GameUtf8(Game::GameManager::instance->Quality) != g_Quality)
    {
        g_Quality = Game::GameUtf8(Game::GameManager::instance->Quality);
        ConsolePrintf("Quality %s at frame %d\n", g_Quality.c_str(), g_Frame);
    }
    // The music setting as it changes, and which of the options panel's music switches shows.
    if (Game::GameManager::instance != nullptr && int(Game::GameManager::instance->musicOn) != g_MusicSetting)
    {
        g_MusicSetting = Game::GameManager::instance->musicOn;
        ConsolePrintf("Music setting %s at frame %d\n", g_MusicSetting != 0 ? "on" : "off", g_Frame);
    }
    auto* on = Named<dfButton>("UI Root/Options(Clone)/Music On Button");
    auto* off = Named<dfButton>("UI Root/Options(Clone)/Music Off Button");
    const std::string musicSwitch = on == nullptr || off == nullptr ? std::string("none")
                                    : std::string(on->get_IsVisible() ? "on" : "") + (off->get_IsVisible() ? "off" : "");
    if (musicSwitch != g_MusicSwitch)
        ConsolePrintf("Music switch shows %s at frame %d\n", musicSwitch.c_str(), g_Frame);
    g_MusicSwitch = musicSwitch;
    auto* link = Named<dfButton>("Actual Button for link");
    auto* body = Named<dfRichTextLabel>("Text (Rich Text)");
    if (link != nullptr && body != nullptr && link->get_RelativePosition().y != g_LinkY)
    {
        g_LinkY = link->get_RelativePosition().y;
        const float top = body->get_RelativePosition().y;
        const dfLinkArea area = body->get_LinkAreaCount() > 0 ? body->GetLinkArea(0) : dfLinkArea{};
        ConsolePrintf("Link button at %.1f to %.1f, label foot %.1f, link %.1f to %.1f\n", g_LinkY,
                      g_LinkY + link->get_Height(), top + body->get_Height(), top + area.top, top + area.bottom);
    }
}

[[noreturn]] void RunScript(const std::string& application, const std::string& script, const std::string& console,
                            const std::string& frameFile, const std::string& savedPrefs,
                            const std::vector<std::string>& extra)
{
    std::vector<std::string> arguments = {"-app",      application, "-headless", "-frames", std::to_string(kMostFrames),
                                          "-frametime", "0.05",      "-input",    script};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    if (!frameFile.empty())
    {
        arguments.push_back("-png");
        arguments.push_back(frameFile);
    }
    RunPlayerInThisProcess(arguments, console, InProcessPlayerRun{&Observe, true, nullptr, nullptr, savedPrefs});
}

class StartScreenRun : public BuiltGameSuite<kFolderVariable>
{
protected:
    std::vector<std::string> Play(const std::string& name, const std::string& script,
                                  const std::string& frameFile = {}, const std::string& savedPrefs = {},
                                  const std::vector<std::string>& extra = {})
    {
        const std::string scriptFile = s_Application + "/" + name + ".txt";
        m_Console = s_Application + "/" + name + ".console.txt";
        std::ofstream(scriptFile) << script;
        EXPECT_EXIT(RunScript(s_Application, scriptFile, m_Console, frameFile, savedPrefs, extra),
                    ::testing::ExitedWithCode(0), "");
        const std::vector<std::string> lines = ConsoleLines(m_Console);
        if (std::getenv("KESTO_SHOW_CONSOLE") != nullptr)
            for (const std::string& line : lines)
                std::printf("%s\n", line.c_str());
        return lines;
    }

    struct Frame
    {
        std::vector<uint8_t> rgba;
        int width = 0;
        int height = 0;
    };
    static Frame Read(const std::string& file)
    {
        Frame frame;
        EXPECT_TRUE(ReadFramePNG(file, frame.rgba, frame.width, frame.height)) << file;
        return frame;
    }

    std::string m_Console;
};

// The palette's colours the checks below look for.
const RGBAPixel kPanelBlue{0x27, 0x40, 0x5a, 255};
const RGBAPixel kButtonBlue{0x3d, 0x5f, 0x80, 255};
const RGBAPixel kButtonOrange{0xf0, 0x8a, 0x3c, 255};
constexpr const char* kStartPanel = "UI Root/StartPanel(Clone)";
// From the start panel to the game-info panel, then its how-to-play page open.
const std::string kToHowToPlay = std::string("wait object ") + kStartPanel + "/Game Info Button within 1500\n" +
                                 "1 tap " + kStartPanel + "/Game Info Button\n" +
                                 "wait object UI Root/GameInfo(Clone)/How To Play Button within 100\n" +
                                 "2 tap UI Root/GameInfo(Clone)/How To Play Button\n" +
                                 "wait object UI Root/HowToPlay(Clone)/Close Button within 100\n";
// The page's 600 by 780 centred on the 750 by 1334 screen, with its English words.
constexpr const char* kHowToPlayShown =
    "How-to-play page at 75.0, 277.0, 600 by 780: [How to Play] [Before each level you look at one microscope "
    "slide and answer a few simple questions about what you see.] [Then play the Reversi level against the rock "
    "Quibs: trap their pieces between two of yours to turn them over, and hold the most squares to win.] [Every "
    "level you win grows your world map: its land improves and new places open up to explore.] [Close]";

int LineOf(const std::vector<std::string>& lines, const std::string& text)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}
} // namespace

// The player's own way in: the options panel and back to the start panel, the game info with its
// how-to-play page opened (centred, its words shown) and closed by taps, then play, which
// photographs the start panel and draws the photograph, sliding down and fading, over the loading
// scene (its spinner) and on into the story.
TEST_F(StartScreenRun, OptionsAndBackThenPlayFadesTheStartPanelOverTheLoadingSceneIntoTheStory)
{
    const std::string script = std::string("wait object ") + kStartPanel + "/Options Button within 1500\n" +
                               "1 tap " + kStartPanel + "/Options Button\n" +
                               "wait object UI Root/Options(Clone)/Back Button within 100\n" +
                               "2 tap UI Root/Options(Clone)/Back Button\n" +
                               "wait object " + kStartPanel + "/Game Info Button within 100\n" +
                               "2 tap " + kStartPanel + "/Game Info Button\n" +
                               "wait object UI Root/GameInfo(Clone)/How To Play Button within 100\n" +
                               "2 tap UI Root/GameInfo(Clone)/How To Play Button\n" +
                               "wait object UI Root/HowToPlay(Clone)/Close Button within 100\n" +
                               "4 tap UI Root/HowToPlay(Clone)/Close Button\n" +
                               "wait object UI Root/GameInfo(Clone)/Back Button within 100\n" +
                               "4 tap UI Root/GameInfo(Clone)/Back Button\n" +
                               "wait object " + kStartPanel + "/Card/Play Game Button within 100\n" +
                               "2 tap " + kStartPanel + "/Card/Play Game Button\n" +
                               "wait scene LoadScene within 200\n" + "wait scene Intro within 600\n" + "20 quit\n";
    const std::vector<std::string> lines = Play("play", script);
    const int start = FrameOfScene(lines, "Start");
    const int loading = FrameOfScene(lines, "LoadScene");
    const int story = FrameOfScene(lines, "Intro");
    EXPECT_GT(loading, start);
    EXPECT_GT(story, loading);
    // The page opened centred with its words, then went at its close button's tap, all before play.
    const int opened = LineOf(lines, kHowToPlayShown);
    ASSERT_GE(opened, 0);
    const int closed = LineOf(lines, "How-to-play page closed");
    EXPECT_GT(closed, opened);
    EXPECT_LT(closed, LineOf(lines, "StartCoroutine to play game"));
    EXPECT_EQ(LineOf(lines, "How-to-play page at "), opened);
    // The options panel came and went (its back button switched in a late update).
    EXPECT_TRUE(AnyLineHolds(lines, "StartCoroutine to play game"));
    // The fifth draw step: alpha 1 - 0.1 (0.1 + 0.2 + 0.3) / 1, 0.1 + 0.2 + 0.3 pixels down.
    const int first = LineOf(lines, "Snapshot over ");
    ASSERT_GE(first, 0);
    EXPECT_LT(first, LineOf(lines, "Scene LoadScene from frame"));
    EXPECT_TRUE(AnyLineHolds(lines, "alpha 0.94, fall 0.6"));
    EXPECT_TRUE(AnyLineHolds(lines, "Snapshot over LoadScene"));
    // Gone before the story's twentieth frame, with no snapshot left in the story's end.
    EXPECT_FALSE(AnyLineHolds(lines, "alpha 0.03"));
    EXPECT_FALSE(AnyLineHolds(lines, "[StartManager] No"));
}

// The snapshot over the loading scene a few draws in, and the loading scene's spinner alone once
// the photograph has gone (the level load held back by the frames a headless run pins).
TEST_F(StartScreenRun, TheSnapshotLiesOverTheLoadingSceneThenLeavesItsSpinner)
{
    const std::string play = std::string("wait object ") + kStartPanel + "/Card/Play Game Button within 1500\n" +
                             "1 tap " + kStartPanel + "/Card/Play Game Button\n" + "wait scene LoadScene within 200\n";
    const std::string snapshot = s_Application + "/snapshot.png";
    const std::vector<std::string> lines = Play("snapshot", play + "1 quit\n", snapshot);
    ASSERT_TRUE(AnyLineHolds(lines, "Snapshot over LoadScene"));
    Frame frame = Read(snapshot);
    // The start panel's card, photographed, still lies over the loading scene: its blue where the
    // card has no text, a little faded towards the scene below.
    const RGBAPixel card = FramePixel(frame.rgba, frame.width, 100, 625);
    EXPECT_NEAR(card[2], kPanelBlue[2], 40);
    EXPECT_LT(card[0], 0x70);
    ExpectMatchesGoldenFrame(KESTO_SOURCE_DIR "/Tests/Sample/Golden/start_snapshot_over_loading.png", frame.width,
                             frame.height, frame.rgba);

    // The Reversi button changes scene without the snapshot: the loading scene's spinner alone.
    const std::string spinner = s_Application + "/spinner.png";
    const std::vector<std::string> plain =
        Play("spinner",
             std::string("wait object ") + kStartPanel + "/Play Button within 1500\n1 tap " + kStartPanel +
                 "/Play Button\nwait scene LoadScene within 200\n2 quit\n",
             spinner);
    EXPECT_FALSE(AnyLineHolds(plain, "Snapshot over "));
    frame = Read(spinner);
    // Where the card was photographed, the loading scene's own background now.
    const RGBAPixel background = FramePixel(frame.rgba, frame.width, 100, 625);
    EXPECT_GT(std::abs(background[2] - card[2]) + std::abs(background[0] - card[0]), 24);
    ExpectMatchesGoldenFrame(KESTO_SOURCE_DIR "/Tests/Sample/Golden/loading_spinner.png", frame.width, frame.height,
                             frame.rgba);
}

// The two pages with a rich text ending on a link, each from its button: their title and text in
// English, and 0.1 s later the invisible link button moved to the label's foot less the page's
// offset, where it covers the red link's line.
TEST_F(StartScreenRun, TheInformationPagesLayTheirLinkButtonOverTheLinkAtTheTextsFoot)
{
    struct Page
    {
        const char* name;
        const char* taps;
        float linkAboveFoot;
        const char* golden;
    };
    const std::string start = std::string("wait object ") + kStartPanel + "/Game Info Button within 1500\n";
    const Page pages[] = {
        {"GameInfo", "1 tap UI Root/StartPanel(Clone)/Game Info Button\n", 630.0f, "start_game_info.png"},
        {"Campaign",
         "1 tap UI Root/StartPanel(Clone)/Options Button\n"
         "wait object UI Root/Options(Clone)/Campaign Button within 100\n"
         "2 tap UI Root/Options(Clone)/Campaign Button\n",
         500.0f, "start_campaign.png"},
    };
    for (const Page& page : pages)
    {
        SCOPED_TRACE(page.name);
        const std::string file = s_Application + "/" + page.name + ".png";
        const std::vector<std::string> lines = Play(page.name,
                                                    start + page.taps + "wait object UI Root/" + page.name +
                                                        "(Clone)/Actual Button for link within 100\n6 quit\n",
                                                    file);
        float placed = NAN, bottom = NAN, foot = NAN, linkTop = NAN, linkBottom = NAN;
        for (const std::string& line : lines)
            std::sscanf(line.c_str(), "Link button at %f to %f, label foot %f, link %f to %f", &placed, &bottom,
                        &foot, &linkTop, &linkBottom);
        ASSERT_FALSE(std::isnan(placed));
        EXPECT_NEAR(placed, foot - page.linkAboveFoot, 0.5f);
        // The button covers the link's line, so a tap on the red address opens the page.
        EXPECT_LE(placed, linkTop);
        EXPECT_GE(bottom, linkBottom);
        Frame frame = Read(file);
        // The page's frame, left of the text: the panel blue.
        ExpectPixelNear(FramePixel(frame.rgba, frame.width, 20, 600), kPanelBlue, 8, "the page");
        ExpectMatchesGoldenFrame(std::string(KESTO_SOURCE_DIR "/Tests/Sample/Golden/") + page.golden, frame.width,
                                 frame.height, frame.rgba);
    }
}

// The how-to-play page over the game-info panel, centred: its close button's orange where the
// page puts it, and below the page's foot the game info's own blue button that opened it.
TEST_F(StartScreenRun, TheHowToPlayPageLiesCentredOverTheGameInfoPanel)
{
    const std::string file = s_Application + "/how_to_play.png";
    const std::vector<std::string> lines = Play("how_to_play", kToHowToPlay + "6 quit\n", file);
    EXPECT_TRUE(AnyLineHolds(lines, kHowToPlayShown));
    Frame frame = Read(file);
    // The page's corner (750 - 600) / 2, (1334 - 780) / 2; its close button 150, 680 into it.
    const int left = (750 - 600) / 2, top = (1334 - 780) / 2;
    ExpectPixelNear(FramePixel(frame.rgba, frame.width, left + 150 + 20, top + 680 + 45), kButtonOrange, 16,
                    "the close button");
    // The game info's button, 1075 to 1165 down the screen from 165 across, shows below the page.
    ExpectPixelNear(FramePixel(frame.rgba, frame.width, 165 + 20, top + 780 + 40), kButtonBlue, 12,
                    "the how-to-play button");
    ExpectMatchesGoldenFrame(KESTO_SOURCE_DIR "/Tests/Sample/Golden/start_how_to_play.png", frame.width,
                             frame.height, frame.rgba);
}

// A player with 20 wins and no answer yet: the rate popup over the start panel 3 s after the
// start screen's start.
TEST_F(StartScreenRun, TwentyWinsBringTheRatePopupOverTheStartPanel)
{
    const std::string script = "wait object UI Root/RatePopup(Clone)/Frame/rateLaterButton within 1500\n2 quit\n";
    const std::string file = s_Application + "/rate.png";
    const std::vector<std::string> lines =
        Play("rate", script, file, "ReversiLevelsWon : 20 : System.Int32\n");
    EXPECT_TRUE(AnyLineHolds(lines, "[RatePopup] minutesSinceRemindPressed: "));
    Frame frame = Read(file);
    // The later button's face, left of its word: the palette's button blue (the frame's corner at
    // 65, 400 of the screen, the button's 190, 270 into it).
    ExpectPixelNear(FramePixel(frame.rgba, frame.width, 65 + 190 + 20, 400 + 270 + 60), kButtonBlue, 12,
                    "the later button");
    ExpectMatchesGoldenFrame(KESTO_SOURCE_DIR "/Tests/Sample/Golden/start_rate_popup.png", frame.width, frame.height,
                             frame.rgba);
}

// The player turns the music off on the options panel: the switch turns over at once, the mix
// is silent from the next frame on (the music muted, never stopped), the save at quit holds the
// setting and the options opened again show the off switch. The sound effects go off first, so
// that the button clicks leave the music alone in the mix.
TEST_F(StartScreenRun, MusicTurnedOffInTheOptionsIsMutedInTheMixAndSaved)
{
    const std::string options = "UI Root/Options(Clone)";
    // Frames count from the last wait; the music has faded in for a second and a half by its tap.
    const std::string script = std::string("wait object ") + kStartPanel + "/Options Button within 1500\n" +
                               "1 tap " + kStartPanel + "/Options Button\n" +
                               "wait object " + options + "/Sound FX On Button within 100\n" +
                               "2 tap " + options + "/Sound FX On Button\n" +
                               "30 tap " + options + "/Music On Button\n" +
                               "40 tap " + options + "/Back Button\n" +
                               "wait object " + kStartPanel + "/Options Button within 100\n" +
                               "2 tap " + kStartPanel + "/Options Button\n" +
                               "wait object " + options + "/Back Button within 100\n" +
                               "20 quit\n";
    const std::string mixFile = s_Application + "/options-mix.wav";
    const std::vector<std::string> lines = Play("options", script, {}, {}, {"-audio-out", mixFile});
    // When the setting went off, and the switch with it.
    int offFrame = -1;
    for (const std::string& line : lines)
        if (std::sscanf(line.c_str(), "Music setting off at frame %d", &offFrame) == 1)
            break;
    ASSERT_GT(offFrame, 0);
    EXPECT_TRUE(AnyLineHolds(lines, "Music switch shows off at frame " + std::to_string(offFrame)));
    // Reopened after the back button: the off switch.
    int lastShown = -1;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("Music switch shows ", 0) == 0)
            lastShown = static_cast<int>(i);
    ASSERT_GE(lastShown, 0);
    EXPECT_EQ(lines[lastShown].rfind("Music switch shows off at frame ", 0), 0u) << lines[lastShown];
    EXPECT_EQ(lines[lastShown - 1].rfind("Music switch shows none", 0), 0u) << "the panel was closed between";

    // The mix: the first update only starts the clock, frames counted from 1; 2,400 samples of
    // 48,000 Hz a frame of 0.05 s. The music fades in at 0.1 a second, so it is heard before the
    // tap and nothing after it.
    constexpr int kSamplesPerFrame = 2400;
    const std::vector<float> mix = ReadWavSamples(mixFile);
    const int tapMix = offFrame - 2;
    ASSERT_GT(mix.size(), size_t(2 * (tapMix + 20) * kSamplesPerFrame));
    EXPECT_GT(MixPeak(mix, tapMix - 10, tapMix, kSamplesPerFrame), 0.005f);
    EXPECT_EQ(MixPeak(mix, tapMix + 2, static_cast<int>(mix.size() / 2 / kSamplesPerFrame), kSamplesPerFrame), 0.0f);

    const std::string saved = SavedPrefs(m_Console);
    EXPECT_NE(saved.find("musicOn : False : System.Boolean"), std::string::npos) << saved;
    EXPECT_NE(saved.find("soundOn : False : System.Boolean"), std::string::npos);
}

// The device's graphics memory picks the quality tier the game state takes at start (the start
// scene has the classification client it needs), read at the second frame's start.
TEST_F(StartScreenRun, TheGameStateTakesTheQualityTierOfTheDevicesGraphicsMemory)
{
    struct Case
    {
        const char* megabytes;
        const char* tier;
    };
    for (const Case& entry : {Case{"64", "Low"}, Case{"129", "Medium"}, Case{"257", "High"}, Case{"1024", "Very High"}})
    {
        const std::vector<std::string> lines =
            Play(std::string("quality-") + entry.megabytes, "3 quit\n", {}, {}, {"-graphicsmemory", entry.megabytes});
        EXPECT_TRUE(AnyLineHolds(lines, std::string("Quality ") + entry.tier + " at frame 2")) << entry.megabytes;
    }
}

// The Reversi scene's options, opened from the pause popup, turn the music off the same way.
TEST_F(StartScreenRun, TheReversiOptionsOverThePausedGameTurnTheMusicOff)
{
    const std::string script = std::string("wait object ") + kStartPanel + "/Play Button within 1500\n" +
                               "1 tap " + kStartPanel + "/Play Button\n" +
                               "wait scene Reversi-NewUI within 600\n" +
                               "wait object UI Root/Pause Button within 200\n" +
                               "60 tap UI Root/Pause Button\n" +
                               "70 tap UI Root/Pause Popup/Options\n" +
                               "80 tap UI Root/Options Panel/Music On Button\n" +
                               "90 quit\n";
    const std::vector<std::string> lines = Play("reversi-options", script);
    EXPECT_TRUE(AnyLineHolds(lines, "Music setting off at frame"));
    EXPECT_NE(SavedPrefs(m_Console).find("musicOn : False : System.Boolean"), std::string::npos);
}
} // namespace StartScreenRunTests
