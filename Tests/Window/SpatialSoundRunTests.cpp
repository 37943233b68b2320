// Positional sound as a player hears it: kesto-player run whole on two small applications built
// by kesto-content from scene text, each playing a looping 500 Hz tone from a 3D source, its mix
// written with -audio-out on the pinned 0.02 s clock. One source steps round the listener with a
// cone facing one way: its pan and its level follow where it stands and how its cone faces the
// listener. The other flies past at a tenth of the speed of sound: its pitch is shifted by the
// Doppler factor while it comes and while it goes. The values are worked out here from the
// positional rules: pan = sine of the azimuth, the cone's straight line between its angles, and
// the factor c / (c + v_source) of the source's speed away from the listener, c 340.
#include "Tests/Sample/MixFile.h"
#include "Tests/Support/TemporaryDirectory.h"
#include "Tests/Window/ChildProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace SpatialSoundRunTests
{
namespace
{
constexpr int kTimeoutMilliseconds = 120000;
constexpr int kSamplesPerFrame = 960; // 0.02 s at the mixer's 48,000 Hz
constexpr float kTone = 500.0f;
constexpr float kPi = 3.14159265f;

// The orbit: a radius 4 round the listener (its minimum distance, so the rolloff gives 1), a step
// of 45 degrees every 10 frames from straight ahead towards the right; its cone 60 degrees inside,
// 240 outside, a quarter outside, along +z, away from the listener while the source is ahead.
constexpr int kFramesPerStep = 10;
constexpr float kStepDegrees = 45.0f;
constexpr float kConeInside = 60.0f, kConeOutside = 240.0f, kConeOutsideVolume = 0.25f;

// The fly-by: from 40 to the left and 3 ahead of the listener along +x at 34 units a second.
constexpr float kStartX = -40.0f, kAhead = 3.0f, kSpeed = 34.0f, kSpeedOfSound = 340.0f;

const char* const kSound = "loop \"Sounds/Hum\" 60 1 3d\nnote tone 500 0 1 0.5\n";

const char* const kOrbitScene = R"(object Ears
component AudioListener

object Orbit
component AudioSource
set m_audioClip "Sounds/Hum"
set Loop true
set m_PlayOnAwake true
set MinDistance 4
set DopplerLevel 0
script Sample.SoundOrbit
set radius 4
set stepDegrees 45
set framesPerStep 10
set coneInside 60
set coneOutside 240
set coneOutsideVolume 0.25
)";

const char* const kFlyByScene = R"(object Ears
component AudioListener

object Passer
position -40 0 3
component AudioSource
set m_audioClip "Sounds/Hum"
set Loop true
set m_PlayOnAwake true
set MinDistance 10
script Sample.SoundFlyBy
set velocity "34 0 0"
)";

class SpatialSoundRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_Folder = std::make_unique<TemporaryDirectory>(); }
    static void TearDownTestSuite() { s_Folder.reset(); }

    // Builds an application of one scene and the hum (no other resources), plays it for `frames`
    // frames and answers its stereo mix.
    static std::vector<float> Play(const std::string& name, const std::string& scene, int frames)
    {
        const std::string sources = *s_Folder / name;
        std::filesystem::create_directories(sources + "/Scenes");
        std::filesystem::create_directories(sources + "/Audio");
        std::ofstream(sources + "/Build.txt") << "product \"" << name << "\"\nscene " << name
                                              << "\nassembly Assembly-CSharp.dll\n";
        std::ofstream(sources + "/Scenes/" + name + ".scene") << scene;
        std::ofstream(sources + "/Audio/Hum.sound") << kSound;
        std::ofstream(sources + "/Resources.txt") << "# The hum is a resource by its path.\n";
        std::string error;
        for (const char* command : {"build", "export-sounds"})
        {
            const std::string target = sources + (std::string(command) == "build" ? "-App" : "-Sounds");
            const int status = RunProgram({KESTO_CONTENT_PROGRAM, command, sources, target}, {},
                                          sources + "-content.log", kTimeoutMilliseconds, error);
            EXPECT_EQ(status, 0) << error << TailOfFile(sources + "-content.log", 20);
        }
        const std::string mix = sources + "-mix.wav";
        const std::string log = sources + ".log";
        const int status = RunProgram({KESTO_PLAYER_PROGRAM, "-headless", "-app", sources + "-App", "-frames",
                                       std::to_string(frames), "-frametime", "0.02", "-audio-out", mix},
                                      WithPlayerSanitizerOptions({"KESTO_DATA_HOME=" + sources + "-home"}), log,
                                      kTimeoutMilliseconds, error);
        EXPECT_EQ(status, 0) << error << TailOfFile(log, 30);
        return ReadWavSamples(mix);
    }

    // The hum as it decodes, and its root-mean-square level over whole cycles.
    static float HumLevel(const std::string& name)
    {
        const std::vector<float> hum = ReadWavSamples(*s_Folder / (name + "-Sounds/Sounds/Hum.wav"));
        EXPECT_GE(hum.size(), size_t(48000));
        return Level(hum, 0, 48000, 1, 0);
    }

    // The root-mean-square of one channel of interleaved samples over [first, first + count).
    static float Level(const std::vector<float>& samples, size_t first, size_t count, int channels, int channel)
    {
        double sum = 0.0;
        for (size_t i = first; i < first + count && (i * channels + channel) < samples.size(); ++i)
            sum += double(samples[i * channels + channel]) * samples[i * channels + channel];
        return static_cast<float>(std::sqrt(sum / count));
    }

    // The frequency of the left channel over [first, first + count), from its rising zero
    // crossings, each placed between its samples.
    static float Frequency(const std::vector<float>& stereo, size_t first, size_t count)
    {
        double firstCrossing = -1.0, lastCrossing = -1.0;
        int crossings = 0;
        for (size_t i = first + 1; i < first + count && 2 * i < stereo.size(); ++i)
        {
            const float before = stereo[2 * (i - 1)], now = stereo[2 * i];
            if (!(before < 0.0f && now >= 0.0f))
                continue;
            const double at = double(i - 1) + before / (before - now);
            if (firstCrossing < 0.0)
                firstCrossing = at;
            lastCrossing = at;
            ++crossings;
        }
        return crossings > 1 ? static_cast<float>((crossings - 1) * 48000.0 / (lastCrossing - firstCrossing)) : 0.0f;
    }

    static std::unique_ptr<TemporaryDirectory> s_Folder;
};
std::unique_ptr<TemporaryDirectory> SpatialSoundRun::s_Folder;

