#include "Tests/AudioKit/KitTestSupport.h"
#include "Tests/AudioKit/SoundFixtures.h"

#include <cmath>
#include <cstring>

using namespace AudioKit;

namespace
{
float Pcm(int16_t value)
{
    return value / 32768.0f;
}
} // namespace

TEST_F(KitSystemTest, AChannelAtHalfVolumeInAGroupAtHalfVolumeMixesAQuarterOfEverySample)
{
    const std::vector<int16_t> samples = SoundFixtures::Ramp(3000);
    for (const int channels : {1, 2})
    {
        SCOPED_TRACE(channels);
        Sound* sound = MakeSound(SoundFixtures::Wav16(samples, kRate, channels));
        ChannelGroup* group = nullptr;
        ASSERT_EQ(m_System->createChannelGroup("half", &group), kOK);
        ASSERT_EQ(group->setVolume(0.5f), kOK);
        Channel* channel = nullptr;
        ASSERT_EQ(m_System->playSound(kChannelFree, sound, true, &channel), kOK);
        ASSERT_EQ(channel->setVolume(0.5f), kOK);
        ASSERT_EQ(channel->setChannelGroup(group), kOK);
        ASSERT_EQ(channel->setPaused(false), kOK);

        const size_t frames = samples.size() / channels;
        const std::vector<float> mix = Pull(static_cast<unsigned>(frames));
        for (size_t frame = 0; frame < frames; ++frame)
        {
            const int16_t left = samples[frame * channels];
            const int16_t right = samples[frame * channels + channels - 1];
            ASSERT_EQ(mix[frame * 2], 0.25f * Pcm(left)) << frame;
            ASSERT_EQ(mix[frame * 2 + 1], 0.25f * Pcm(right)) << frame;
        }
        sound->release();
        group->release();
    }
}

TEST_F(KitSystemTest, AChannelWithAStartTickStartsOnExactlyThatFrame)
{
    const std::vector<int16_t> samples = SoundFixtures::Ramp(500);
    Sound* sound = MakeSound(SoundFixtures::Wav16(samples, kRate, 1));
    Pull(333);
    const uint64_t start = Clock() + 1000 + 37;
    Channel* channel = nullptr;
    ASSERT_EQ(m_System->playSound(kChannelFree, sound, true, &channel), kOK);
    ASSERT_EQ(channel->setDelay(kDelayTypeDSPClockStart, static_cast<unsigned>(start >> 32), static_cast<unsigned>(start)), kOK);
    ASSERT_EQ(channel->setPaused(false), kOK);

    // Across a block boundary: nothing before the tick, the first sample on it.
    const std::vector<float> mix = Pull(1500);
    for (size_t frame = 0; frame < 1037; ++frame)
        ASSERT_EQ(mix[frame * 2], 0.0f) << frame;
    EXPECT_EQ(mix[1037 * 2], Pcm(samples[0]));
    EXPECT_EQ(mix[1038 * 2], Pcm(samples[1]));
}

TEST_F(KitSystemTest, AnEndedOrStoppedChannelAnswersInvalidHandle)
{
    Sound* sound = MakeSound(SoundFixtures::Wav16(SoundFixtures::Ramp(100), kRate, 1));
    Channel* ended = nullptr;
    ASSERT_EQ(m_System->playSound(kChannelFree, sound, false, &ended), kOK);
    bool playing = false;
    EXPECT_EQ(ended->isPlaying(&playing), kOK);
    EXPECT_TRUE(playing);
    Pull(101);
    EXPECT_EQ(ended->isPlaying(&playing), kErrInvalidHandle);
    EXPECT_FALSE(playing);
    float volume = 0.0f;
    EXPECT_EQ(ended->getVolume(&volume), kErrInvalidHandle);

    Channel* stopped = nullptr;
    ASSERT_EQ(m_System->playSound(kChannelFree, sound, false, &stopped), kOK);
    ASSERT_EQ(stopped->stop(), kOK);
    EXPECT_EQ(stopped->setPaused(true), kErrInvalidHandle);
    // The voice it had plays the next sound; the old handle still controls nothing.
    Channel* next = nullptr;
    ASSERT_EQ(m_System->playSound(kChannelFree, sound, false, &next), kOK);
    EXPECT_NE(next, stopped);
    EXPECT_EQ(stopped->setVolume(0.0f), kErrInvalidHandle);
}

