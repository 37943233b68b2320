#include "Kits/AudioKit/EffectUnit.h"
#include "Tests/AudioKit/KitTestSupport.h"
#include "Tests/AudioKit/PlainEffects.h"
#include "Tests/AudioKit/SoundFixtures.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace
{
using namespace AudioKit;

float Parameter(DSP* unit, int index)
{
    float value = -12345.0f;
    EXPECT_EQ(unit->getParameter(index, &value), kOK);
    return value;
}

// Runs an effect over a mono-in-stereo signal, block by block, with the parameters changed.
std::vector<float> RunEffect(EffectType type, const std::vector<std::pair<int, float>>& changes, const std::vector<float>& signal)
{
    std::unique_ptr<EffectUnit> unit = CreateEffectUnit(type, 48000, 2);
    const EffectParameterTable table = GetEffectParameters(type);
    std::vector<float> parameters;
    for (int i = 0; i < table.count; ++i)
        parameters.push_back(table.parameters[i].initial);
    for (const auto& [index, value] : changes)
        parameters[index] = value;
    std::vector<float> stereo;
    for (float sample : signal)
        stereo.insert(stereo.end(), {sample, sample});
    std::vector<float> out(stereo.size());
    constexpr size_t kBlock = 256;
    for (size_t frame = 0; frame < signal.size(); frame += kBlock)
    {
        const unsigned frames = static_cast<unsigned>(std::min(kBlock, signal.size() - frame));
        unit->Process(stereo.data() + frame * 2, out.data() + frame * 2, frames, 2, parameters.data());
    }
    std::vector<float> left;
    for (size_t frame = 0; frame < signal.size(); ++frame)
        left.push_back(out[frame * 2]);
    return left;
}

std::vector<float> Impulse(size_t frames)
{
    std::vector<float> signal(frames, 0.0f);
    signal[0] = 1.0f;
    return signal;
}
} // namespace

