#include "Tests/Audio/AudioSourceTestSupport.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Support/ConsoleCapture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace AudioSourceTests
{
using namespace AudioKit;

namespace
{
// Replaces the one occurrence of `from`'s bytes in `bytes` with `to`'s.
template <class T>
void ReplaceUnique(std::vector<uint8_t>& bytes, T from, T to)
{
    uint8_t pattern[sizeof(T)];
    std::memcpy(pattern, &from, sizeof(T));
    auto found = std::search(bytes.begin(), bytes.end(), pattern, pattern + sizeof(T));
    ASSERT_NE(found, bytes.end());
    ASSERT_EQ(std::search(found + 1, bytes.end(), pattern, pattern + sizeof(T)), bytes.end());
    std::memcpy(&*found, &to, sizeof(T));
}

// The mixer's pan law: the centre keeps both sides at full.
void PanGains(float pan, float& left, float& right)
{
    left = pan <= 0.0f ? 1.0f : 1.0f - pan;
    right = pan >= 0.0f ? 1.0f : 1.0f + pan;
}

float Volume(Channel* channel)
{
    float volume = -1.0f;
    EXPECT_EQ(channel->getVolume(&volume), kOK);
    return volume;
}

uint64_t StartTick(Channel* channel)
{
    unsigned high = 0;
    unsigned low = 0;
    EXPECT_EQ(channel->getDelay(kDelayTypeDSPClockStart, &high, &low), kOK);
    return (uint64_t(high) << 32) | low;
}
} // namespace

TEST_F(AudioSourceTest, RolloffModesGiveTheirGains)
{
    AudioManager& audio = StartManager();
    const Keyframe line[2] = {Keyframe(0.0f, 1.0f, -1.0f, -1.0f), Keyframe(1.0f, 0.0f, -1.0f, -1.0f)};
    struct Row
    {
        int32_t mode;
        float minDistance;
        float maxDistance;
        float rolloffScale;
        float distance;
        float gain;
    };
    const Row rows[] = {
        {AudioSource::kRolloffLogarithmic, 2.0f, 500.0f, 1.0f, 1.0f, 1.0f},
        {AudioSource::kRolloffLogarithmic, 2.0f, 500.0f, 1.0f, 4.0f, 0.5f},
        {AudioSource::kRolloffLogarithmic, 2.0f, 500.0f, 3.0f, 4.0f, 0.25f},
        {AudioSource::kRolloffLinear, 2.0f, 10.0f, 1.0f, 6.0f, 0.5f},
        {AudioSource::kRolloffLinear, 2.0f, 10.0f, 1.0f, 12.0f, 0.0f},
        {AudioSource::kRolloffLinear, 2.0f, 10.0f, 1.0f, 1.0f, 1.0f},
        {AudioSource::kRolloffCustom, 0.0f, 20.0f, 1.0f, 5.0f, 0.75f},
        {AudioSource::kRolloffCustom, 0.0f, 20.0f, 1.0f, 40.0f, 0.0f},
        {7, 2.0f, 10.0f, 1.0f, 50.0f, 1.0f},
    };
    AudioSource& source = MakeSource();
    source.GetRolloffCurve().Assign(line, line + 2);
    for (const Row& row : rows)
    {
        audio.SetRolloffScale(row.rolloffScale);
        source.SetRolloffMode(row.mode);
        source.SetMinDistance(row.minDistance);
        source.SetMaxDistance(row.maxDistance);
        EXPECT_FLOAT_EQ(source.ComputeRolloff(row.distance), row.gain) << "mode " << row.mode << " at " << row.distance;
    }

    // The kit asks through the channel: a channel no source owns is silent.
    AudioClip& clip = MakeClip(SoundFixtures::Ramp(64));
    Channel* unowned = clip.CreateChannel(nullptr);
    ASSERT_NE(unowned, nullptr);
    EXPECT_EQ(EngineRolloff(unowned, 1.0f), 0.0f);
    EXPECT_EQ(EngineRolloff(nullptr, 1.0f), 0.0f);
    source.SetClip(&clip);
    source.Play();
    EXPECT_EQ(GetChannelOwnerSource(source.GetMainChannel()), &source);
    source.SetRolloffMode(AudioSource::kRolloffLinear);
    EXPECT_FLOAT_EQ(EngineRolloff(source.GetMainChannel(), 40.0f), 0.0f);
}

TEST(AudioSourceConsistency, ValuesReadFromAFileAreBroughtIntoRange)
{
    AudioSource written(kMemBaseObject, ObjectCreationMode::Default);
    written.Reset();
    // Distinct in-range values, patched in the bytes to what no setter would keep.
    written.SetPitch(2.5f);
    written.SetPriority(201);
    written.SetDopplerLevel(4.5f);
    written.SetMinDistance(3.0f);
    written.SetMaxDistance(4.25f);
    std::vector<uint8_t> bytes = WriteObjectBytes(written);
    ReplaceUnique(bytes, 2.5f, -4.0f);
    ReplaceUnique(bytes, int32_t(201), int32_t(300));
    ReplaceUnique(bytes, 4.5f, 6.0f);
    ReplaceUnique(bytes, 4.25f, 2.0f);

    AudioSource read(kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_EQ(ReadObjectBytes(read, bytes), bytes.size());
    EXPECT_EQ(read.GetPitch(), -3.0f);
    EXPECT_EQ(read.GetPriority(), 255);
    EXPECT_EQ(read.GetDopplerLevel(), 5.0f);
    EXPECT_EQ(read.GetMinDistance(), 3.0f);
    EXPECT_EQ(read.GetMaxDistance(), 3.0f + 0.000001f);

    // The reset source's curves: the rolloff line and the single pan-level and spread keys.
    ASSERT_EQ(read.GetRolloffCurve().GetKeyCount(), 2);
    EXPECT_EQ(read.GetRolloffCurve().GetKey(0).value, 1.0f);
    EXPECT_EQ(read.GetRolloffCurve().GetKey(1).value, 0.0f);
    ASSERT_EQ(read.GetPanLevelCurve().GetKeyCount(), 1);
    EXPECT_EQ(read.GetPanLevelCurve().GetKey(0).value, 1.0f);
    ASSERT_EQ(read.GetSpreadCurve().GetKeyCount(), 1);
    EXPECT_EQ(read.GetSpreadCurve().GetKey(0).value, 0.0f);

    // A single rolloff key above 1 is kept at 1.
    const Keyframe loud(0.0f, 1.5f);
    read.GetRolloffCurve().Assign(&loud, &loud + 1);
    read.CheckConsistency();
    EXPECT_EQ(read.GetRolloffCurve().GetKey(0).value, 1.0f);
}

TEST_F(AudioSourceTest, OneShotsFollowTheSourceVolumeAndNeverLoop)
{
    StartManager();
    AudioClip& clip = MakeClip(SoundFixtures::Ramp(4800));
    AudioSource& source = MakeSource();
    source.SetClip(&clip);
    source.SetVolume(0.6f);
    source.SetLoop(true);
    source.PlayOneShot(clip, 0.25f);
    ASSERT_EQ(source.GetOneShots().size(), 1u);
    Channel* shot = source.GetOneShots()[0]->channel;
    EXPECT_FLOAT_EQ(Volume(shot), 0.15f);
    source.SetVolume(0.2f);
    EXPECT_FLOAT_EQ(Volume(shot), 0.05f);
    Mode mode = 0;
    shot->getMode(&mode);
    EXPECT_NE(mode & kModeLoopOff, 0u);
    EXPECT_EQ(mode & kModeLoopNormal, 0u);
    EXPECT_EQ(GetChannelOwnerSource(shot), &source);

    // Stop without one-shots leaves no main channel but keeps the source listed.
    source.Play();
    ASSERT_NE(source.GetMainChannel(), nullptr);
    source.Stop(false);
    EXPECT_EQ(source.GetMainChannel(), nullptr);
    EXPECT_EQ(source.GetOneShots().size(), 1u);
    const auto& playing = manager->GetPlayingSources();
    EXPECT_NE(std::find(playing.begin(), playing.end(), &source), playing.end());
    source.Stop(true);
    EXPECT_TRUE(source.GetOneShots().empty());
    EXPECT_TRUE(manager->GetPlayingSources().empty());
    bool playingAfter = true;
    EXPECT_EQ(shot->isPlaying(&playingAfter), kErrInvalidHandle);
}

TEST_F(AudioSourceTest, PlayRestartsResumesAndSameClipKeepsPlaying)
{
    StartManager();
    AudioClip& clip = MakeClip(SoundFixtures::Ramp(4800));
    AudioClip& other = MakeClip(SoundFixtures::Ramp(480));
    AudioSource& source = MakeSource();
    source.SetClip(&clip);
    source.Play();
    manager->Update();
    EXPECT_TRUE(source.IsPlaying());
    Pull(100);
    Channel* first = source.GetMainChannel();
    unsigned position = 0;
    first->getPosition(&position, kTimeUnitPCM);
    EXPECT_EQ(position, 100u);

    // Paused and played again: it carries on from where it stood.
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_EQ(source.GetMainChannel(), first);
    first->getPosition(&position, kTimeUnitPCM);
    EXPECT_EQ(position, 100u);

    // Played while playing: a new channel from the start.
    source.Play();
    EXPECT_NE(source.GetMainChannel(), nullptr);
    source.GetMainChannel()->getPosition(&position, kTimeUnitPCM);
    EXPECT_EQ(position, 0u);

    source.SetClip(&clip);
    EXPECT_TRUE(source.IsPlaying());
    source.SetClip(&other);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.GetMainChannel(), nullptr);
}

TEST_F(AudioSourceTest, BadCallsWarnOrKeepTheirValues)
{
    StartManager();
    AudioSource& source = MakeSource();
    source.SetPitch(1.5f);
    {
        ConsoleCapture console;
        source.SetPitch(std::numeric_limits<float>::infinity());
        source.SetPitch(std::numeric_limits<float>::quiet_NaN());
        EXPECT_TRUE(console.Contains("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"));
        EXPECT_TRUE(console.Contains("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!"));
    }
    EXPECT_EQ(source.GetPitch(), 1.5f);

    AudioClip& clip = MakeClip(SoundFixtures::Ramp(64));
    source.SetClip(&clip);
    source.SetEnabled(false);
    {
        ConsoleCapture console;
        source.Play();
        source.PlayOneShot(clip, 1.0f);
        EXPECT_TRUE(console.Contains("Can not play a disabled audio source"));
    }
    EXPECT_EQ(source.GetMainChannel(), nullptr);
    EXPECT_TRUE(source.GetOneShots().empty());
    source.SetEnabled(true);

    // A clip whose data is no sound leaves the source silent.
    AudioClip* broken = objects.Make<AudioClip>();
    const uint8_t noise[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    broken->SetData(noise, sizeof noise, true, false, AudioClip::kDecompressOnLoad, kSoundTypeWAV, 0);
    source.SetClip(broken);
    source.Play();
    source.PlayOneShot(*broken, 1.0f);
    EXPECT_EQ(source.GetMainChannel(), nullptr);
    EXPECT_TRUE(source.GetOneShots().empty());
    EXPECT_FALSE(source.IsPlaying());
}

// The cone reaches every channel of the source, kept within its ranges; a cone of NaN is refused
// whole with an error and the one before stays.
TEST_F(AudioSourceTest, TheConeReachesEveryChannelWithinItsRanges)
{
    StartManager();
    AudioClip& clip = MakeClip(SoundFixtures::Ramp(4800));
    AudioSource& source = MakeSource();
    source.SetClip(&clip);
    source.Play();
    source.PlayOneShot(clip, 1.0f);
    ASSERT_NE(source.GetMainChannel(), nullptr);
    ASSERT_EQ(source.GetOneShots().size(), 1u);
    struct Row
    {
        float inside, outside, volume;
        float keptInside, keptOutside, keptVolume;
    };
    const Row rows[] = {{60.0f, 240.0f, 0.25f, 60.0f, 240.0f, 0.25f},
                        {-10.0f, 500.0f, 2.0f, 0.0f, 360.0f, 1.0f},
                        {200.0f, 100.0f, -1.0f, 200.0f, 200.0f, 0.0f}};
    for (const Row& row : rows)
    {
        source.SetCone(row.inside, row.outside, row.volume);
        for (Channel* channel : {source.GetMainChannel(), source.GetOneShots()[0]->channel})
        {
            float inside = 0.0f, outside = 0.0f, volume = 0.0f;
            ASSERT_EQ(channel->get3DConeSettings(&inside, &outside, &volume), kOK);
            EXPECT_EQ(inside, row.keptInside);
            EXPECT_EQ(outside, row.keptOutside);
            EXPECT_EQ(volume, row.keptVolume);
        }
    }
    ConsoleCapture console;
    source.SetCone(std::numeric_limits<float>::quiet_NaN(), 90.0f, 0.5f);
    EXPECT_TRUE(console.Contains("Attempt to set the cone to a NaN value in AudioSource::SetCone ignored!"));
    EXPECT_EQ(source.GetConeInsideAngle(), 200.0f);
    EXPECT_EQ(source.GetConeOutsideVolume(), 0.0f);
}

TEST_F(AudioSourceTest, AGlobalPauseMovesAScheduledStartLater)
{
    StartManager();
    AudioClip& clip = MakeClip(SoundFixtures::Ramp(4800));
    AudioSource& source = MakeSource();
    source.SetClip(&clip);
    source.Play(0.5);
    manager->Update();
    ASSERT_TRUE(source.HasScheduledStart());
    const uint64_t start = StartTick(source.GetMainChannel());
    EXPECT_EQ(start, manager->GetDSPClock() + 24000);

    manager->SetPause(true);
    EXPECT_EQ(manager->GetPausedSources().size(), 1u);
    Pull(12000);
    manager->SetPause(false);
    EXPECT_EQ(manager->GetPlayingSources().size(), 1u);
    EXPECT_EQ(StartTick(source.GetMainChannel()), start + 12000);

    // A source started while the global pause holds starts paused and is listed as paused.
    manager->SetPause(true);
    AudioSource& late = MakeSource(Vector3f::zero, "Late");
    late.SetClip(&clip);
    late.Play();
    manager->Update();
    bool paused = false;
    late.GetMainChannel()->getPaused(&paused);
    EXPECT_TRUE(paused);
    const auto& pausedSources = manager->GetPausedSources();
    EXPECT_NE(std::find(pausedSources.begin(), pausedSources.end(), &late), pausedSources.end());
    manager->SetPause(false);
}

TEST_F(AudioSourceTest, AListenerALoopingSourceAndAOneShotMixToTheExpectedSecond)
{
    StartManager();
    const std::vector<int16_t> music = SoundFixtures::Ramp(4800, 13);
    const std::vector<int16_t> effect = SoundFixtures::Ramp(12000, 29);
    AudioClip& musicClip = MakeClip(music);
    AudioClip& effectClip = MakeClip(effect);
    MakeListener();
    AudioSource& musicSource = MakeSource(Vector3f(2.0f, 0.0f, 2.0f), "Music");
    musicSource.SetClip(&musicClip);
    musicSource.SetLoop(true);
    musicSource.SetVolume(0.8f);
    AudioSource& effectSource = MakeSource(Vector3f(0.0f, 0.0f, 4.0f), "Effect");
    musicSource.Play();
    effectSource.PlayOneShot(effectClip, 0.5f);
    manager->Update();

    constexpr unsigned kSecond = 48000;
    const std::vector<float> mix = Pull(kSecond);
    // The listener at the origin looks along +z with +x on its right.
    const float musicDistance = std::sqrt(8.0f);
    const float musicGain = 0.8f * (1.0f / musicDistance);
    float musicLeft = 0.0f;
    float musicRight = 0.0f;
    PanGains(2.0f / musicDistance, musicLeft, musicRight);
    const float effectGain = 0.5f * (1.0f / 4.0f);
    for (unsigned frame = 0; frame < kSecond; ++frame)
    {
        const float m = music[frame % music.size()] / 32768.0f * musicGain;
        const float e = frame < effect.size() ? effect[frame] / 32768.0f * effectGain : 0.0f;
        ASSERT_NEAR(mix[2 * frame], m * musicLeft + e, 1e-6) << frame;
        ASSERT_NEAR(mix[2 * frame + 1], m * musicRight + e, 1e-6) << frame;
    }
    // The ended one-shot leaves at its source's next update.
    effectSource.Update();
    EXPECT_TRUE(effectSource.GetOneShots().empty());
    EXPECT_TRUE(musicSource.IsPlaying());
}
} // namespace AudioSourceTests