TEST_F(KitSystemTest, APausedChannelKeepsItsPlaceAndALoopingOneWraps)
{
    const std::vector<int16_t> samples = SoundFixtures::Ramp(40);
    Sound* sound = MakeSound(SoundFixtures::Wav16(samples, kRate, 1), kMode2D | kModeLoopNormal);
    Channel* channel = nullptr;
    ASSERT_EQ(m_System->playSound(kChannelFree, sound, false, &channel), kOK);
    std::vector<float> mix = Pull(10);
    ASSERT_EQ(channel->setPaused(true), kOK);
    mix = Pull(25);
    EXPECT_EQ(mix[0], 0.0f);
    ASSERT_EQ(channel->setPaused(false), kOK);
    mix = Pull(40);
    EXPECT_EQ(mix[0], Pcm(samples[10]));
    EXPECT_EQ(mix[29 * 2], Pcm(samples[39]));
    EXPECT_EQ(mix[30 * 2], Pcm(samples[0]));
    unsigned position = 0;
    ASSERT_EQ(channel->getPosition(&position, kTimeUnitPCM), kOK);
    EXPECT_EQ(position, 10u);
}

TEST_F(KitSystemTest, ResamplingPanAndMuteShapeTheMix)
{
    const std::vector<int16_t> samples = {1000, 3000, 5000, 7000, 9000};
    // A sound at half the output rate advances half a frame per output frame.
    Sound* half = MakeSound(SoundFixtures::Wav16(samples, kRate / 2, 1));
    Channel* channel = nullptr;
    ASSERT_EQ(m_System->playSound(kChannelFree, half, false, &channel), kOK);
    ASSERT_EQ(channel->setPan(1.0f), kOK);
    std::vector<float> mix = Pull(4);
    EXPECT_FLOAT_EQ(mix[2 * 1 + 1], (Pcm(1000) + Pcm(3000)) * 0.5f);
    EXPECT_EQ(mix[2 * 2 + 1], Pcm(3000));
    EXPECT_EQ(mix[2 * 1], 0.0f);
    ASSERT_EQ(channel->setFrequency(kRate), kOK);
    ASSERT_EQ(channel->setMute(true), kOK);
    mix = Pull(2);
    EXPECT_EQ(mix[0] + mix[1] + mix[2] + mix[3], 0.0f);
    float frequency = 0.0f;
    ASSERT_EQ(channel->getFrequency(&frequency), kOK);
    EXPECT_EQ(frequency, static_cast<float>(kRate));
}

TEST_F(KitSystemTest, NestedGroupsMultiplyAndAddGroupMovesAGroup)
{
    Sound* sound = MakeSound(SoundFixtures::Wav16(std::vector<int16_t>(400, 16384), kRate, 1));
    ChannelGroup* master = nullptr;
    ChannelGroup* outer = nullptr;
    ChannelGroup* inner = nullptr;
    ChannelGroup* other = nullptr;
    ASSERT_EQ(m_System->getMasterChannelGroup(&master), kOK);
    ASSERT_EQ(m_System->createChannelGroup("outer", &outer), kOK);
    ASSERT_EQ(m_System->createChannelGroup("inner", &inner), kOK);
    ASSERT_EQ(m_System->createChannelGroup("other", &other), kOK);
    ASSERT_EQ(outer->addGroup(inner), kOK);
    ASSERT_EQ(outer->setVolume(0.5f), kOK);
    ASSERT_EQ(inner->setVolume(0.5f), kOK);
    ASSERT_EQ(other->setVolume(0.25f), kOK);
    // A group cannot go under its own child.
    EXPECT_EQ(inner->addGroup(outer), kErrInvalidParam);
    Channel* channel = nullptr;
    ASSERT_EQ(m_System->playSound(kChannelFree, sound, false, &channel), kOK);
    ASSERT_EQ(channel->setChannelGroup(inner), kOK);
    EXPECT_EQ(Pull(1)[0], 0.125f);

    ASSERT_EQ(other->addGroup(inner), kOK);
    ChannelGroup* parent = nullptr;
    ASSERT_EQ(inner->getParentGroup(&parent), kOK);
    EXPECT_EQ(parent, other);
    int count = -1;
    ASSERT_EQ(outer->getNumGroups(&count), kOK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Pull(1)[0], 0.0625f);

    ASSERT_EQ(other->setPaused(true), kOK);
    EXPECT_EQ(Pull(1)[0], 0.0f);
    ASSERT_EQ(other->setPaused(false), kOK);
    // Releasing a group hands its channels and children to the master group.
    ASSERT_EQ(other->release(), kOK);
    ASSERT_EQ(inner->getParentGroup(&parent), kOK);
    EXPECT_EQ(parent, master);
    EXPECT_EQ(Pull(1)[0], 0.25f);
}

