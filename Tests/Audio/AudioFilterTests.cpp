#include "Kits/AudioKit/System.h"
#include "Modules/Audio/AudioChorusFilter.h"
#include "Modules/Audio/AudioDistortionFilter.h"
#include "Modules/Audio/AudioEchoFilter.h"
#include "Modules/Audio/AudioHighPassFilter.h"
#include "Modules/Audio/AudioLowPassFilter.h"
#include "Modules/Audio/AudioReverbFilter.h"
#include "Modules/Audio/AudioReverbZone.h"
#include "Modules/Audio/ReverbPresets.h"
#include "Tests/Audio/AudioSourceTestSupport.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>

namespace AudioFilterTests
{
using namespace AudioKit;

namespace
{
// A value written out of range reads back as the consistency check keeps it.
template <class Filter>
float ReadBack(MadeObjects& objects, const std::function<void(Filter&)>& set, const std::function<float(Filter&)>& get)
{
    Filter* written = objects.Make<Filter>();
    set(*written);
    Filter* read = objects.Make<Filter>();
    ReadObjectBytes(*read, WriteObjectBytes(*written));
    return get(*read);
}

float Parameter(DSP* unit, int index)
{
    float value = -12345.0f;
    EXPECT_EQ(unit->getParameter(index, &value), kOK) << index;
    return value;
}

// The rows of the reverb presets as the audio settings name them: preset, environment,
// environment diffusion, room, room HF, decay time, decay HF ratio, reflections, reflections
// delay, reverb, reverb delay, modulation time, modulation depth, diffusion, density, flags.
constexpr const char* kPresetRows = R"(
0 | -1 | 1 | -10000 | -10000 | 1 | 1 | -2602 | 0.007 | 200 | 0.011 | 0.25 | 0 | 0 | 0 | 831
1 | 0 | 1 | -1000 | -100 | 1.49 | 0.83 | -2602 | 0.007 | 200 | 0.011 | 0.25 | 0 | 100 | 100 | 63
2 | 1 | 1 | -1000 | -6000 | 0.17 | 0.1 | -1204 | 0.001 | 207 | 0.002 | 0.25 | 0 | 100 | 100 | 63
3 | 2 | 1 | -1000 | -454 | 0.4 | 0.83 | -1646 | 0.002 | 53 | 0.003 | 0.25 | 0 | 100 | 100 | 63
4 | 3 | 1 | -1000 | -1200 | 1.49 | 0.54 | -370 | 0.007 | 1030 | 0.011 | 0.25 | 0 | 100 | 60 | 63
5 | 4 | 1 | -1000 | -6000 | 0.5 | 0.1 | -1376 | 0.003 | -1104 | 0.004 | 0.25 | 0 | 100 | 100 | 63
6 | 5 | 1 | -1000 | -300 | 2.31 | 0.64 | -711 | 0.012 | 83 | 0.017 | 0.25 | 0 | 100 | 100 | 63
7 | 6 | 1 | -1000 | -476 | 4.32 | 0.59 | -789 | 0.02 | -289 | 0.03 | 0.25 | 0 | 100 | 100 | 63
8 | 7 | 1 | -1000 | -500 | 3.92 | 0.7 | -1230 | 0.02 | -2 | 0.029 | 0.25 | 0 | 100 | 100 | 63
9 | 8 | 1 | -1000 | 0 | 2.91 | 1.3 | -602 | 0.015 | -302 | 0.022 | 0.25 | 0 | 100 | 100 | 31
10 | 9 | 1 | -1000 | -698 | 7.24 | 0.33 | -1166 | 0.02 | 16 | 0.03 | 0.25 | 0 | 100 | 100 | 63
11 | 10 | 1 | -1000 | -1000 | 10.05 | 0.23 | -602 | 0.02 | 198 | 0.03 | 0.25 | 0 | 100 | 100 | 63
12 | 11 | 1 | -1000 | -4000 | 0.3 | 0.1 | -1831 | 0.002 | -1630 | 0.03 | 0.25 | 0 | 100 | 100 | 63
13 | 12 | 1 | -1000 | -300 | 1.49 | 0.59 | -1219 | 0.007 | 441 | 0.011 | 0.25 | 0 | 100 | 100 | 63
14 | 13 | 1 | -1000 | -237 | 2.7 | 0.79 | -1214 | 0.013 | 395 | 0.02 | 0.25 | 0 | 100 | 100 | 63
15 | 14 | 0.3 | -1000 | -270 | 1.49 | 0.86 | -1204 | 0.007 | -4 | 0.011 | 0.25 | 0 | 100 | 100 | 63
16 | 15 | 0.3 | -1000 | -3300 | 1.49 | 0.54 | -2560 | 0.162 | -229 | 0.088 | 0.25 | 0 | 79 | 100 | 63
17 | 16 | 0.5 | -1000 | -800 | 1.49 | 0.67 | -2273 | 0.007 | -1691 | 0.011 | 0.25 | 0 | 50 | 100 | 63
18 | 17 | 0.27 | -1000 | -2500 | 1.49 | 0.21 | -2780 | 0.3 | -1434 | 0.1 | 0.25 | 0 | 27 | 100 | 31
19 | 18 | 1 | -1000 | -1000 | 1.49 | 0.83 | -10000 | 0.061 | 500 | 0.025 | 0.25 | 0 | 100 | 100 | 63
20 | 19 | 0.21 | -1000 | -2000 | 1.49 | 0.5 | -2466 | 0.179 | -1926 | 0.1 | 0.25 | 0 | 21 | 100 | 63
21 | 20 | 1 | -1000 | 0 | 1.65 | 1.5 | -1363 | 0.008 | -1153 | 0.012 | 0.25 | 0 | 100 | 100 | 31
22 | 21 | 0.8 | -1000 | -1000 | 2.81 | 0.14 | 429 | 0.014 | 1023 | 0.021 | 0.25 | 0 | 80 | 60 | 63
23 | 22 | 1 | -1000 | -4000 | 1.49 | 0.1 | -449 | 0.007 | 1700 | 0.011 | 1.18 | 0.348 | 100 | 100 | 63
24 | 23 | 0.5 | -1000 | 0 | 8.39 | 1.39 | -115 | 0.002 | 985 | 0.03 | 0.25 | 0 | 100 | 100 | 31
25 | 24 | 0.6 | -1000 | -400 | 17.23 | 0.56 | -1713 | 0.02 | -613 | 0.03 | 0.25 | 0.31 | 100 | 100 | 31
26 | 25 | 0.5 | -1000 | -151 | 7.56 | 0.91 | -626 | 0.02 | 774 | 0.03 | 0.25 | 0 | 100 | 100 | 31
)";

std::vector<int16_t> Sine(float frequency, size_t samples)
{
    std::vector<int16_t> wave(samples);
    for (size_t i = 0; i < samples; ++i)
        wave[i] = static_cast<int16_t>(12000.0f * std::sin(2.0f * std::numbers::pi_v<float> * frequency * i / 48000.0f));
    return wave;
}

// The RMS of the left channel over the last `frames` of a stereo mix.
float TailRMS(const std::vector<float>& mix, size_t total, size_t frames)
{
    double sum = 0.0;
    for (size_t frame = total - frames; frame < total; ++frame)
        sum += static_cast<double>(mix[frame * 2]) * mix[frame * 2];
    return static_cast<float>(std::sqrt(sum / frames));
}
} // namespace

