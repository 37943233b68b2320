#include "Modules/Animator/Kinetra/ClipMuscle.h"
#include "Modules/Animator/Kinetra/PoseMath.h"
#include "Tests/Animator/ClipFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace clipmuscletests
{
using namespace kinetra;
using clipfixtures::PlayedClip;

TEST(ClipMuscle, NormalisedTimeMapsToClipTime)
{
    struct Case
    {
        const char* name;
        bool loop;
        bool reverse;
        float time;
        float cycleOffset;
        float mapped;
    };
    const Case cases[] = {
        {"a looping clip takes the fraction after the cycle offset", true, false, 0.7f, 0.5f, 0.2f},
        {"a clip that does not loop stops at its end", false, false, 1.2f, 0.5f, 1.0f},
        {"and waits at its start", false, false, -0.2f, 0.0f, 0.0f},
        {"the cycle offset acts only on looping clips", false, false, 0.9f, 0.25f, 0.9f},
        {"reverse plays from the end", false, true, 0.1f, 0.0f, 0.9f},
        {"a looping clip keeps the fraction's sign", true, false, -0.4f, 0.0f, -0.4f},
    };
    for (const Case& c : cases)
    {
        float mapped = 0.0f, integerPart = 0.0f;
        const float time = ComputeClipTime(c.loop, c.reverse, c.time, 2.0f, 4.0f, c.cycleOffset, mapped, integerPart);
        EXPECT_NEAR(mapped, c.mapped, 1e-6f) << c.name;
        EXPECT_NEAR(time, 2.0f + 2.0f * c.mapped, 1e-5f) << c.name;
        EXPECT_EQ(integerPart, std::trunc(c.time + c.cycleOffset)) << c.name;
    }
}

TEST(ClipMuscle, WholeAndFractionSplitAsModfDoesBitForBit)
{
    const float values[] = {0.0f,     -0.0f,     0.5f,       -0.5f,      1.0f,        -1.0f,
                            3.75f,    -2.25f,    1e-30f,     -1e-30f,    8388607.5f,  -8388607.5f,
                            8388608.0f, 1e10f,   -1e10f,     std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    auto bits = [](float f) {
        uint32_t b = 0;
        std::memcpy(&b, &f, sizeof b);
        return b;
    };
    for (float x : values)
    {
        float expectedWhole = 0.0f, whole = 0.0f;
        const float expected = std::modf(x, &expectedWhole);
        const float fraction = SplitWholeAndFraction(x, whole);
        EXPECT_EQ(bits(fraction), bits(expected)) << x;
        EXPECT_EQ(bits(whole), bits(expectedWhole)) << x;
    }
}

TEST(ClipMuscle, SlotNamesAreFilledByTheAnimatorsStartUp)
{
    // The test environment ran the engine's class registration, as the player's start-up does.
    const std::pair<int, const char*> names[] = {
        {0, "MotionT.x"},          {6, "MotionQ.w"},
        {7, "RootT.x"},            {14, "LeftFootT.x"},
        {41, "RightHandQ.w"},      {42, "Spine Front-Back"},
        {93, "Right Hand In-Out"}, {94, "LeftHand.Thumb.1 Stretched"},
        {95, "LeftHand.Thumb.Spread"}, {133, "RightHand.Little.3 Stretched"},
    };
    for (const auto& [slot, name] : names)
        EXPECT_STREQ(GetClipMuscleSlotName(slot), name) << slot;
    EXPECT_STREQ(GetClipMuscleSlotName(134), "");
}

TEST(ClipMuscle, TransformSlotsSampleTheirCurvesAndDefaultTheRest)
{
    builder::ClipDescription description;
    description.constantCurves = {0.5f, 3.0f};
    description.indexArray[kClipRootSlot + 4] = 0; // RootQ.y
    description.indexArray[kClipGoalSlot + 7 + 1] = 1; // RightFootT.y
    PlayedClip played(description);
    const xform root = EvaluateClipRootX(*played.constant, *played.memory, 0.3f);
    const float4 expected = NormalizeQuaternion({0.0f, 0.5f, 0.0f, 1.0f});
    EXPECT_NEAR(root.q.y, expected.y, 1e-6f);
    EXPECT_NEAR(root.q.w, expected.w, 1e-6f);
    EXPECT_EQ(root.q.x, 0.0f);
    EXPECT_EQ(root.t.x, 0.0f);
    EXPECT_EQ(root.s.x, 1.0f);
    EXPECT_EQ(EvaluateClipGoalX(*played.constant, *played.memory, 1, 0.3f).t.y, 3.0f);
    EXPECT_EQ(EvaluateClipGoalX(*played.constant, *played.memory, 0, 0.3f).t.y, 0.0f);
    EXPECT_FALSE(ClipHasMotionCurves(*played.constant));
    const xform motion = EvaluateClipMotionX(*played.constant, *played.memory, 0.3f);
    EXPECT_EQ(motion.t.x, 0.0f);
    EXPECT_EQ(motion.q.w, 1.0f);
}

TEST(ClipMuscle, AnIndexPastTheClipsCurvesCountsAsNoCurve)
{
    builder::ClipDescription description;
    description.constantCurves = {4.0f};
    description.indexArray[kClipMotionSlot] = 1;       // one past the only curve
    description.indexArray[kClipRootSlot + 1] = 100000; // far past
    description.indexArray[kClipBodyMuscleSlot] = 0;
    PlayedClip played(description);
    EXPECT_EQ(GetClipSlotCurve(*played.constant, kClipMotionSlot), -1);
    EXPECT_FALSE(ClipHasMotionCurves(*played.constant));
    EXPECT_EQ(EvaluateClipMotionX(*played.constant, *played.memory, 0.0f).t.x, 0.0f);
    EXPECT_EQ(EvaluateClipRootX(*played.constant, *played.memory, 0.0f).t.y, 0.0f);
    HumanPose pose;
    HumanPoseFromClipValues(*played.constant, played.Sample(0.0f), pose);
    EXPECT_EQ(pose.m_RootX.t.y, 0.0f);
    EXPECT_EQ(pose.m_DoFArray[0], 4.0f);
}

TEST(ClipMuscle, APoseIsFilledFromValuesOrFromTheClipsStart)
{
    builder::ClipDescription description;
    // Curve 0 rises with time; the slots it feeds read 0 at the start and 2 at 1 s.
    description.streamedCurves = {{{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 2.0f, 2.0f, 2.0f}}};
    description.indexArray[kClipRootSlot + 1] = 0;             // RootT.y
    description.indexArray[kClipGoalSlot + 7 * 3 + 2] = 0;     // RightHandT.z
    description.indexArray[kClipBodyMuscleSlot + 51] = 0;      // last body muscle
    description.indexArray[kClipLeftHandSlot + 3] = 0;         // LeftHand.Thumb.3 Stretched
    description.indexArray[kClipRightHandSlot + 19] = 0;       // RightHand.Little.3 Stretched
    PlayedClip played(description);

    HumanPose pose;
    pose.m_LookAtPosition = {1.0f, 2.0f, 3.0f, 4.0f};
    pose.m_GoalArray[3].m_WeightT = 0.75f;
    pose.m_DoFArray[0] = 9.0f;
    HumanPoseFromClipValues(*played.constant, played.Sample(1.0f), pose);
    EXPECT_NEAR(pose.m_RootX.t.y, 2.0f, 1e-6f);
    EXPECT_NEAR(pose.m_GoalArray[3].m_X.t.z, 2.0f, 1e-6f);
    EXPECT_NEAR(pose.m_DoFArray[51], 2.0f, 1e-6f);
    EXPECT_NEAR(pose.m_LeftHandPose.m_DoFArray[3], 2.0f, 1e-6f);
    EXPECT_NEAR(pose.m_RightHandPose.m_DoFArray[19], 2.0f, 1e-6f);
    EXPECT_EQ(pose.m_DoFArray[0], 0.0f);
    EXPECT_EQ(pose.m_LookAtPosition.z, 3.0f);
    EXPECT_EQ(pose.m_GoalArray[3].m_WeightT, 0.75f);

    HumanPose start;
    HumanPoseFromClipStart(*played.constant, start);
    EXPECT_EQ(start.m_RootX.t.y, 0.0f);
    EXPECT_EQ(played.constant->m_ValueArrayDelta[0].m_Stop, 2.0f);
}
} // namespace clipmuscletests