// The cone's gain for an angle between its axis and the way to the listener.
float ConeGain(float degrees)
{
    const float inside = kConeInside / 2.0f, outside = kConeOutside / 2.0f;
    if (degrees <= inside)
        return 1.0f;
    if (degrees >= outside)
        return kConeOutsideVolume;
    return 1.0f + (kConeOutsideVolume - 1.0f) * (degrees - inside) / (outside - inside);
}
} // namespace

TEST_F(SpatialSoundRun, ASourceGoingRoundPansAndItsLevelFollowsItsCone)
{
    constexpr int kSteps = 8;
    const std::vector<float> mix = Play("Orbit", kOrbitScene, kSteps * kFramesPerStep + 5);
    const float hum = HumLevel("Orbit");
    ASSERT_GT(hum, 0.3f);
    for (int step = 0; step < kSteps; ++step)
    {
        SCOPED_TRACE("step " + std::to_string(step));
        // Ahead at 0 degrees, right at 90, behind at 180. The cone points along +z, so the angle
        // between it and the way to the listener is 180 less the source's azimuth (folded).
        const float azimuth = step * kStepDegrees;
        const float pan = std::sin(azimuth * kPi / 180.0f);
        const float coneAngle = std::fabs(180.0f - azimuth);
        const float left = (pan <= 0.0f ? 1.0f : 1.0f - pan) * ConeGain(coneAngle);
        const float right = (pan >= 0.0f ? 1.0f : 1.0f + pan) * ConeGain(coneAngle);
        // The middle five frames of the step's ten: whole cycles of the tone, clear of the frame
        // where the mix takes up the new place.
        const size_t first = size_t(step * kFramesPerStep + 3) * kSamplesPerFrame;
        const size_t count = size_t(5) * kSamplesPerFrame;
        EXPECT_NEAR(Level(mix, first, count, 2, 0), hum * left, 0.01f * hum + 5e-4f);
        EXPECT_NEAR(Level(mix, first, count, 2, 1), hum * right, 0.01f * hum + 5e-4f);
    }
}

TEST_F(SpatialSoundRun, ASourceFlyingPastShiftsItsPitchByTheDopplerFactor)
{
    constexpr int kFrames = 117;
    const std::vector<float> mix = Play("FlyBy", kFlyByScene, kFrames);
    // Frame f's place: f steps of 0.68 from the start (the first update moves it once).
    const auto expectedFactor = [](int frame) {
        const float x = kStartX + kSpeed * 0.02f * static_cast<float>(frame);
        const float away = kSpeed * x / std::sqrt(x * x + kAhead * kAhead);
        return kSpeedOfSound / (kSpeedOfSound + away);
    };
    struct Window
    {
        const char* name;
        int first;
        int last;
    };
    for (const Window window : {Window{"coming", 5, 20}, Window{"going", 100, 115}})
    {
        SCOPED_TRACE(window.name);
        float expected = 0.0f;
        for (int frame = window.first; frame < window.last; ++frame)
            expected += expectedFactor(frame) / static_cast<float>(window.last - window.first);
        const float measured =
            Frequency(mix, size_t(window.first) * kSamplesPerFrame, size_t(window.last - window.first) * kSamplesPerFrame);
        EXPECT_NEAR(measured / kTone, expected, 0.001f);
    }
    // Coming the pitch is about 340 / 306 of the tone, going 340 / 374.
    EXPECT_GT(expectedFactor(10), 1.1f);
    EXPECT_LT(expectedFactor(110), 0.92f);
}
} // namespace SpatialSoundRunTests