class AudioFilterTest : public AudioSourceTest
{
protected:
    template <class T>
    T& Add(GameObject& gameObject)
    {
        T* component = static_cast<T*>(AddComponentByName(gameObject, T::kClassName, nullptr));
        EXPECT_NE(component, nullptr) << T::kClassName;
        return *component;
    }
};

TEST_F(AudioFilterTest, FieldsReadFromAFileAreKeptInTheirRanges)
{
    struct Case
    {
        const char* what;
        std::function<float()> read;
        float expected;
    };
    const Case cases[] = {
        {"chorus rate 25",
         [&] { return ReadBack<AudioChorusFilter>(objects, [](auto& f) { f.SetRate(25.0f); }, [](auto& f) { return f.GetRate(); }); },
         20.0f},
        {"chorus delay 0.05",
         [&] { return ReadBack<AudioChorusFilter>(objects, [](auto& f) { f.SetDelay(0.05f); }, [](auto& f) { return f.GetDelay(); }); },
         0.1f},
        {"high-pass cutoff 5",
         [&] {
             return ReadBack<AudioHighPassFilter>(objects, [](auto& f) { f.SetCutoffFrequency(5.0f); },
                                                  [](auto& f) { return f.GetCutoffFrequency(); });
         },
         10.0f},
        {"echo delay 3",
         [&] {
             return ReadBack<AudioEchoFilter>(objects, [](auto& f) { f.SetDelay(3); },
                                              [](auto& f) { return static_cast<float>(f.GetDelay()); });
         },
         10.0f},
        {"echo delay 7000",
         [&] {
             return ReadBack<AudioEchoFilter>(objects, [](auto& f) { f.SetDelay(7000); },
                                              [](auto& f) { return static_cast<float>(f.GetDelay()); });
         },
         5000.0f},
        {"reverb decay time 30",
         [&] {
             return ReadBack<AudioReverbFilter>(objects, [](auto& f) { f.SetDecayTime(30.0f); },
                                                [](auto& f) { return f.GetDecayTime(); });
         },
         20.0f},
        {"distortion level -1",
         [&] {
             return ReadBack<AudioDistortionFilter>(objects, [](auto& f) { f.SetDistortionLevel(-1.0f); },
                                                    [](auto& f) { return f.GetDistortionLevel(); });
         },
         0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.read(), c.expected) << c.what;

    // An empty level curve holds the cutoff as its one key.
    for (const auto& [cutoff, level] : {std::pair{5500.0f, 0.75f}, std::pair{11000.0f, 0.5f}})
    {
        AudioLowPassFilter* written = objects.Make<AudioLowPassFilter>();
        written->SetCutoffFrequency(cutoff);
        written->GetLowpassLevelCustomCurve().Assign(nullptr, nullptr);
        AudioLowPassFilter* read = objects.Make<AudioLowPassFilter>();
        ReadObjectBytes(*read, WriteObjectBytes(*written));
        AnimationCurve& curve = read->GetLowpassLevelCustomCurve();
        ASSERT_EQ(curve.GetKeyCount(), 1) << cutoff;
        EXPECT_FLOAT_EQ(curve.GetKey(0).time, 0.0f);
        EXPECT_FLOAT_EQ(curve.GetKey(0).value, level) << cutoff;
    }
}

TEST_F(AudioFilterTest, EveryReverbPresetRowHasTheSettingsValues)
{
    std::istringstream rows(kPresetRows);
    std::string line;
    int count = 0;
    while (std::getline(rows, line))
    {
        if (line.empty())
            continue;
        for (char& c : line)
            if (c == '|')
                c = ' ';
        std::istringstream fields(line);
        int preset = 0, environment = 0, room = 0, roomHF = 0, reflections = 0, reverb = 0;
        float environmentDiffusion = 0, decayTime = 0, decayHFRatio = 0, reflectionsDelay = 0, reverbDelay = 0;
        float modulationTime = 0, modulationDepth = 0, diffusion = 0, density = 0;
        uint32_t flags = 0;
        fields >> preset >> environment >> environmentDiffusion >> room >> roomHF >> decayTime >> decayHFRatio >> reflections >>
            reflectionsDelay >> reverb >> reverbDelay >> modulationTime >> modulationDepth >> diffusion >> density >> flags;
        ASSERT_FALSE(fields.fail()) << line;
        ASSERT_EQ(preset, count);
        const ReverbProperties& p = GetReverbPreset(preset);
        SCOPED_TRACE("preset " + std::to_string(preset));
        EXPECT_EQ(p.instance, 0);
        EXPECT_EQ(p.environment, environment);
        EXPECT_FLOAT_EQ(p.environmentDiffusion, environmentDiffusion);
        EXPECT_EQ(p.room, room);
        EXPECT_EQ(p.roomHF, roomHF);
        EXPECT_EQ(p.roomLF, 0);
        EXPECT_FLOAT_EQ(p.decayTime, decayTime);
        EXPECT_FLOAT_EQ(p.decayHFRatio, decayHFRatio);
        EXPECT_FLOAT_EQ(p.decayLFRatio, 1.0f);
        EXPECT_EQ(p.reflections, reflections);
        EXPECT_FLOAT_EQ(p.reflectionsDelay, reflectionsDelay);
        EXPECT_EQ(p.reverb, reverb);
        EXPECT_FLOAT_EQ(p.reverbDelay, reverbDelay);
        EXPECT_FLOAT_EQ(p.modulationTime, modulationTime);
        EXPECT_FLOAT_EQ(p.modulationDepth, modulationDepth);
        EXPECT_FLOAT_EQ(p.hfReference, 5000.0f);
        EXPECT_FLOAT_EQ(p.lfReference, 250.0f);
        EXPECT_FLOAT_EQ(p.diffusion, diffusion);
        EXPECT_FLOAT_EQ(p.density, density);
        EXPECT_EQ(p.flags, flags);
        ++count;
    }
    EXPECT_EQ(count, kReverbPresetCount);
}

TEST_F(AudioFilterTest, AReverbPresetOverridesTheFieldsAndAZoneSendsItsPresetOrItsOwnRoom)
{
    StartManager();
    AudioSource& source = MakeSource();
    AudioReverbFilter& filter = Add<AudioReverbFilter>(*source.GetGameObject());
    DSP* unit = filter.GetDSP();
    ASSERT_NE(unit, nullptr);
    filter.SetRoom(-200.0f);
    filter.SetDecayTime(5.0f);
    filter.SetReverbPreset(12);
    filter.Update();
    EXPECT_FLOAT_EQ(Parameter(unit, 1), -1000.0f);
    EXPECT_FLOAT_EQ(Parameter(unit, 3), 0.3f);
    filter.SetReverbPreset(kReverbPresetUser);
    filter.SetRoom(-200.0f);
    filter.SetDecayTime(5.0f);
    filter.Update();
    EXPECT_FLOAT_EQ(Parameter(unit, 1), -200.0f);
    EXPECT_FLOAT_EQ(Parameter(unit, 3), 5.0f);

    GameObject& place = MakeGameObject("Hall", Vector3f(3.0f, 0.0f, 0.0f));
    AudioReverbZone& zone = Add<AudioReverbZone>(place);
    Reverb* reverb = zone.GetKitReverb();
    ASSERT_NE(reverb, nullptr);
    ASSERT_EQ(manager->GetReverbZones().size(), 1u);
    zone.SetReverbPreset(19);
    zone.ApplyToKit();
    ReverbProperties sent;
    ASSERT_EQ(reverb->getProperties(&sent), kOK);
    EXPECT_EQ(sent.reflections, -10000);
    Vector position;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    reverb->get3DAttributes(&position, &minDistance, &maxDistance);
    EXPECT_FLOAT_EQ(position.x, 3.0f);
    EXPECT_FLOAT_EQ(minDistance, 10.0f);
    EXPECT_FLOAT_EQ(maxDistance, 15.0f);

    // A user zone sends its own room; a script moving it is followed at the next frame.
    zone.SetReverbPreset(kReverbPresetUser);
    zone.SetRoom(-300);
    zone.ApplyToKit();
    reverb->getProperties(&sent);
    EXPECT_EQ(sent.room, -300);
    EXPECT_EQ(sent.environment, -1);
    EXPECT_EQ(sent.flags, 831u);
    place.GetTransform()->SetPosition(Vector3f(0.0f, 7.0f, 0.0f));
    manager->Update();
    reverb->get3DAttributes(&position, nullptr, nullptr);
    EXPECT_FLOAT_EQ(position.y, 7.0f);

    // Disabled, the zone keeps its kit reverb, inactive, and leaves the manager's list.
    zone.SetEnabled(false);
    bool active = true;
    reverb->getActive(&active);
    EXPECT_FALSE(active);
    EXPECT_TRUE(manager->GetReverbZones().empty());
    zone.SetEnabled(true);
    EXPECT_EQ(zone.GetKitReverb(), reverb);
}

TEST_F(AudioFilterTest, ZoneDistancesAreKeptInOrder)
{
    for (const auto& [minimum, maximum, keptMinimum, keptMaximum] :
         {std::tuple{10.0f, 5.0f, 10.0f, 10.0f}, std::tuple{-4.0f, -8.0f, 0.0f, 0.0f}, std::tuple{2.0f, 6.0f, 2.0f, 6.0f}})
    {
        AudioReverbZone* written = objects.Make<AudioReverbZone>();
        written->SetMinDistance(minimum);
        written->SetMaxDistance(maximum);
        AudioReverbZone* read = objects.Make<AudioReverbZone>();
        ReadObjectBytes(*read, WriteObjectBytes(*written));
        EXPECT_FLOAT_EQ(read->GetMinDistance(), keptMinimum) << minimum << " " << maximum;
        EXPECT_FLOAT_EQ(read->GetMaxDistance(), keptMaximum) << minimum << " " << maximum;
    }
}

TEST_F(AudioFilterTest, SourceFiltersSitOnTheWetGroupListenerFiltersOnTheListenersGroup)
{
    StartManager();
    AudioSource& source = MakeSource();
    AudioEchoFilter& echo = Add<AudioEchoFilter>(*source.GetGameObject());
    AudioDistortionFilter& distortion = Add<AudioDistortionFilter>(*source.GetGameObject());
    ChannelGroup* wet = source.GetWetGroup();
    ASSERT_NE(wet, nullptr);
    int count = 0;
    wet->getNumDSPs(&count);
    ASSERT_EQ(count, 2);
    DSP* first = nullptr;
    DSP* second = nullptr;
    wet->getDSP(0, &first);
    wet->getDSP(1, &second);
    EXPECT_EQ(first, echo.GetDSP());
    EXPECT_EQ(second, distortion.GetDSP());
    // The echo's fields reach its numbered parameters; delay as a float.
    EXPECT_FLOAT_EQ(Parameter(first, 0), 500.0f);
    EXPECT_FLOAT_EQ(Parameter(first, 4), 1.0f);

    // BypassEffects switches the units off; a disabled filter bypasses its unit.
    source.SetBypassEffects(true);
    source.ApplyRouting();
    bool active = true;
    first->getActive(&active);
    EXPECT_FALSE(active);
    distortion.SetEnabled(false);
    bool bypass = false;
    second->getBypass(&bypass);
    EXPECT_TRUE(bypass);

    AudioListener& listener = MakeListener();
    AudioHighPassFilter& highPass = Add<AudioHighPassFilter>(*listener.GetGameObject());
    ChannelGroup* listenerGroup = manager->GetFXIgnoreVolumeGroup();
    listenerGroup->getNumDSPs(&count);
    ASSERT_EQ(count, 1);
    DSP* unit = nullptr;
    listenerGroup->getDSP(0, &unit);
    EXPECT_EQ(unit, highPass.GetDSP());
    char name[32] = {};
    listenerGroup->getName(name, sizeof(name));
    EXPECT_STREQ(name, "FX_IgnoreVol");
}

TEST_F(AudioFilterTest, TheLowPassCurveSetsTheCutoffByTheListenersDistance)
{
    StartManager();
    MakeListener();
    AudioClip& clip = MakeClip(Sine(440.0f, 4800));
    AudioSource& source = MakeSource(Vector3f(0.0f, 0.0f, 250.0f));
    AudioLowPassFilter& lowPass = Add<AudioLowPassFilter>(*source.GetGameObject());
    source.SetClip(&clip);
    source.Play();
    ASSERT_NE(source.GetMainChannel(), nullptr);
    // A single key is a constant level: the cutoff stays the filter's own.
    source.Update3D(source.GetMainChannel());
    EXPECT_FLOAT_EQ(lowPass.GetCutoffFrequency(), 5000.0f);
    const Keyframe keys[2] = {Keyframe(0.0f, 0.0f, 1.0f, 1.0f), Keyframe(1.0f, 1.0f, 1.0f, 1.0f)};
    lowPass.GetLowpassLevelCustomCurve().Assign(keys, keys + 2);
    source.Update3D(source.GetMainChannel());
    // Half of MaxDistance 500 reads the curve at 0.5.
    EXPECT_NEAR(lowPass.GetCutoffFrequency(), 22000.0f - 21990.0f * 0.5f, 1.0f);
    EXPECT_NEAR(Parameter(lowPass.GetDSP(), 0), lowPass.GetCutoffFrequency(), 0.01f);
}

TEST_F(AudioFilterTest, ALowPassAt500HzLowersA5kHzToneByAtLeast20dB)
{
    StartManager();
    constexpr size_t kFrames = 8192;
    auto playTone = [&](bool filtered) {
        AudioClip& clip = MakeClip(Sine(5000.0f, 24000), false);
        AudioSource& source = MakeSource(Vector3f::zero, filtered ? "Filtered" : "Plain");
        if (filtered)
        {
            AudioLowPassFilter& lowPass = Add<AudioLowPassFilter>(*source.GetGameObject());
            lowPass.SetCutoffFrequency(500.0f);
            lowPass.Update();
        }
        source.SetClip(&clip);
        source.Play();
        manager->Update();
        const float rms = TailRMS(Pull(kFrames), kFrames, 4096);
        source.Stop(true);
        return rms;
    };
    const float plain = playTone(false);
    const float filtered = playTone(true);
    ASSERT_GT(plain, 0.1f);
    EXPECT_LT(20.0f * std::log10(filtered / plain), -20.0f) << plain << " " << filtered;
}
// The zone around the listener rings on after a click of each source sent through it; a source
// that bypasses the zones is left out of its input, whatever plays beside it.
TEST_F(AudioFilterTest, ASourceThatBypassesReverbZonesIsNotSentThroughTheZone)
{
    StartManager();
    GameObject& place = MakeGameObject("Room", Vector3f::zero);
    AudioReverbZone& zone = Add<AudioReverbZone>(place);
    zone.SetReverbPreset(2);
    zone.ApplyToKit();
    std::vector<int16_t> click(480, 0);
    click[0] = 16000;
    constexpr size_t kFrames = 4800;
    // The loudest sample of the mix after the clicks are over, and the sum of the whole mix.
    auto play = [&](std::initializer_list<bool> bypasses) {
        std::vector<AudioSource*> sources;
        for (bool bypass : bypasses)
        {
            AudioSource& source = MakeSource(Vector3f::zero, bypass ? "Bypassing" : "Sent");
            source.SetClip(&MakeClip(click, false));
            source.SetBypassReverbZones(bypass);
            source.Play();
            sources.push_back(&source);
        }
        manager->Update();
        const std::vector<float> mix = Pull(kFrames);
        for (AudioSource* source : sources)
            source->Stop(true);
        // Long enough for the room's tail to die away before the next case.
        Pull(48000);
        float tail = 0.0f;
        for (size_t frame = 960; frame < kFrames; ++frame)
            tail = std::max(tail, std::fabs(mix[frame * 2]));
        double sum = 0.0;
        for (float sample : mix)
            sum += sample;
        return std::pair{tail, sum};
    };
    // The bypassing click first, while the zone's reverb has heard nothing yet.
    const auto [bypassingTail, bypassingSum] = play({true});
    const auto [sentTail, sentSum] = play({false});
    const auto [bothTail, bothSum] = play({false, true});
    EXPECT_GT(sentTail, 1e-4f);
    EXPECT_EQ(bypassingTail, 0.0f);
    // Together: the sent click's mix and tail, and the bypassing click once, dry.
    EXPECT_NEAR(bothTail, sentTail, 1e-6f);
    EXPECT_NEAR(bothSum, sentSum + bypassingSum, 1e-4);
    EXPECT_GT(bypassingSum, 0.1);
}

} // namespace AudioFilterTests
