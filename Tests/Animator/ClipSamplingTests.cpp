#include "Modules/Animator/Kinetra/ClipSampling.h"
#include "Tests/Animator/ClipFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace clipsamplingtests
{
using namespace kinetra;
using clipfixtures::KeysOf;
using clipfixtures::PlayedClip;

float Wave(float t)
{
    return std::sin(3.0f * t) + 0.5f * t;
}
float Ramp(float t)
{
    return 2.0f * t - 1.0f;
}

// Two streamed curves keyed at different times, three dense curves of four frames (frame f of
// dense curve k holds 10k + f), one constant.
builder::ClipDescription MixedClip()
{
    builder::ClipDescription description;
    description.streamedCurves = {KeysOf(Wave, 0.0f, 2.0f, 0.1f), KeysOf(Ramp, 0.0f, 2.0f, 0.25f)};
    for (int k = 0; k < 3; ++k)
        description.denseCurves.push_back({10.0f * k, 10.0f * k + 1.0f, 10.0f * k + 2.0f, 10.0f * k + 3.0f});
    description.denseBeginTime = 0.5f;
    description.denseSampleRate = 10.0f;
    description.constantCurves = {7.5f};
    return description;
}

TEST(ClipSampling, StreamedCurvesFollowTheirKeysAndTheStreamOnlyRestartsForAnEarlierTime)
{
    PlayedClip played(MixedClip());
    for (float t = 0.0f; t <= 2.0f; t += 0.037f)
    {
        const float* values = played.Sample(t);
        ASSERT_NEAR(values[0], Wave(t), 1e-4f) << t;
        ASSERT_NEAR(values[1], Ramp(t), 1e-5f) << t;
    }

    played.Sample(1.3f);
    const int32_t position = played.memory->m_StreamPosition;
    EXPECT_GT(position, 0);
    played.Sample(1.3f);
    EXPECT_EQ(played.memory->m_StreamPosition, position);
    EXPECT_EQ(played.memory->m_CachedTime, 1.3f);

    // Back in time: the same values and stream position as a memory that never moved.
    const float* restarted = played.Sample(0.42f);
    PlayedClip fresh(MixedClip());
    const float* first = fresh.Sample(0.42f);
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(restarted[i], first[i]) << i;
    EXPECT_EQ(played.memory->m_StreamPosition, fresh.memory->m_StreamPosition);
    EXPECT_LT(played.memory->m_StreamPosition, position);
}

TEST(ClipSampling, DenseCurvesInterpolateFramesAndHoldTheEndFrames)
{
    PlayedClip played(MixedClip());
    struct Case
    {
        float time;
        float firstDense;
    };
    // Frames at 0.5, 0.6, 0.7 and 0.8 s.
    const Case cases[] = {{-3.0f, 0.0f}, {0.45f, 0.0f}, {0.5f, 0.0f}, {0.55f, 0.5f},
                          {0.75f, 2.5f}, {0.8f, 3.0f},  {0.85f, 3.0f}, {40.0f, 3.0f}};
    for (const Case& c : cases)
    {
        const float* values = played.Sample(c.time);
        EXPECT_NEAR(values[2], c.firstDense, 1e-5f) << c.time;
        EXPECT_NEAR(values[4], 20.0f + c.firstDense, 1e-5f) << c.time;
        EXPECT_NEAR(played.Sample(c.time)[4], EvaluateClipCurve(played.clip(), *played.memory, 4, c.time), 1e-6f);
    }
}

TEST(ClipSampling, CurvesAreNumberedStreamedThenDenseThenConstant)
{
    builder::ClipDescription description;
    description.streamedCurves = {KeysOf(Ramp, 0.0f, 1.0f, 0.5f)};
    description.denseCurves = {{4.0f, 4.0f}, {6.0f, 6.0f}};
    description.constantCurves = {-1.5f, 2.5f};
    PlayedClip played(description);
    EXPECT_EQ(GetClipMuscleCurveCount(*played.constant), 5u);
    EXPECT_EQ(EvaluateClipCurve(played.clip(), *played.memory, 3, 0.5f), -1.5f);
    EXPECT_EQ(EvaluateClipCurve(played.clip(), *played.memory, 1, 0.5f), 4.0f);
    EXPECT_EQ(EvaluateClipCurve(played.clip(), *played.memory, 4, 0.5f), 2.5f);
    EXPECT_EQ(EvaluateClipCurve(played.clip(), *played.memory, 9, 0.5f), 0.0f);
    const float* values = played.Sample(0.5f);
    const float expected[] = {0.0f, 4.0f, 6.0f, -1.5f, 2.5f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(values[i], expected[i], 1e-6f) << i;

    // Only constants: they alone are written.
    builder::ClipDescription constants;
    constants.constantCurves = {3.0f, 4.0f};
    PlayedClip still(constants);
    const float* held = still.Sample(12.0f);
    EXPECT_EQ(held[0], 3.0f);
    EXPECT_EQ(held[1], 4.0f);
}

// Damage done to a built clip's data, and what sampling it must give.
struct Damage
{
    const char* name;
    void (*apply)(Clip& clip);
    float curve0;
    float curve1;
};

uint32_t* StreamWords(Clip& clip)
{
    return clip.m_StreamedClip.data.Get();
}
// Word offset of the second group (0.5 s) of the two-curve stream below.
constexpr uint32_t kSecondGroup = 2 + 2 * 5;

TEST(ClipSampling, DamagedDataIsReadNoFurtherThanItReaches)
{
    // Curve 0 rises smoothly from 0 to 1 by 0.5 s and stays; curve 1 is its negative. The first
    // segment carried on to 0.75 s gives 0, the second gives the held 1.
    auto build = [] {
        builder::ClipDescription description;
        const std::vector<builder::HermiteKey> rise = {{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
        const std::vector<builder::HermiteKey> fall = {{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, -1.0f, 0.0f, 0.0f}, {1.0f, -1.0f, 0.0f, 0.0f}};
        description.streamedCurves = {rise, fall};
        description.denseCurves = {{1.0f, 2.0f, 3.0f}};
        description.denseSampleRate = 1.0f;
        return description;
    };
    const Damage damages[] = {
        {"undamaged", [](Clip&) {}, 1.0f, -1.0f},
        {"a key of a curve past the streamed curves is skipped",
         [](Clip& clip) { StreamWords(clip)[kSecondGroup + 2] = 7; }, 0.0f, -1.0f},
        {"a negative curve index is skipped",
         [](Clip& clip) { StreamWords(clip)[kSecondGroup + 2] = static_cast<uint32_t>(-1); }, 0.0f, -1.0f},
        {"a group whose keys run past the data ends the stream",
         [](Clip& clip) { StreamWords(clip)[kSecondGroup + 1] = 1000; }, 0.0f, 0.0f},
        {"a negative key count ends the stream",
         [](Clip& clip) { StreamWords(clip)[kSecondGroup + 1] = static_cast<uint32_t>(-2); }, 0.0f, 0.0f},
        {"a stream cut inside a group ends there",
         [](Clip& clip) { clip.m_StreamedClip.dataSize = kSecondGroup + 3; }, 0.0f, 0.0f},
        {"a stream without its last group is read to its end",
         [](Clip& clip) { clip.m_StreamedClip.dataSize -= 2; }, 1.0f, -1.0f},
    };
    for (const Damage& damage : damages)
    {
        PlayedClip played(build());
        Clip& clip = *played.constant->m_Clip.Get();
        damage.apply(clip);
        const float* values = played.Sample(0.75f);
        EXPECT_NEAR(values[0], damage.curve0, 1e-5f) << damage.name;
        EXPECT_NEAR(values[1], damage.curve1, 1e-5f) << damage.name;
        EXPECT_NEAR(values[2], 1.75f, 1e-5f) << damage.name;
        // Past every group: the reader stops at the data's end at the latest.
        played.Sample(50.0f);
        EXPECT_GE(played.memory->m_StreamPosition, 0) << damage.name;
        EXPECT_LE(static_cast<uint32_t>(played.memory->m_StreamPosition), clip.m_StreamedClip.dataSize * 4u)
            << damage.name;
    }
}

TEST(ClipSampling, DenseDataWithoutFramesGivesZeroAndAShortSampleArrayIsNotOverrun)
{
    for (int32_t frames : {0, -3})
    {
        builder::ClipDescription description;
        description.denseCurves = {{5.0f, 6.0f}, {7.0f, 8.0f}};
        PlayedClip played(description);
        played.constant->m_Clip->m_DenseClip.m_FrameCount = frames;
        const float* values = played.Sample(0.02f);
        EXPECT_EQ(values[0], 0.0f);
        EXPECT_EQ(values[1], 0.0f);
        EXPECT_EQ(EvaluateClipCurve(played.clip(), *played.memory, 1, 0.02f), 0.0f);
    }
    builder::ClipDescription description;
    description.denseCurves = {{5.0f, 6.0f}, {7.0f, 8.0f}};
    PlayedClip played(description);
    // Claims 50 frames over an array of 2: the frames the array holds are the last ones.
    played.constant->m_Clip->m_DenseClip.m_FrameCount = 50;
    EXPECT_EQ(played.Sample(10.0f)[1], 8.0f);

    // An output smaller than the clip is written only as far as it reaches.
    memory::ChainedAllocator allocator;
    ClipOutput* small = CreateClipOutput(1, allocator);
    EvaluateClip(played.clip(), 0.0f, *played.memory, *small);
    EXPECT_EQ(small->m_Values[0], 5.0f);
}
} // namespace clipsamplingtests
