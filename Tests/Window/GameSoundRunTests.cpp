// The game's sound as a player hears it: kesto-player run whole on the built game from an empty
// data folder, its mix written with -audio-out on the pinned 0.02 s clock while a scripted tap
// presses the start panel's Reversi button. The start scene's sting sounds from the first frame and
// the button at the tap, each as its clip decodes (kesto-content export-sounds), over the music
// fading in from silence; with a save that turned the sound off neither is heard.
#include "Tests/Sample/MixFile.h"
#include "Tests/Support/TemporaryDirectory.h"
#include "Tests/Window/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace GameSoundRunTests
{
namespace
{
constexpr int kTimeoutMilliseconds = 120000;
constexpr int kSamplesPerFrame = 960; // 0.02 s at the mixer's 48,000 Hz
constexpr int kFrames = 195;
// The start panel's Reversi button's middle on the 750 x 1334 screen, counted from the bottom
// left, once the splash has gone (a step every third frame, its 0.8 s counted down by 0.02 s a
// step, then ten fades: 150 frames); pressed and released a frame later, which is when it clicks.
constexpr const char* kTap = "175 touch 0 down 375 217\n176 touch 0 up 375 217\n";
constexpr int kClickFrame = 176;
// The music's fade-in: 0.1 a second from silence, 0.002 a frame.
constexpr float kMusicRisePerFrame = 0.1f * 0.02f;
// The 16-bit rounding of the clips and of the mix.
constexpr float kRounding = 3.0f / 32768.0f;

class GameSoundRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = std::make_unique<TemporaryDirectory>();
        std::string error;
        for (const char* command : {"build", "export-sounds"})
        {
            const std::string target = *s_Folder / (std::string(command) == "build" ? "App" : "Sounds");
            const int status = RunProgram({KESTO_CONTENT_PROGRAM, command, KESTO_SOURCE_DIR "/Data", target}, {},
                                          *s_Folder / "content.log", kTimeoutMilliseconds, error);
            ASSERT_EQ(status, 0) << error << TailOfFile(*s_Folder / "content.log", 20);
        }
    }
    static void TearDownTestSuite() { s_Folder.reset(); }

    // The left channel of a run's mix; `save`, when given, is the game's save file beforehand.
    std::vector<float> Run(const char* name, const std::string& save, std::string& log)
    {
        const std::string home = *s_Folder / (std::string(name) + "-home");
        std::filesystem::create_directories(home + "/Documents");
        if (!save.empty())
            std::ofstream(home + "/Documents/PlayerPrefs.txt") << save;
        const std::string input = *s_Folder / (std::string(name) + "-tap.txt");
        std::ofstream(input) << kTap;
        const std::string mix = *s_Folder / (std::string(name) + "-mix.wav");
        const std::string logFile = *s_Folder / (std::string(name) + ".log");
        std::string error;
        const int status = RunProgram({KESTO_PLAYER_PROGRAM, "-headless", "-app", *s_Folder / "App", "-screen", "750x1334@1",
                                       "-frames", std::to_string(kFrames), "-frametime", "0.02", "-audio-out", mix,
                                       "-input", input},
                                      WithPlayerSanitizerOptions({"KESTO_DATA_HOME=" + home}), logFile,
                                      kTimeoutMilliseconds, error);
        EXPECT_EQ(status, 0) << error << TailOfFile(logFile, 30);
        std::ifstream text(logFile);
        std::stringstream all;
        all << text.rdbuf();
        log = all.str();
        const std::vector<float> stereo = ReadWavSamples(mix);
        std::vector<float> left;
        for (size_t i = 0; i < stereo.size(); i += 2)
            left.push_back(stereo[i]);
        return left;
    }

    static std::vector<float> Clip(const std::string& path) { return ReadWavSamples(*s_Folder / ("Sounds/" + path + ".wav")); }

    // The most the music can add at sample `i`: its own sample at the volume its fade has reached.
    static float MusicBound(const std::vector<float>& music, size_t i)
    {
        const float volume = kMusicRisePerFrame * static_cast<float>(i / kSamplesPerFrame + 2);
        return std::fabs(music[i % music.size()]) * volume + kRounding;
    }

    // The samples of [first, last) where the mix differs from `expected` by more than the music can.
    static int Misfits(const std::vector<float>& mix, const std::vector<float>& music, size_t first, size_t last,
                       const std::function<float(size_t)>& expected)
    {
        int misfits = 0;
        // The mix is clipped at full scale, as the 16-bit file holds it.
        for (size_t i = first; i < last && i < mix.size(); ++i)
            misfits += std::fabs(mix[i] - std::clamp(expected(i), -1.0f, 1.0f)) > MusicBound(music, i) ? 1 : 0;
        return misfits;
    }

    static std::unique_ptr<TemporaryDirectory> s_Folder;
};
std::unique_ptr<TemporaryDirectory> GameSoundRun::s_Folder;
} // namespace

TEST_F(GameSoundRun, TheStingPlaysAtTheStartAndTheButtonAtTheTap)
{
    std::string log;
    const std::vector<float> mix = Run("sound-on", std::string(), log);
    const std::vector<float> sting = Clip("Sounds/Start/Sting"), button = Clip("Sounds/Start/Button"),
                             music = Clip("Music/Start");
    ASSERT_FALSE(sting.empty());
    ASSERT_FALSE(button.empty());
    ASSERT_FALSE(music.empty());
    ASSERT_GE(mix.size(), size_t((kFrames - 2) * kSamplesPerFrame)) << log;
    EXPECT_NE(log.find("GoToReversiScene"), std::string::npos) << "the tap did not press the play button";
    const auto stingAt = [&](size_t i) { return i < sting.size() ? sting[i] : 0.0f; };
    // The sting from the mix's first sample, alone with the music until the tap.
    const size_t beforeTap = size_t(kClickFrame - 3) * kSamplesPerFrame;
    EXPECT_EQ(Misfits(mix, music, 0, beforeTap, stingAt), 0);
    // The button from a frame near the click, on top of the sting: the start that fits its first
    // half frame (the scene changes soon after, and its sounds go with it).
    int start = -1;
    for (int frame = kClickFrame - 3; frame <= kClickFrame + 1 && start < 0; ++frame)
    {
        const size_t from = size_t(frame) * kSamplesPerFrame;
        const auto both = [&](size_t i) { return stingAt(i) + (i >= from ? button[i - from] : 0.0f); };
        if (Misfits(mix, music, from, from + kSamplesPerFrame / 2, both) == 0 &&
            Misfits(mix, music, from - kSamplesPerFrame, from, stingAt) == 0)
            start = frame;
    }
    EXPECT_GE(start, 0) << "no frame near the click starts the button sound";
}

TEST_F(GameSoundRun, WithTheSoundOffNeitherTheStingNorTheButtonIsHeard)
{
    std::string log;
    const std::vector<float> mix = Run("sound-off", "soundOn : False : System.Boolean\n", log);
    const std::vector<float> music = Clip("Music/Start");
    ASSERT_GE(mix.size(), size_t((kFrames - 2) * kSamplesPerFrame)) << log;
    EXPECT_NE(log.find("GoToReversiScene"), std::string::npos) << "the tap did not press the play button";
    // Only the music, fading in, up to the scene change after the click.
    const auto silence = [](size_t) { return 0.0f; };
    EXPECT_EQ(Misfits(mix, music, 0, size_t(kClickFrame + 1) * kSamplesPerFrame, silence), 0);
}
} // namespace GameSoundRunTests
