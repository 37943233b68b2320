#include "Modules/Animator/Kinetra/Hand.h"
#include "Modules/Animator/Kinetra/HumanModel.h"
#include "Modules/Animator/Kinetra/HumanPoseOps.h"
#include "Modules/Animator/Kinetra/PoseMath.h"
#include "Modules/Animator/Kinetra/SkeletonAxes.h"
#include "Tests/Animator/HumanFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace humanposetests
{
using namespace kinetra;
using namespace humanfixture;

TEST(HumanModel, NamesComeFromTheSharedTable)
{
    struct Case
    {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {HumanBoneName(0), "Hips"},
        {HumanBoneName(23), "Jaw"},
        {HumanMuscleName(0), "Spine Front-Back"},
        {HumanMuscleName(25), "Left Toes Up-Down"},
        {HumanMuscleName(51), "Right Hand In-Out"},
        {HandFingerName(0), "Thumb"},
        {HandFingerName(4), "Little"},
        {HandPhalanxName(2), "Distal"},
        {HandFingerMuscleName(1), "Spread"},
        {HandFingerMuscleName(3), "3 Stretched"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, c.expected);
}

TEST(HumanModel, MusclesDriveTheAxesOfTheirBones)
{
    // Which bones have a muscle on each axis.
    const std::set<int32_t> expected[3] = {
        {1, 2, 3, 4, 7, 8, 9, 10, 13, 14, 15, 16},
        {1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18, 21, 22, 23},
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23},
    };
    for (int axis = 0; axis < 3; ++axis)
    {
        std::set<int32_t> bones;
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
        {
            const int32_t muscle = HumanBoneMuscle(bone, axis);
            if (muscle < 0)
                continue;
            bones.insert(bone);
            EXPECT_EQ(kHumanMuscleAxis[muscle].bone, bone);
            EXPECT_EQ(kHumanMuscleAxis[muscle].axis, axis);
        }
        EXPECT_EQ(bones, expected[axis]) << "axis " << axis;
    }
    // A few by name: the twist of the left arm, the nod of the head.
    EXPECT_EQ(HumanBoneMuscle(kLeftUpperArm, 0), 38);
    EXPECT_EQ(std::string(HumanMuscleName(38)), "Left Arm Twist In-Out");
    EXPECT_EQ(HumanBoneMuscle(kHead, 2), 9);
}

TEST(HumanModel, MaskBitsSelectPartsAndBothLegsNeedEveryLegMuscle)
{
    const HumanPoseMask full = HumanPoseMaskFull();
    EXPECT_EQ(full.word0, 0xFFFFFFFFu);
    EXPECT_EQ(full.word1, 0x07FFFFFFu);
    EXPECT_TRUE(HumanPoseMaskHasBothLegs(full));
    for (int muscle : {18, 25, 26, 33})
    {
        HumanPoseMask mask = full;
        HumanPoseMaskSetBit(mask, kHumanPoseMaskFirstMuscleBit + muscle, false);
        EXPECT_FALSE(HumanPoseMaskHasBothLegs(mask)) << "without muscle " << muscle;
        EXPECT_FALSE(HumanPoseMaskIsFull(mask));
    }
    HumanPoseMask arms = full;
    HumanPoseMaskSetBit(arms, kHumanPoseMaskFirstMuscleBit + 40, false);
    EXPECT_TRUE(HumanPoseMaskHasBothLegs(arms));
}

TEST(HumanModel, ANewPoseHasIdentityTransformsAndZeroValues)
{
    HumanPose pose;
    pose.m_DoFArray[3] = 1.0f;
    pose.m_GoalArray[2].m_X.t.x = 4.0f;
    pose.m_LeftHandPose.m_Grab = 1.0f;
    pose.m_LookAtWeight.x = 1.0f;
    HumanPoseInit(pose);
    EXPECT_EQ(pose.m_DoFArray[3], 0.0f);
    EXPECT_EQ(pose.m_GoalArray[2].m_X.t.x, 0.0f);
    EXPECT_EQ(pose.m_GoalArray[2].m_X.q.w, 1.0f);
    EXPECT_EQ(pose.m_LeftHandPose.m_Grab, 0.0f);
    EXPECT_EQ(pose.m_LookAtWeight.x, 0.0f);
    EXPECT_EQ(pose.m_RootX.s.y, 1.0f);
    EXPECT_EQ(HumanGoalAxis(2).x, 0.7071068f);
    EXPECT_EQ(HumanGoalAxis(5).w, -1.0f);
}

TEST(HandModel, EachFingerMuscleTurnsOnlyItsPhalanx)
{
    struct Case
    {
        int muscle;
        int movedPhalanx;
        int axis;
    };
    // Thumb muscles: 1 Stretched, Spread, 2 Stretched, 3 Stretched.
    const Case cases[] = {{0, 0, 2}, {1, 0, 1}, {2, 1, 2}, {3, 2, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "muscle " << c.muscle);
        HumanFixture fixture;
        const Hand& hand = *fixture.human->m_LeftHand;
        float muscles[kHandDoFCount] = {};
        muscles[c.muscle] = 0.5f;
        // Another finger's muscles touch nothing: only the thumb is mapped.
        muscles[kHandFingerMuscleCount + 1] = 0.9f;
        const float4 positionBefore = fixture.Local(hand.m_HandBoneIndex[c.movedPhalanx]).t;
        HandPoseToSkeleton(hand, *fixture.skeleton, muscles, *fixture.local);
        for (uint32_t node = 0; node < fixture.skeleton->m_Count; ++node)
        {
            const bool moved = static_cast<int32_t>(node) == hand.m_HandBoneIndex[c.movedPhalanx];
            const float4 values = SkeletonGetDoF(*fixture.skeleton, *fixture.local, static_cast<int32_t>(node));
            const float* components = &values.x;
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(components[axis], moved && axis == c.axis ? 0.5f : 0.0f, 1e-5f) << "node " << node;
        }
        EXPECT_EQ(Distance(fixture.Local(hand.m_HandBoneIndex[c.movedPhalanx]).t, positionBefore), 0.0f);
    }
}

// A pose with every part the algebra touches set to something of its own.
HumanPose VariedPose(float seed)
{
    HumanPose pose;
    HumanPoseInit(pose);
    auto vary = [&](xform& x, float f) {
        x.t = {0.1f * f + seed, -0.3f * f, 0.2f + seed, 0.0f};
        x.q = NormalizeQuaternion({0.1f * f, 0.2f - seed, 0.05f * f, 1.0f});
    };
    vary(pose.m_RootX, 1.0f);
    for (int i = 0; i < kHumanGoalCount; ++i)
        vary(pose.m_GoalArray[i].m_X, 2.0f + static_cast<float>(i));
    for (int k = 0; k < kHumanDoFCount; ++k)
        pose.m_DoFArray[k] = std::sin(static_cast<float>(k) + seed);
    for (int k = 0; k < kHandDoFCount; ++k)
    {
        pose.m_LeftHandPose.m_DoFArray[k] = std::cos(static_cast<float>(k) + seed);
        pose.m_RightHandPose.m_DoFArray[k] = std::sin(2.0f * static_cast<float>(k) - seed);
    }
    pose.m_LookAtWeight = {0.5f, 0.5f, 0.5f, 0.5f};
    pose.m_GoalArray[1].m_WeightT = 0.7f;
    return pose;
}

void ExpectPosesNear(const HumanPose& a, const HumanPose& b, float tolerance)
{
    auto transforms = [&](const xform& x, const xform& y) {
        EXPECT_LE(Distance(x.t, y.t), tolerance);
        // Zero tolerance asks for the very same rotation, not merely an equal one.
        if (tolerance == 0.0f)
            EXPECT_TRUE(x.q.x == y.q.x && x.q.y == y.q.y && x.q.z == y.q.z && x.q.w == y.q.w);
        else
            EXPECT_LE(RotationDistance(x.q, y.q), tolerance);
        EXPECT_LE(Distance(x.s, y.s), tolerance);
    };
    transforms(a.m_RootX, b.m_RootX);
    for (int i = 0; i < kHumanGoalCount; ++i)
        transforms(a.m_GoalArray[i].m_X, b.m_GoalArray[i].m_X);
    for (int k = 0; k < kHumanDoFCount; ++k)
        EXPECT_NEAR(a.m_DoFArray[k], b.m_DoFArray[k], tolerance) << "muscle " << k;
    for (int k = 0; k < kHandDoFCount; ++k)
    {
        EXPECT_NEAR(a.m_LeftHandPose.m_DoFArray[k], b.m_LeftHandPose.m_DoFArray[k], tolerance);
        EXPECT_NEAR(a.m_RightHandPose.m_DoFArray[k], b.m_RightHandPose.m_DoFArray[k], tolerance);
    }
}

TEST(HumanPoseOps, BlendingOnePoseAtHalfWeightHalvesItAndPullsRotationsTowardIdentity)
{
    const HumanPose source = VariedPose(0.3f);
    const HumanPose* poses[] = {&source};
    const float weights[] = {0.5f};
    HumanPose blended = VariedPose(0.9f);
    HumanPoseBlend(blended, poses, weights, 1);
    EXPECT_NEAR(blended.m_DoFArray[7], 0.5f * source.m_DoFArray[7], 1e-6f);
    EXPECT_NEAR(blended.m_RightHandPose.m_DoFArray[3], 0.5f * source.m_RightHandPose.m_DoFArray[3], 1e-6f);
    EXPECT_LT(Distance(blended.m_GoalArray[2].m_X.t, source.m_GoalArray[2].m_X.t * 0.5f), 1e-6f);
    EXPECT_LT(Distance(blended.m_RootX.t, source.m_RootX.t * 0.5f), 1e-6f);
    const float4 expected = NormalizeQuaternion(source.m_RootX.q * 0.5f + float4{0.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_LT(RotationDistance(blended.m_RootX.q, expected), 1e-6f);
    // Untouched by the algebra.
    EXPECT_EQ(blended.m_LookAtWeight.x, 0.5f);

    // Two halves fill the sum: no pull toward identity, opposite signs of one rotation agree.
    HumanPose negated = source;
    negated.m_RootX.q = -source.m_RootX.q;
    const HumanPose* both[] = {&source, &negated};
    const float halves[] = {0.5f, 0.5f};
    HumanPoseBlend(blended, both, halves, 2);
    EXPECT_LT(RotationDistance(blended.m_RootX.q, source.m_RootX.q), 1e-6f);
    EXPECT_NEAR(blended.m_DoFArray[7], source.m_DoFArray[7], 1e-6f);
}

TEST(HumanPoseOps, OverrideMovesMaskedPartsByWeightOnly)
{
    const HumanPose source = VariedPose(0.3f);
    const HumanPose start = VariedPose(0.8f);
    HumanPoseMask mask{};
    HumanPoseMaskSetBit(mask, kHumanPoseMaskRootBit, true);
    HumanPoseMaskSetBit(mask, kHumanPoseMaskFirstMuscleBit + 10, true);
    HumanPoseMaskSetBit(mask, kHumanPoseMaskLeftHandBit, true);

    HumanPose none = start;
    HumanPoseOverride(none, source, HumanPoseMaskFull(), 0.0f);
    ExpectPosesNear(none, start, 0.0f);

    HumanPose whole = start;
    HumanPoseOverride(whole, source, mask, 1.0f);
    EXPECT_EQ(whole.m_DoFArray[10], source.m_DoFArray[10]);
    EXPECT_EQ(whole.m_DoFArray[11], start.m_DoFArray[11]);
    EXPECT_EQ(whole.m_RootX.t.x, source.m_RootX.t.x);
    EXPECT_EQ(whole.m_LeftHandPose.m_DoFArray[4], source.m_LeftHandPose.m_DoFArray[4]);
    EXPECT_EQ(whole.m_RightHandPose.m_DoFArray[4], start.m_RightHandPose.m_DoFArray[4]);
    EXPECT_EQ(whole.m_GoalArray[0].m_X.t.x, start.m_GoalArray[0].m_X.t.x);

    HumanPose part = start;
    HumanPoseOverride(part, source, mask, 0.25f);
    EXPECT_NEAR(part.m_DoFArray[10], 0.75f * start.m_DoFArray[10] + 0.25f * source.m_DoFArray[10], 1e-6f);
    EXPECT_NEAR(part.m_RootX.t.y, 0.75f * start.m_RootX.t.y + 0.25f * source.m_RootX.t.y, 1e-6f);
}

TEST(HumanPoseOps, MaskedCopyCopiesSelectedPartsAndResetsTheRest)
{
    const HumanPose source = VariedPose(0.3f);
    HumanPose copy = VariedPose(0.6f);
    HumanPoseMask rootOnly{};
    HumanPoseMaskSetBit(rootOnly, kHumanPoseMaskRootBit, true);
    HumanPoseCopyMasked(copy, source, rootOnly);
    HumanPose expected;
    HumanPoseClear(expected);
    expected.m_RootX = source.m_RootX;
    ExpectPosesNear(copy, expected, 0.0f);

    HumanPoseCopyMasked(copy, source, HumanPoseMaskFull());
    ExpectPosesNear(copy, source, 0.0f);

    HumanPose kept = VariedPose(0.6f);
    HumanPoseCopy(kept, source, true);
    EXPECT_EQ(kept.m_RootX.t.x, VariedPose(0.6f).m_RootX.t.x);
    EXPECT_EQ(kept.m_DoFArray[5], source.m_DoFArray[5]);
}

TEST(HumanPoseOps, SubtractionAdditionWeightAndMirrorUndoEachOther)
{
    const HumanPose a = VariedPose(0.3f);
    const HumanPose b = VariedPose(-0.4f);

    HumanPose zero;
    HumanPoseSubtract(zero, a, a);
    HumanPose identity;
    HumanPoseClear(identity);
    ExpectPosesNear(zero, identity, 1e-6f);

    // b composed with a - b is a again (the poses carry unit scale).
    HumanPose difference;
    HumanPoseSubtract(difference, a, b);
    HumanPose sum;
    HumanPoseAdd(sum, b, difference);
    ExpectPosesNear(sum, a, 1e-5f);

    // Adding at weight 1 what weighting at 1 gives is the same as adding the pose itself.
    HumanPose additive = b;
    HumanPoseAdditive(additive, difference, HumanPoseMaskFull(), 1.0f);
    ExpectPosesNear(additive, a, 1e-5f);
    HumanPose unchanged = b;
    HumanPoseAdditive(unchanged, difference, HumanPoseMaskFull(), 0.0f);
    ExpectPosesNear(unchanged, b, 0.0f);

    HumanPose weighted;
    HumanPoseWeight(weighted, a, 0.0f);
    ExpectPosesNear(weighted, identity, 1e-7f);

    HumanPose mirrored = a;
    HumanPoseMirror(mirrored);
    EXPECT_EQ(mirrored.m_DoFArray[18], a.m_DoFArray[26]);
    EXPECT_EQ(mirrored.m_DoFArray[43], a.m_DoFArray[34]);
    EXPECT_EQ(mirrored.m_DoFArray[1], -a.m_DoFArray[1]);
    EXPECT_EQ(mirrored.m_DoFArray[13], -a.m_DoFArray[13]);
    EXPECT_EQ(mirrored.m_DoFArray[12], a.m_DoFArray[12]);
    EXPECT_EQ(mirrored.m_GoalArray[0].m_X.t.x, -a.m_GoalArray[1].m_X.t.x);
    EXPECT_EQ(mirrored.m_LeftHandPose.m_DoFArray[2], a.m_RightHandPose.m_DoFArray[2]);
    HumanPoseMirror(mirrored);
    ExpectPosesNear(mirrored, a, 1e-6f);
}
} // namespace humanposetests