TEST_F(KitSystemTest, AFullSystemStealsTheLeastImportantVoiceOrRefuses)
{
    Start(2);
    Sound* sound = MakeSound(SoundFixtures::Wav16(SoundFixtures::Ramp(1000), kRate, 1));
    Channel* a = nullptr;
    Channel* b = nullptr;
    ASSERT_EQ(m_System->playSound(kChannelFree, sound, false, &a), kOK);
    ASSERT_EQ(m_System->playSound(kChannelFree, sound, false, &b), kOK);
    ASSERT_EQ(a->setPriority(10), kOK);
    ASSERT_EQ(b->setPriority(200), kOK);
    Channel* c = nullptr;
    ASSERT_EQ(m_System->playSound(kChannelFree, sound, false, &c), kOK);
    bool playing = false;
    EXPECT_EQ(a->isPlaying(&playing), kOK);
    EXPECT_EQ(b->isPlaying(&playing), kErrInvalidHandle);
    ASSERT_EQ(c->setPriority(0), kOK);
    EXPECT_EQ(m_System->playSound(kChannelFree, sound, false, nullptr), kErrChannelAlloc);
    int voices = 0;
    ASSERT_EQ(m_System->getChannelsPlaying(&voices), kOK);
    EXPECT_EQ(voices, 2);
}

TEST_F(KitSystemTest, TheCustomRolloffDecidesA3DChannelsGain)
{
    static float s_Distance = -1.0f;
    static Channel* s_Channel = nullptr;
    ASSERT_EQ(m_System->set3DRolloffCallback([](Channel* channel, float distance) {
        s_Distance = distance;
        s_Channel = channel;
        return 0.5f;
    }),
              kOK);
    Sound* sound = MakeSound(SoundFixtures::Wav16(std::vector<int16_t>(100, 16384), kRate, 1),
                             kMode3D | kMode3DCustomRolloff | kModeLoopOff);
    const Vector ahead{0.0f, 3.0f, 4.0f};
    ASSERT_EQ(m_System->set3DListenerAttributes(0, nullptr, nullptr, nullptr, nullptr), kOK);
    Channel* channel = nullptr;
    ASSERT_EQ(m_System->playSound(kChannelFree, sound, true, &channel), kOK);
    ASSERT_EQ(channel->set3DAttributes(&ahead, nullptr), kOK);
    ASSERT_EQ(channel->setPaused(false), kOK);
    const std::vector<float> mix = Pull(1);
    EXPECT_FLOAT_EQ(s_Distance, 5.0f);
    EXPECT_EQ(s_Channel, channel);
    // Straight ahead: centred, at the callback's gain.
    EXPECT_FLOAT_EQ(mix[0], 0.25f);
    EXPECT_FLOAT_EQ(mix[1], 0.25f);
}