TEST_F(KitSystemTest, UnitsByTypeStartAtTheirDefaultsAndKeepParametersInRange)
{
    struct Case
    {
        int type;
        int count;
        int index;
        float initial;
        float tooHigh;
        float kept;
    };
    const Case cases[] = {
        {kDSPTypeLowPass, 2, 0, 5000.0f, 30000.0f, 22000.0f}, {kDSPTypeHighPass, 2, 1, 1.0f, 20.0f, 10.0f},
        {kDSPTypeEcho, 5, 0, 500.0f, 9000.0f, 5000.0f},       {kDSPTypeDistortion, 1, 0, 0.5f, 2.0f, 1.0f},
        {kDSPTypeChorus, 7, 5, 0.8f, 25.0f, 20.0f},           {kDSPTypeSFXReverb, 14, 3, 1.0f, 30.0f, 20.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        DSP* unit = nullptr;
        ASSERT_EQ(m_System->createDSPByType(c.type, &unit), kOK);
        EXPECT_FLOAT_EQ(Parameter(unit, c.index), c.initial);
        EXPECT_EQ(unit->setParameter(c.index, c.tooHigh), kOK);
        EXPECT_FLOAT_EQ(Parameter(unit, c.index), c.kept);
        EXPECT_EQ(unit->setParameter(c.count, 0.0f), kErrInvalidParam);
        EXPECT_EQ(unit->setParameter(c.index, std::nanf("")), kErrInvalidParam);
        EXPECT_FLOAT_EQ(Parameter(unit, c.index), c.kept);
        unit->release();
    }
    DSP* unit = nullptr;
    EXPECT_EQ(m_System->createDSPByType(4, &unit), kErrUnsupported);
    EXPECT_EQ(unit, nullptr);
}

TEST(AudioKitEffects, EachEffectShapesItsSignal)
{
    const std::vector<float> impulse = Impulse(48000);
    const std::vector<float> constant(4800, 0.5f);
    struct Case
    {
        const char* what;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"distortion at level 0 passes exactly",
         [&] { EXPECT_EQ(RunEffect(kEffectDistortion, {{0, 0.0f}}, constant), constant); }},
        {"distortion lifts quiet samples toward full scale",
         [&] { EXPECT_GT(RunEffect(kEffectDistortion, {{0, 0.9f}}, constant)[0], 0.9f); }},
        {"low-pass keeps a constant", [&] { EXPECT_NEAR(RunEffect(kEffectLowPass, {{0, 500.0f}}, constant).back(), 0.5f, 1e-3f); }},
        {"high-pass removes a constant", [&] { EXPECT_NEAR(RunEffect(kEffectHighPass, {{0, 500.0f}}, constant).back(), 0.0f, 1e-3f); }},
        {"echo repeats after its delay, decayed",
         [&] {
             const std::vector<float> out = RunEffect(kEffectEcho, {{0, 10.0f}, {1, 0.5f}, {3, 1.0f}, {4, 0.5f}}, impulse);
             EXPECT_FLOAT_EQ(out[0], 1.0f);
             EXPECT_FLOAT_EQ(out[479], 0.0f);
             EXPECT_FLOAT_EQ(out[480], 0.5f);
             EXPECT_FLOAT_EQ(out[960], 0.25f);
         }},
        {"chorus without wet taps passes the dry part",
         [&] {
             const std::vector<float> out = RunEffect(kEffectChorus, {{0, 1.0f}, {1, 0.0f}, {2, 0.0f}, {3, 0.0f}}, constant);
             EXPECT_EQ(out, constant);
         }},
        {"chorus taps sound about its delay",
         [&] {
             const std::vector<float> out = RunEffect(kEffectChorus, {{0, 0.0f}, {4, 10.0f}, {6, 0.0f}}, impulse);
             EXPECT_NEAR(out[480], 1.5f, 1e-4f);
             EXPECT_FLOAT_EQ(out[0], 0.0f);
         }},
        {"reverb with a silent room passes the dry signal",
         [&] { EXPECT_EQ(RunEffect(kEffectReverb, {{1, -10000.0f}}, constant), constant); }},
        {"reverb rings on after an impulse",
         [&] {
             const std::vector<float> out = RunEffect(kEffectReverb, {{1, 0.0f}, {5, -10000.0f}, {7, 0.0f}, {3, 2.0f}}, impulse);
             float tail = 0.0f;
             for (size_t i = 4800; i < 9600; ++i)
                 tail = std::max(tail, std::fabs(out[i]));
             EXPECT_GT(tail, 1e-3f);
             EXPECT_LT(tail, 1.0f);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.check();
    }
}

TEST_F(KitSystemTest, TheZoneAroundTheListenerReverberatesTheMix)
{
    for (const auto& [distance, weight] : {std::pair{0.0f, 1.0f}, std::pair{10.0f, 1.0f}, std::pair{12.5f, 0.5f},
                                          std::pair{15.0f, 0.0f}, std::pair{40.0f, 0.0f}})
        EXPECT_FLOAT_EQ(ReverbZoneWeight(distance, 10.0f, 15.0f), weight) << distance;

    std::vector<int16_t> click(48000, 0);
    click[0] = 16384;
    Sound* sound = MakeSound(SoundFixtures::Wav16(click, kRate, 1));
    Reverb* zone = nullptr;
    ASSERT_EQ(m_System->createReverb(&zone), kOK);
    ReverbProperties hall;
    hall.room = 0;
    hall.reverb = 0;
    hall.decayTime = 2.0f;
    ASSERT_EQ(zone->setProperties(&hall), kOK);
    auto tailAfterClick = [&](float zoneX) {
        const Vector place{zoneX, 0.0f, 0.0f};
        zone->set3DAttributes(&place, 10.0f, 15.0f);
        Channel* channel = nullptr;
        EXPECT_EQ(m_System->playSound(kChannelFree, sound, false, &channel), kOK);
        const std::vector<float> mix = Pull(9600);
        channel->stop();
        float tail = 0.0f;
        for (size_t frame = 4800; frame < 9600; ++frame)
            tail = std::max(tail, std::fabs(mix[frame * 2]));
        return tail;
    };
    EXPECT_FLOAT_EQ(tailAfterClick(100.0f), 0.0f);
    EXPECT_GT(tailAfterClick(0.0f), 1e-4f);
    zone->setActive(false);
    Pull(48000);
    EXPECT_FLOAT_EQ(tailAfterClick(0.0f), 0.0f);
}

// The kit's block forms against the plain per-sample ones, over noise in uneven blocks (in place
// and not), with every parameter set changed halfway, for one to three channels.
TEST(AudioKitEffects, EachEffectMatchesItsPlainFormBlockByBlock)
{
    struct Case
    {
        EffectType type;
        std::vector<std::pair<int, float>> first;
        std::vector<std::pair<int, float>> second;
        float tolerance;
    };
    const Case cases[] = {
        // A low, sharp section rounds more in the plain form itself (its poles nearly meet).
        {kEffectLowPass, {}, {{0, 500.0f}, {1, 4.0f}}, 3e-5f},
        {kEffectLowPass, {{0, 40.0f}, {1, 10.0f}}, {{0, 21000.0f}}, 5e-4f},
        {kEffectHighPass, {}, {{0, 120.0f}, {1, 2.0f}}, 3e-5f},
        {kEffectHighPass, {{0, 10.0f}}, {{0, 15000.0f}, {1, 10.0f}}, 5e-4f},
        {kEffectEcho, {{0, 10.0f}}, {{0, 23.0f}, {1, 0.9f}, {3, 0.3f}}, 0.0f},
        {kEffectEcho, {{0, 1.0f}}, {{0, 5000.0f}}, 0.0f},
        {kEffectDistortion, {}, {{0, 1.0f}}, 0.0f},
        {kEffectChorus, {}, {{4, 0.1f}, {5, 20.0f}, {6, 1.0f}, {1, 0.2f}}, 1e-4f},
        {kEffectChorus, {{4, 100.0f}, {6, 1.0f}, {5, 3.0f}}, {{4, 2.0f}, {6, 0.7f}}, 1e-4f},
        {kEffectReverb, {{1, 0.0f}, {5, 0.0f}, {6, 0.0f}, {8, 0.0f}}, {{1, -300.0f}, {10, 0.0f}, {9, 30.0f}, {3, 7.0f}}, 1e-4f},
        {kEffectReverb, {{1, -1000.0f}, {2, -500.0f}, {12, -2000.0f}}, {{1, -10000.0f}, {6, 0.3f}, {8, 0.1f}, {10, 55.0f}}, 1e-4f},
    };
    constexpr unsigned kBlocks[] = {1024, 37, 256, 1, 3, 700, 2048, 5, 95};
    uint32_t seed = 12345;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int>(seed >> 8) - (1 << 23)) / static_cast<float>(1 << 23);
    };
    for (const Case& c : cases)
        for (int channels = 1; channels <= 3; ++channels)
        {
            SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << channels << " channels");
            std::unique_ptr<EffectUnit> unit = CreateEffectUnit(c.type, 48000, channels);
            std::unique_ptr<PlainEffects::Effect> plain = PlainEffects::Create(c.type, 48000, channels);
            const EffectParameterTable table = GetEffectParameters(c.type);
            std::vector<float> parameters;
            for (int i = 0; i < table.count; ++i)
                parameters.push_back(table.parameters[i].initial);
            for (const auto& [index, value] : c.first)
                parameters[index] = value;
            float worst = 0.0f;
            float peak = 0.0f;
            for (size_t block = 0; block < std::size(kBlocks); ++block)
            {
                if (block == std::size(kBlocks) / 2)
                    for (const auto& [index, value] : c.second)
                        parameters[index] = value;
                const size_t samples = static_cast<size_t>(kBlocks[block]) * channels;
                std::vector<float> in(samples);
                for (float& sample : in)
                    sample = noise();
                std::vector<float> expected(samples);
                plain->Process(in.data(), expected.data(), kBlocks[block], channels, parameters.data());
                std::vector<float> got = in;
                if (block % 2 == 0)
                    unit->Process(got.data(), got.data(), kBlocks[block], channels, parameters.data());
                else
                    unit->Process(in.data(), got.data(), kBlocks[block], channels, parameters.data());
                for (size_t i = 0; i < samples; ++i)
                {
                    worst = std::max(worst, std::fabs(got[i] - expected[i]));
                    peak = std::max(peak, std::fabs(expected[i]));
                }
            }
            // Relative to the loudest sample: a resonant filter's output is many times its input.
            EXPECT_LE(worst, c.tolerance * std::max(peak, 1.0f)) << "loudest " << peak;
        }
}
