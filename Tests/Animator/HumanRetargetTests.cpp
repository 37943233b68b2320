#include "Modules/Animator/Kinetra/HumanGoals.h"
#include "Modules/Animator/Kinetra/HumanModel.h"
#include "Modules/Animator/Kinetra/HumanToSkeleton.h"
#include "Modules/Animator/Kinetra/PoseMath.h"
#include "Modules/Animator/Kinetra/SkeletonAxes.h"
#include "Tests/Animator/HumanFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace humanretargettests
{
using namespace kinetra;
using namespace humanfixture;

HumanPose NewPose()
{
    HumanPose pose;
    HumanPoseInit(pose);
    return pose;
}

// The pose onto the fixture's skeleton with the reference, globals made current.
HumanPose Retarget(HumanFixture& fixture, const HumanPose& pose, const xform& reference = xform{})
{
    HumanPose work;
    HumanPoseToSkeletonPose(*fixture.human, pose, nullptr, reference, work, *fixture.local, *fixture.global);
    SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
    return work;
}

float4 NodeDoF(HumanFixture& fixture, int32_t bone)
{
    return SkeletonGetDoF(*fixture.skeleton, *fixture.local, fixture.BoneNode(bone));
}

TEST(HumanToSkeleton, MissingOptionalBonesHandTheirMusclesToTheirNeighbours)
{
    struct Case
    {
        const char* what;
        std::vector<int32_t> missing;
        std::vector<std::pair<int, float>> muscles;
        std::vector<std::pair<int, float>> expected;
    };
    const Case cases[] = {
        {"no neck", {kNeck}, {{6, 0.2f}, {9, 0.1f}, {7, -0.1f}}, {{9, 0.3f}, {10, -0.1f}, {6, 0.0f}, {7, 0.0f}}},
        {"no chest", {kChest}, {{3, 0.4f}, {0, 0.1f}, {5, 0.2f}}, {{0, 0.5f}, {2, 0.2f}, {3, 0.0f}, {5, 0.0f}}},
        {"no shoulders",
         {kLeftShoulder, kRightShoulder},
         {{34, 1.0f}, {36, 0.2f}, {35, 0.32f}, {43, -1.0f}},
         {{36, 0.35f}, {37, 0.09f}, {45, -0.15f}, {34, 0.0f}, {35, 0.0f}, {43, 0.0f}}},
        {"every bone present", {}, {{6, 0.2f}, {34, 1.0f}}, {{6, 0.2f}, {9, 0.0f}, {34, 1.0f}, {36, 0.0f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        HumanFixture fixture;
        for (int32_t bone : c.missing)
            fixture.human->m_HumanBoneIndex[bone] = -1;
        HumanPose pose = NewPose();
        for (const auto& [muscle, value] : c.muscles)
            pose.m_DoFArray[muscle] = value;
        HumanPoseFoldMissingBones(*fixture.human, pose);
        for (const auto& [muscle, value] : c.expected)
            EXPECT_NEAR(pose.m_DoFArray[muscle], value, 1e-6f) << "muscle " << muscle;
    }

    // Through the whole conversion, the head of a neckless body nods by both.
    HumanFixture neckless({kNeck});
    HumanPose pose = NewPose();
    pose.m_DoFArray[6] = 0.2f;
    pose.m_DoFArray[9] = 0.1f;
    Retarget(neckless, pose);
    EXPECT_NEAR(NodeDoF(neckless, kHead).z, 0.3f, 1e-5f);
    EXPECT_LT(RotationDistance(neckless.Local(neckless.Node("Neck")).q, Identity()), 1e-7f);
}

TEST(HumanToSkeleton, TheBodyLandsWithItsCentreOfMassAndOrientationOnTheRoot)
{
    struct Case
    {
        const char* what;
        xform reference;
        float4 rootPosition;
        float scale;
    };
    xform turned;
    turned.t = {1.0f, 0.0f, 2.0f, 0.0f};
    turned.q = NormalizeQuaternion({0.0f, 0.4f, 0.0f, 1.0f});
    const Case cases[] = {
        {"a standing pose with an identity root", xform{}, {0.0f, 0.0f, 0.0f, 0.0f}, 1.0f},
        {"a turned reference", turned, {0.0f, 0.0f, 0.0f, 0.0f}, 1.0f},
        {"a root position scaled by the human", turned, {0.2f, 0.9f, -0.1f, 0.0f}, 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        HumanFixture fixture;
        fixture.human->m_Scale = c.scale;
        HumanPose pose = NewPose();
        pose.m_RootX.t = c.rootPosition;
        // Some muscles, so that the body is not in its default pose.
        pose.m_DoFArray[0] = 0.3f;
        pose.m_DoFArray[18] = -0.4f;
        pose.m_DoFArray[45] = 0.5f;
        Retarget(fixture, pose, c.reference);
        const float4 expected = c.reference.t + QuaternionRotate(c.reference.q, c.rootPosition * c.scale);
        EXPECT_LT(Distance(HumanCenterOfMass(*fixture.human, *fixture.global), expected), 1e-5f);
        EXPECT_LT(RotationDistance(HumanBodyOrientation(*fixture.human, *fixture.global), c.reference.q), 1e-5f);
    }
}

TEST(HumanToSkeleton, ASymmetricBodyHasItsCentreOfMassOnItsMiddlePlane)
{
    // Both forearms weigh at their own middles, so mirror-image sides balance.
    HumanFixture fixture;
    SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
    const float4 center = HumanCenterOfMass(*fixture.human, *fixture.global);
    EXPECT_NEAR(center.x, 0.0f, 1e-6f);
    EXPECT_GT(center.y, 0.9f);
    EXPECT_LT(RotationDistance(HumanBodyOrientation(*fixture.human, *fixture.global), Identity()), 1e-7f);
}

TEST(HumanToSkeleton, TwistMovesDownTheLimbWithoutTurningTheChildInTheWorld)
{
    struct Case
    {
        float twist;
        float kept;
        float4 childValues;
    };
    const Case cases[] = {{0.25f, 0.25f, {0.0f, 0.0f, 0.0f, 0.0f}}, {1.0f, 1.0f, {0.0f, 0.2f, -0.1f, 0.0f}},
                          {0.0f, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "twist weight " << c.twist);
        HumanFixture fixture;
        const int32_t lowerArm = fixture.BoneNode(kLeftLowerArm);
        const int32_t hand = fixture.BoneNode(kLeftHand);
        SkeletonSetDoF(*fixture.skeleton, *fixture.local, {0.4f, 0.0f, 0.3f, 0.0f}, lowerArm);
        SkeletonSetDoF(*fixture.skeleton, *fixture.local, c.childValues, hand);
        SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
        const xform handBefore = fixture.Global(hand);
        const xform armBefore = fixture.Global(lowerArm);

        // Through all eight solves: the upper arm, without twist of its own, passes nothing on.
        fixture.human->m_ForeArmTwist = c.twist;
        HumanDistributeTwist(*fixture.human, *fixture.local, *fixture.global);
        SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
        EXPECT_NEAR(NodeDoF(fixture, kLeftLowerArm).x, 0.4f * c.kept, 1e-4f);
        EXPECT_NEAR(NodeDoF(fixture, kLeftHand).x, 0.4f * (1.0f - c.kept) + c.childValues.x, 1e-4f);
        EXPECT_LT(RotationDistance(fixture.Global(hand).q, handBefore.q), 1e-6f);
        // The bone still points where it did: its child sits where it sat.
        EXPECT_LT(Distance(fixture.Global(hand).t, handBefore.t), 1e-5f);
        EXPECT_LT(Distance(QuaternionXAxis(fixture.Global(lowerArm).q), QuaternionXAxis(armBefore.q)), 1e-5f);
    }
}

TEST(HumanGoals, EndTwistMovesIntoTheMiddleBoneAndTheEndKeepsItsWorldRotation)
{
    struct Case
    {
        float4 middle;
        float4 end;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f, 0.0f}, {0.6f, 0.0f, 0.0f, 0.0f}},
        {{0.2f, 0.0f, 0.3f, 0.0f}, {0.6f, 0.0f, 0.0f, 0.0f}},
        {{0.1f, 0.0f, 0.2f, 0.0f}, {0.5f, 0.3f, -0.4f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "end twist " << c.end.x << " swing " << c.end.y);
        HumanFixture fixture;
        const int32_t lowerArm = fixture.BoneNode(kLeftLowerArm);
        const int32_t hand = fixture.BoneNode(kLeftHand);
        SkeletonSetDoF(*fixture.skeleton, *fixture.local, c.middle, lowerArm);
        SkeletonSetDoF(*fixture.skeleton, *fixture.local, c.end, hand);
        SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
        const xform handBefore = fixture.Global(hand);

        HumanTakeEndTwist(*fixture.human, *fixture.local, *fixture.global, kLeftLowerArm, kLeftHand);
        SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
        EXPECT_NEAR(NodeDoF(fixture, kLeftHand).x, 0.0f, 1e-5f);
        EXPECT_LT(RotationDistance(fixture.Global(hand).q, handBefore.q), 1e-6f);
        EXPECT_LT(Distance(fixture.Global(hand).t, handBefore.t), 1e-5f);
        if (c.end.y == 0.0f && c.end.z == 0.0f)
        {
            EXPECT_NEAR(NodeDoF(fixture, kLeftLowerArm).x, c.middle.x + c.end.x, 1e-4f);
        }
    }
}

// A body with bent knees and elbows, so that every limb can reach a nearer goal.
HumanPose BentPose()
{
    HumanPose pose = NewPose();
    for (int muscle : {21, 29})
        pose.m_DoFArray[muscle] = 0.5f;
    for (int muscle : {39, 48})
        pose.m_DoFArray[muscle] = 0.4f;
    return pose;
}

TEST(HumanGoals, GoalsPullEndsToTheirPositionsAndTurnThemToTheirRotations)
{
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
    {
        SCOPED_TRACE(testing::Message() << "goal " << goal);
        HumanFixture fixture;
        const HumanGoalLimb& limb = kHumanGoalLimb[goal];
        const int32_t end = fixture.BoneNode(limb.end);
        HumanPose pose = BentPose();
        HumanPose work = Retarget(fixture, pose);
        const float4 start = fixture.Global(end).t;
        const int32_t top = fixture.BoneNode(limb.top);
        // A point a little off the end toward the limb's top, within reach.
        HumanGoal& wanted = work.m_GoalArray[goal];
        wanted.m_X.t = start + (fixture.Global(top).t - start) * 0.2f + float4{0.0f, 0.0f, 0.1f, 0.0f};
        wanted.m_X.q = NormalizeQuaternion({0.2f, -0.3f, 0.1f, 1.0f});
        wanted.m_WeightT = 1.0f;
        wanted.m_WeightR = 1.0f;
        HumanApplyGoalsAndLookAt(*fixture.human, work, *fixture.local, *fixture.global);
        SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
        EXPECT_LT(Distance(fixture.Global(end).t, wanted.m_X.t), 1e-4f);
        EXPECT_LT(RotationDistance(HumanBoneToAxesRotation(*fixture.human, limb.end, fixture.Global(end).q),
                                   wanted.m_X.q),
                  1e-5f);
        // A hand, whose twist runs along the forearm, is left without twist.
        if (goal >= kLeftHandGoal)
        {
            EXPECT_NEAR(NodeDoF(fixture, limb.end).x, 0.0f, 1e-4f);
        }
    }
}

TEST(HumanGoals, GoalsWithoutWeightChangeNothing)
{
    HumanFixture fixture;
    HumanPose work = Retarget(fixture, BentPose());
    std::vector<xform> before(fixture.local->m_X.Get(), fixture.local->m_X.Get() + fixture.skeleton->m_Count);
    for (HumanGoal& goal : work.m_GoalArray)
        goal.m_X.t = {3.0f, 3.0f, 3.0f, 0.0f};
    HumanApplyGoalsAndLookAt(*fixture.human, work, *fixture.local, *fixture.global);
    for (uint32_t i = 0; i < fixture.skeleton->m_Count; ++i)
    {
        const xform& x = fixture.local->m_X[i];
        EXPECT_EQ(Distance(x.t, before[i].t), 0.0f);
        EXPECT_TRUE(x.q.x == before[i].q.x && x.q.y == before[i].q.y && x.q.z == before[i].q.z &&
                    x.q.w == before[i].q.w);
    }
}

TEST(HumanGoals, LookAtTurnsTheHeadTowardTheTargetWithinItsLimit)
{
    struct Case
    {
        const char* what;
        float4 target;
        float clamp;
        float expectedTurn;
    };
    // Targets relative to the eyes, which look along +z.
    const Case cases[] = {
        {"ahead and to the left", {-1.0f, 0.3f, 1.0f, 0.0f}, 0.0f, -1.0f},
        {"behind, limited to a quarter turn", {1.0f, 0.0f, -1.0f, 0.0f}, 0.5f, 1.5707964f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        HumanFixture fixture;
        HumanPose work = Retarget(fixture, NewPose());
        const float4 eyes =
            (fixture.Global(fixture.BoneNode(kLeftEye)).t + fixture.Global(fixture.BoneNode(kRightEye)).t) * 0.5f;
        work.m_LookAtPosition = eyes + c.target;
        work.m_LookAtWeight = {c.clamp, 0.0f, 1.0f, 0.0f};
        HumanApplyGoalsAndLookAt(*fixture.human, work, *fixture.local, *fixture.global);
        SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
        const float4 look = QuaternionRotate(fixture.Global(fixture.BoneNode(kHead)).q, {0.0f, 0.0f, 1.0f, 0.0f});
        const float4 wanted = Normalize3(c.target);
        if (c.expectedTurn < 0.0f)
            EXPECT_GT(Dot3(look, wanted), 0.999f);
        else
            EXPECT_NEAR(std::acos(Dot3(look, float4{0.0f, 0.0f, 1.0f, 0.0f})), c.expectedTurn, 2e-3f);
        // Only the neck and head turned: the chest did not.
        EXPECT_LT(RotationDistance(fixture.Global(fixture.BoneNode(kChest)).q, Identity()), 1e-7f);
    }
}

TEST(HumanGoals, TheBodyLaneTurnsSpineAndChestAndTheEyesFollow)
{
    HumanFixture fixture;
    HumanPose work = Retarget(fixture, NewPose());
    work.m_LookAtPosition = {-2.0f, 1.65f, 1.0f, 0.0f};
    work.m_LookAtWeight = {0.0f, 1.0f, 0.0f, 1.0f};
    HumanApplyGoalsAndLookAt(*fixture.human, work, *fixture.local, *fixture.global);
    SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
    // Spine and chest share the turn, each taking part of it; neck and head take none.
    EXPECT_GT(RotationDistance(fixture.Local(fixture.BoneNode(kSpine)).q, Identity()), 1e-3f);
    EXPECT_GT(RotationDistance(fixture.Local(fixture.BoneNode(kChest)).q, Identity()), 1e-3f);
    EXPECT_LT(RotationDistance(fixture.Local(fixture.BoneNode(kHead)).q, Identity()), 1e-7f);
    for (int32_t eye : {kLeftEye, kRightEye})
    {
        const xform& x = fixture.Global(fixture.BoneNode(eye));
        const float4 look = QuaternionRotate(x.q, {0.0f, 0.0f, 1.0f, 0.0f});
        EXPECT_GT(Dot3(look, Normalize3(work.m_LookAtPosition - x.t)), 0.999f);
    }
}

TEST(HumanGoals, AHumanMissingBonesGoesThroughEveryStepWithFiniteResults)
{
    // Bones mapped to -1 are skipped everywhere, including a missing left arm with its goal set.
    HumanFixture fixture({kNeck, kChest, kLeftShoulder, kRightShoulder, kLeftEye, kRightEye, kLeftLowerArm});
    fixture.human->m_HasRightHand = true;
    HumanPose pose = BentPose();
    for (int k = 0; k < kHumanDoFCount; ++k)
        pose.m_DoFArray[k] += 0.1f * std::sin(static_cast<float>(k));
    pose.m_LeftHandPose.m_DoFArray[1] = 0.5f;
    pose.m_LookAtPosition = {0.0f, 0.0f, 0.0f, 0.0f};
    pose.m_LookAtWeight = {0.3f, 1.0f, 1.0f, 1.0f};
    for (HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_X.t = {0.1f, 0.5f, 0.2f, 0.0f};
        goal.m_WeightT = 2.0f;
        goal.m_WeightR = 0.5f;
    }
    HumanPose work;
    HumanPoseToSkeletonPose(*fixture.human, pose, &pose, xform{}, work, *fixture.local, *fixture.global);
    SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
    HumanDistributeTwist(*fixture.human, *fixture.local, *fixture.global);
    HumanApplyGoalsAndLookAt(*fixture.human, work, *fixture.local, *fixture.global);
    SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
    for (uint32_t i = 0; i < fixture.skeleton->m_Count; ++i)
    {
        const xform& x = fixture.global->m_X[i];
        for (float v : {x.t.x, x.t.y, x.t.z, x.q.x, x.q.y, x.q.z, x.q.w})
            EXPECT_TRUE(std::isfinite(v)) << "node " << i;
    }
    // The unmapped lower arm kept its default rotation.
    EXPECT_LT(RotationDistance(fixture.Local(fixture.Node("LeftLowerArm")).q, Identity()), 1e-7f);
}
} // namespace humanretargettests

namespace humanretargettests
{
TEST(HumanToSkeleton, AMusclePosePlacesNothingButSetsTheRotationsAndGoals)
{
    HumanPose body = NewPose();
    body.m_DoFArray[18] = -0.5f;
    body.m_DoFArray[0] = 0.4f;
    HumanPose muscles = NewPose();
    muscles.m_DoFArray[36] = 0.6f;
    muscles.m_GoalArray[kLeftHandGoal].m_X.t = {0.3f, 0.2f, 0.1f, 0.0f};
    muscles.m_GoalArray[kLeftHandGoal].m_WeightT = 0.5f;

    HumanFixture alone;
    Retarget(alone, body);
    HumanFixture both;
    HumanPose work;
    HumanPoseToSkeletonPose(*both.human, body, &muscles, xform{}, work, *both.local, *both.global);
    // The body is placed by the first pose's muscles.
    const int32_t hips = both.BoneNode(kHips);
    EXPECT_LT(Distance(both.Local(hips).t, alone.Local(hips).t), 1e-6f);
    EXPECT_LT(RotationDistance(both.Local(hips).q, alone.Local(hips).q), 1e-6f);
    // The rotations and the goals are the muscle pose's.
    EXPECT_NEAR(NodeDoF(both, kLeftUpperArm).z, 0.6f, 1e-5f);
    EXPECT_NEAR(NodeDoF(both, kLeftUpperLeg).z, 0.0f, 1e-6f);
    EXPECT_NEAR(NodeDoF(both, kSpine).z, 0.0f, 1e-6f);
    EXPECT_EQ(work.m_GoalArray[kLeftHandGoal].m_WeightT, 0.5f);
    EXPECT_LT(Distance(work.m_GoalArray[kLeftHandGoal].m_X.t, {0.3f, 0.2f, 0.1f, 0.0f}), 1e-6f);
}
} // namespace humanretargettests