TEST_F(KitSystemTest, ThePanLevelScalesThePanFromTheListenersRightAndBadSettingsAreRefused)
{
    ASSERT_EQ(m_System->set3DRolloffCallback([](Channel*, float) { return 1.0f; }), kOK);
    Sound* sound = MakeSound(SoundFixtures::Wav16(std::vector<int16_t>(100, 16384), kRate, 1),
                             kMode3D | kMode3DCustomRolloff | kModeLoopOff);
    // Three units right and four ahead of a listener at the origin looking along +z: pan 0.6.
    const Vector rightAhead{3.0f, 0.0f, 4.0f};
    struct Row
    {
        float panLevel;
        float left;
    };
    for (const Row row : {Row{1.0f, 0.4f}, Row{0.5f, 0.7f}, Row{0.0f, 1.0f}})
    {
        Channel* channel = nullptr;
        ASSERT_EQ(m_System->playSound(kChannelFree, sound, true, &channel), kOK);
        ASSERT_EQ(channel->set3DAttributes(&rightAhead, nullptr), kOK);
        ASSERT_EQ(channel->set3DPanLevel(row.panLevel), kOK);
        ASSERT_EQ(channel->setPaused(false), kOK);
        const std::vector<float> mix = Pull(1);
        EXPECT_FLOAT_EQ(mix[0], 0.5f * row.left) << row.panLevel;
        EXPECT_FLOAT_EQ(mix[1], 0.5f) << row.panLevel;
        channel->stop();
    }

    Channel* channel = nullptr;
    ASSERT_EQ(m_System->playSound(kChannelFree, sound, true, &channel), kOK);
    const Vector notANumber{std::nanf(""), 0.0f, 0.0f};
    EXPECT_EQ(channel->set3DPanLevel(1.5f), kErrInvalidParam);
    EXPECT_EQ(channel->set3DSpread(-1.0f), kErrInvalidParam);
    EXPECT_EQ(channel->set3DDopplerLevel(6.0f), kErrInvalidParam);
    EXPECT_EQ(channel->set3DConeSettings(90.0f, 45.0f, 1.0f), kErrInvalidParam);
    EXPECT_EQ(channel->set3DConeOrientation(&notANumber), kErrInvalidParam);
    EXPECT_EQ(channel->set3DSpread(180.0f), kOK);
    float spread = 0.0f;
    EXPECT_EQ(channel->get3DSpread(&spread), kOK);
    EXPECT_EQ(spread, 180.0f);
}

// A steady source five units ahead of the listener, its cone of 60 degrees inside and 240
// outside with a quarter outside: facing the listener it is at full level, facing away at the
// outside volume, side on at the line between them (90 degrees: 60 of the 90 from 30 to 120).
TEST_F(KitSystemTest, TheConeOfASourceSetsItsLevelByWhereItFaces)
{
    ASSERT_EQ(m_System->set3DRolloffCallback([](Channel*, float) { return 1.0f; }), kOK);
    Sound* sound = MakeSound(SoundFixtures::Wav16(std::vector<int16_t>(100, 16384), kRate, 1),
                             kMode3D | kMode3DCustomRolloff | kModeLoopOff);
    const Vector ahead{0.0f, 0.0f, 5.0f};
    struct Row
    {
        const char* name;
        Vector facing;
        float gain;
    };
    const Row rows[] = {
        {"at the listener", {0.0f, 0.0f, -1.0f}, 1.0f},
        {"away", {0.0f, 0.0f, 2.0f}, 0.25f},
        {"side on", {1.0f, 0.0f, 0.0f}, 1.0f + (0.25f - 1.0f) * (90.0f - 30.0f) / (120.0f - 30.0f)},
        {"no axis", {0.0f, 0.0f, 0.0f}, 1.0f},
    };
    for (const Row& row : rows)
    {
        Channel* channel = nullptr;
        ASSERT_EQ(m_System->playSound(kChannelFree, sound, true, &channel), kOK);
        ASSERT_EQ(channel->set3DAttributes(&ahead, nullptr), kOK);
        ASSERT_EQ(channel->set3DConeSettings(60.0f, 240.0f, 0.25f), kOK);
        ASSERT_EQ(channel->set3DConeOrientation(&row.facing), kOK);
        ASSERT_EQ(channel->setPaused(false), kOK);
        const std::vector<float> mix = Pull(1);
        EXPECT_NEAR(mix[0], 0.5f * row.gain, 1e-6f) << row.name;
        EXPECT_NEAR(mix[1], 0.5f * row.gain, 1e-6f) << row.name;
        channel->stop();
    }
}

