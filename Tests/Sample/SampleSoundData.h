#pragma once
// The sample application's sound: a generated music loop and a tap effect as 16-bit mono WAV
// clips at the mixer's 48,000 Hz, where the scene places them and how loud they play. Shared by
// the sample data writer, the data tool and the test that checks the player's mix.
#include "Kits/AudioKit/WavFileWriter.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <cmath>
#include <cstdint>
#include <vector>

constexpr int32_t kSampleSoundRate = 48000;
// Half a second of a fifth (220 Hz and 330 Hz), whole periods of both, so the loop is seamless.
constexpr int32_t kSampleMusicFrames = 24000;
// A tenth of a second of a fading 880 Hz tone.
constexpr int32_t kSampleTapFrames = 4800;
constexpr float kSampleMusicVolume = 0.8f;
constexpr float kSampleTapVolumeScale = 1.0f;
// The music's source: 5 units from the listener at the origin, 3 of them to its right.
inline const Vector3f kSampleMusicPosition(3.0f, 0.0f, 4.0f);
// The reverb zone, a concert hall, far outside the listener's reach (its radii are 10 and 15).
inline const Vector3f kSampleHallPosition(0.0f, 0.0f, -100.0f);
constexpr int kSampleHallPreset = 10;
constexpr const char* kSampleTapResourcePath = "Sounds/Tap";
// The camera view's script and objects (its game object, transform and behaviour follow, 2 apart).
constexpr int32_t kSampleCameraViewFirstID = -119001;

inline std::vector<int16_t> SampleMusicSamples()
{
    constexpr double kTwoPi = 6.283185307179586;
    std::vector<int16_t> samples(kSampleMusicFrames);
    for (int32_t i = 0; i < kSampleMusicFrames; ++i)
    {
        const double t = static_cast<double>(i) / kSampleSoundRate;
        samples[i] = static_cast<int16_t>(std::lround(9000.0 * std::sin(kTwoPi * 220.0 * t) + 6000.0 * std::sin(kTwoPi * 330.0 * t)));
    }
    return samples;
}

inline std::vector<int16_t> SampleTapSamples()
{
    constexpr double kTwoPi = 6.283185307179586;
    std::vector<int16_t> samples(kSampleTapFrames);
    for (int32_t i = 0; i < kSampleTapFrames; ++i)
    {
        const double fade = 1.0 - static_cast<double>(i) / kSampleTapFrames;
        samples[i] = static_cast<int16_t>(std::lround(20000.0 * fade * std::sin(kTwoPi * 880.0 * i / kSampleSoundRate)));
    }
    return samples;
}

// The mono samples as a 16-bit WAV file, by the audio kit's own writer.
inline std::vector<uint8_t> SampleWavBytes(const std::vector<int16_t>& samples)
{
    return AudioKit::MakeWavBytes(samples.data(), samples.size(), kSampleSoundRate, 1);
}