// A single sound straight to the listener's right, spread: at 0 it is wholly on the right; at
// 180 its two halves stand 45 degrees either side of the right, each panned by the sine of its
// azimuth; at 360 they stand ahead and behind, which centres it.
TEST_F(KitSystemTest, TheSpreadOfASourceMovesItsPanTowardsTheMiddle)
{
    ASSERT_EQ(m_System->set3DRolloffCallback([](Channel*, float) { return 1.0f; }), kOK);
    Sound* sound = MakeSound(SoundFixtures::Wav16(std::vector<int16_t>(100, 16384), kRate, 1),
                             kMode3D | kMode3DCustomRolloff | kModeLoopOff);
    const Vector right{4.0f, 0.0f, 0.0f};
    const auto leftGain = [](float pan) { return pan <= 0.0f ? 1.0f : 1.0f - pan; };
    for (const float spread : {0.0f, 90.0f, 180.0f, 360.0f})
    {
        Channel* channel = nullptr;
        ASSERT_EQ(m_System->playSound(kChannelFree, sound, true, &channel), kOK);
        ASSERT_EQ(channel->set3DAttributes(&right, nullptr), kOK);
        ASSERT_EQ(channel->set3DSpread(spread), kOK);
        ASSERT_EQ(channel->setPaused(false), kOK);
        const std::vector<float> mix = Pull(1);
        const float half = spread / 4.0f * 3.14159265f / 180.0f;
        const float pans[2] = {std::sin(3.14159265f / 2.0f - half), std::sin(3.14159265f / 2.0f + half)};
        EXPECT_NEAR(mix[0], 0.5f * 0.5f * (leftGain(pans[0]) + leftGain(pans[1])), 1e-5f) << spread;
        EXPECT_NEAR(mix[1], 0.5f, 1e-5f) << spread;
        channel->stop();
    }
}

// A ramp heard from a moving source or by a moving listener plays at the Doppler factor
// (c + v_listener) / (c + v_source) of its rate, c 340 units a second, each speed along the line
// from the listener to the source and scaled by the channel's level and the system's scale; each
// speed is held within half of c.
TEST_F(KitSystemTest, ADopplerShiftPlaysAMovingSourceAtTheShiftedRate)
{
    ASSERT_EQ(m_System->set3DRolloffCallback([](Channel*, float) { return 1.0f; }), kOK);
    std::vector<int16_t> ramp(4000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int16_t>(i * 8);
    Sound* sound = MakeSound(SoundFixtures::Wav16(ramp, kRate, 1), kMode3D | kMode3DCustomRolloff | kModeLoopOff);
    const Vector ahead{0.0f, 0.0f, 10.0f};
    const Vector still{0.0f, 0.0f, 0.0f};
    constexpr double kSound = 340.0;
    struct Row
    {
        const char* name;
        Vector source;
        Vector listener;
        float level;
        float scale;
        double pitch;
    };
    const Row rows[] = {
        {"source going away", {0.0f, 0.0f, 34.0f}, still, 1.0f, 1.0f, kSound / (kSound + 34.0)},
        {"source coming near", {0.0f, 0.0f, -34.0f}, still, 1.0f, 1.0f, kSound / (kSound - 34.0)},
        {"listener coming near", still, {0.0f, 0.0f, 34.0f}, 1.0f, 1.0f, (kSound + 34.0) / kSound},
        {"passing side on", {34.0f, 0.0f, 0.0f}, still, 1.0f, 1.0f, 1.0},
        {"twice the level", {0.0f, 0.0f, 34.0f}, still, 2.0f, 1.0f, kSound / (kSound + 68.0)},
        {"no level", {0.0f, 0.0f, 34.0f}, still, 0.0f, 1.0f, 1.0},
        {"no scale", {0.0f, 0.0f, 34.0f}, still, 1.0f, 0.0f, 1.0},
        {"faster than half of sound", {0.0f, 0.0f, 1000.0f}, still, 1.0f, 1.0f, kSound / (kSound + 170.0)},
    };
    for (const Row& row : rows)
    {
        ASSERT_EQ(m_System->set3DSettings(row.scale, 1.0f, 1.0f), kOK);
        ASSERT_EQ(m_System->set3DListenerAttributes(0, nullptr, &row.listener, nullptr, nullptr), kOK);
        Channel* channel = nullptr;
        ASSERT_EQ(m_System->playSound(kChannelFree, sound, true, &channel), kOK);
        ASSERT_EQ(channel->set3DAttributes(&ahead, &row.source), kOK);
        ASSERT_EQ(channel->set3DDopplerLevel(row.level), kOK);
        ASSERT_EQ(channel->setPaused(false), kOK);
        const std::vector<float> mix = Pull(1000);
        // The ramp read at the shifted rate: sample n is the ramp at n x pitch.
        for (int n : {1, 10, 333, 999})
            EXPECT_NEAR(mix[2 * n], 8.0 * n * row.pitch / 32768.0, 2e-6) << row.name << " frame " << n;
        channel->stop();
    }
    EXPECT_EQ(m_System->set3DSettings(-1.0f, 1.0f, 1.0f), kErrInvalidParam) << "a negative scale is refused";
}

TEST_F(KitSystemTest, AGroupsChainRunsItsUnitsInOrderUnlessBypassed)
{
    Sound* sound = MakeSound(SoundFixtures::Wav16(std::vector<int16_t>(100, 8192), kRate, 1));
    DSPDescription doubling;
    doubling.read = [](DSPState*, float* in, float* out, unsigned length, int, int outChannels) {
        for (unsigned i = 0; i < length * static_cast<unsigned>(outChannels); ++i)
            out[i] = in[i] * 2.0f;
        return kOK;
    };
    DSPDescription adding;
    adding.read = [](DSPState*, float* in, float* out, unsigned length, int, int outChannels) {
        for (unsigned i = 0; i < length * static_cast<unsigned>(outChannels); ++i)
            out[i] = in[i] + 1.0f;
        return kOK;
    };
    DSP* first = nullptr;
    DSP* second = nullptr;
    ASSERT_EQ(m_System->createDSP(&doubling, &first), kOK);
    ASSERT_EQ(m_System->createDSP(&adding, &second), kOK);
    ChannelGroup* group = nullptr;
    ASSERT_EQ(m_System->createChannelGroup("chain", &group), kOK);
    ASSERT_EQ(group->addDSP(first), kOK);
    ASSERT_EQ(group->addDSP(second), kOK);
    Channel* channel = nullptr;
    ASSERT_EQ(m_System->playSound(kChannelFree, sound, false, &channel), kOK);
    ASSERT_EQ(channel->setChannelGroup(group), kOK);
    EXPECT_EQ(Pull(1)[0], 0.25f * 2.0f + 1.0f);
    ASSERT_EQ(first->setBypass(true), kOK);
    EXPECT_EQ(Pull(1)[0], 0.25f + 1.0f);
    ASSERT_EQ(second->release(), kOK);
    int units = 0;
    ASSERT_EQ(group->getNumDSPs(&units), kOK);
    EXPECT_EQ(units, 1);
    EXPECT_EQ(Pull(1)[0], 0.25f);
}

TEST_F(KitSystemTest, SpeakerModesMixIntoTheirChannelCount)
{
    Start(4, kSpeakerMode5Point1);
    int channels = 0;
    ASSERT_EQ(m_System->getSoftwareFormat(nullptr, nullptr, &channels, nullptr, nullptr, nullptr), kOK);
    EXPECT_EQ(channels, 6);
    Sound* sound = MakeSound(SoundFixtures::Wav16(std::vector<int16_t>(10, 16384), kRate, 1));
    ASSERT_EQ(m_System->playSound(kChannelFree, sound, false, nullptr), kOK);
    const std::vector<float> mix = Pull(1, 6);
    EXPECT_EQ(mix[0], 0.5f);
    EXPECT_EQ(mix[1], 0.5f);
    EXPECT_EQ(mix[2], 0.0f);
}

TEST(AudioKitErrors, EveryCodeHasATextAndCodesPastTheTableAreUnknown)
{
    EXPECT_STREQ(ErrorString(kOK), "No errors.");
    EXPECT_STREQ(ErrorString(kErrInvalidHandle), "An invalid object handle was used.");
    EXPECT_STREQ(ErrorString(kErrFormat), "Unsupported file or audio format.");
    EXPECT_STREQ(ErrorString(kLastResultCode + 1), "Unknown error.");
    EXPECT_STREQ(ErrorString(-1), "Unknown error.");
    for (int code = 0; code <= kLastResultCode; ++code)
        EXPECT_STRNE(ErrorString(code), "Unknown error.") << code;
}
