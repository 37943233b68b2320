#include "Modules/Animator/Kinetra/GenericClipMotion.h"
#include "Modules/Animator/Kinetra/HumanClipMotion.h"
#include "Modules/Animator/Kinetra/PoseMath.h"
#include "Tests/Animator/ClipFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace clipmotiontests
{
using namespace kinetra;
using clipfixtures::KeysOf;
using clipfixtures::PlayedClip;

const float4 kUp{0.0f, 1.0f, 0.0f, 0.0f};
const float4 kRight{1.0f, 0.0f, 0.0f, 0.0f};

void ExpectNear(const float4& a, const float4& b, const char* what, float tolerance = 2e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
    EXPECT_NEAR(a.w, b.w, tolerance) << what;
}

// Rotations are compared on one side, as q and -q turn alike.
void ExpectRotation(const float4& q, const float4& expected, const char* what)
{
    ExpectNear(QuaternionAligned(expected, q), expected, what);
}

float4 Yaw(float radians)
{
    return QuaternionAxisAngle(kUp, radians);
}

// Motion slots animated by a function of time: position and rotation.
void AnimateTransform(builder::ClipDescription& description, int32_t firstSlot, float4 (*position)(float),
                      float4 (*rotation)(float))
{
    for (int c = 0; c < 7; ++c)
    {
        const int curve = static_cast<int>(description.streamedCurves.size());
        auto component = [position, rotation, c](float t) {
            const float4 v = c < 3 ? position(t) : rotation(t);
            const float parts[] = {v.x, v.y, v.z, v.w};
            return parts[c < 3 ? c : c - 3];
        };
        description.streamedCurves.push_back(KeysOf(component, 0.0f, 1.0f, 0.05f));
        description.indexArray[firstSlot + c] = curve;
    }
}

float4 TwoUnitsAlongX(float t)
{
    return {2.0f * t, 0.0f, 0.0f, 0.0f};
}
float4 Turning(float t)
{
    return Yaw(t);
}
float4 TurningTilted(float t)
{
    return QuaternionMultiply(Yaw(t), QuaternionAxisAngle(kRight, 0.3f));
}
float4 Still(float)
{
    return {0.0f, 0.0f, 0.0f, 1.0f};
}

builder::ClipDescription WalkingClip(float4 (*rotation)(float))
{
    builder::ClipDescription description;
    AnimateTransform(description, kClipMotionSlot, &TwoUnitsAlongX, rotation);
    return description;
}

MotionOutput Generic(PlayedClip& clip, float previous, float time)
{
    ClipMotionInput input;
    input.m_PreviousTime = previous;
    input.m_Time = time;
    MotionOutput output;
    ComputeGenericClipMotion(*clip.constant, input, output, *clip.memory);
    return output;
}

TEST(GenericClipMotion, TheDeltaIsTheMotionInThePreviousFrameAndKeepsOnlyTheHeading)
{
    for (auto rotation : {&Turning, &TurningTilted})
    {
        PlayedClip clip(WalkingClip(rotation));
        const MotionOutput output = Generic(clip, 0.2f, 0.5f);
        ExpectNear(output.m_DX.t, {0.6f * std::cos(0.2f), 0.0f, 0.6f * std::sin(0.2f), 0.0f}, "delta position");
        EXPECT_NEAR(output.m_DX.t.x, 0.5880f, 1e-3f);
        EXPECT_NEAR(output.m_DX.t.z, 0.1192f, 1e-3f);
        ExpectRotation(output.m_DX.q, Yaw(0.3f), "delta turn");
        ExpectNear(output.m_MotionX.t, {1.0f, 0.0f, 0.0f, 0.0f}, "motion position");
        ExpectRotation(output.m_MotionX.q, Yaw(0.5f), "motion heading");
        ExpectRotation(output.m_MotionStopX.q, Yaw(1.0f), "stop heading");

        // Nothing moved: no delta.
        const MotionOutput still = Generic(clip, 0.5f, 0.5f);
        ExpectNear(still.m_DX.t, {}, "still");
        ExpectRotation(still.m_DX.q, {0.0f, 0.0f, 0.0f, 1.0f}, "still");
    }
}

TEST(GenericClipMotion, ALoopingClipWrapsThroughItsEndOrStart)
{
    builder::ClipDescription description = WalkingClip(&Still);
    description.loopTime = true;
    PlayedClip clip(description);
    struct Case
    {
        const char* name;
        float previous;
        float time;
        float deltaX;
    };
    const Case cases[] = {
        {"forward through the end", 0.8f, 0.1f, 0.6f},
        {"backward through the start", 0.1f, 0.8f, -0.6f},
        {"within the cycle", 0.4f, 0.6f, 0.4f},
        {"a whole cycle later is the same place", 0.3f, 1.3f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Generic(clip, c.previous, c.time).m_DX.t.x, c.deltaX, 1e-4f) << c.name;
}

TEST(GenericClipMotion, TheClipsOptionsShiftTurnAndHoldTheMotion)
{
    {
        builder::ClipDescription description = WalkingClip(&Turning);
        description.loopBlendOrientation = true;
        PlayedClip clip(description);
        const MotionOutput output = Generic(clip, 0.2f, 0.5f);
        ExpectRotation(output.m_DX.q, {0.0f, 0.0f, 0.0f, 1.0f}, "no turn in the delta");
        ExpectRotation(output.m_MotionX.q, output.m_MotionStartX.q, "held at the start");
        ExpectRotation(output.m_MotionStopX.q, output.m_MotionStartX.q, "held at the start");
    }
    {
        builder::ClipDescription description = WalkingClip(&Turning);
        description.orientationOffsetY = 90.0f;
        description.level = 0.25f;
        PlayedClip clip(description);
        const MotionOutput output = Generic(clip, 0.2f, 0.5f);
        ExpectNear(output.m_MotionX.t, {1.0f, 0.25f, 0.0f, 0.0f}, "shifted, not turned");
        ExpectRotation(output.m_MotionX.q, Yaw(0.5f + 0.5f * std::numbers::pi_v<float>), "turned a quarter");
        ExpectRotation(output.m_DX.q, Yaw(0.3f), "the same turn");
    }
    {
        builder::ClipDescription description = WalkingClip(&Still);
        description.indexArray[kClipMotionSlot] = -1;
        PlayedClip clip(description);
        MotionOutput output;
        output.m_MotionStartX.t = {9.0f, 0.0f, 0.0f, 0.0f};
        ClipMotionInput input;
        input.m_PreviousTime = 0.2f;
        input.m_Time = 0.5f;
        ComputeGenericClipMotion(*clip.constant, input, output, *clip.memory);
        ExpectNear(output.m_DX.t, {}, "no MotionT.x curve: no delta");
        EXPECT_EQ(output.m_MotionStartX.t.x, 9.0f);
    }
}

// A humanoid clip without motion curves: the root walks along z, drifts along x and turns
// slowly, tilted forward; the feet stand below it; the first body muscle rises with time.
float4 RootPosition(float t)
{
    return {0.3f * t, 1.0f, t, 0.0f};
}
float4 RootRotation(float t)
{
    return QuaternionMultiply(Yaw(0.2f * t), QuaternionAxisAngle(kRight, 0.1f));
}

builder::ClipDescription HumanClip()
{
    builder::ClipDescription description;
    AnimateTransform(description, kClipRootSlot, &RootPosition, &RootRotation);
    description.streamedCurves.push_back(KeysOf([](float t) { return 0.3f + 0.2f * t; }, 0.0f, 1.0f, 0.5f));
    description.indexArray[kClipBodyMuscleSlot] = static_cast<int32_t>(description.streamedCurves.size() - 1);
    const uint32_t first = static_cast<uint32_t>(description.streamedCurves.size());
    // Left foot (0.1, -0.9, 0.1), right foot (-0.1, -0.95, -0.1), both unturned.
    description.constantCurves = {0.1f, -0.9f, 0.1f, 1.0f, -0.1f, -0.95f, -0.1f, 1.0f};
    for (int g = 0; g < 2; ++g)
    {
        for (int c = 0; c < 3; ++c)
            description.indexArray[kClipGoalSlot + 7 * g + c] = static_cast<int32_t>(first + 4 * g + c);
        description.indexArray[kClipGoalSlot + 7 * g + 6] = static_cast<int32_t>(first + 4 * g + 3);
    }
    description.loopTime = true;
    return description;
}

struct HumanResult
{
    HumanPose pose;
    MotionOutput output;
};

HumanResult Human(PlayedClip& clip, ClipMotionInput input)
{
    HumanResult result;
    EvaluatePreviousRootAndFeet(*clip.constant, input, result.output, *clip.memory);
    float mapped = 0.0f, integerPart = 0.0f;
    const ClipMuscleConstant& constant = *clip.constant;
    const float time = ComputeClipTime(constant.m_LoopTime, input.m_Reverse, input.m_Time, constant.m_StartTime,
                                       constant.m_StopTime, constant.m_CycleOffset + input.m_CycleOffset, mapped,
                                       integerPart);
    ComputeHumanClipMotion(constant, input, clip.Sample(time), result.output, result.pose, *clip.memory);
    return result;
}

ClipMotionInput Times(float previous, float time)
{
    ClipMotionInput input;
    input.m_PreviousTime = previous;
    input.m_Time = time;
    return input;
}

TEST(HumanClipMotion, WithoutMotionCurvesTheMotionFollowsTheRootsPlaceAndHeading)
{
    PlayedClip clip(HumanClip());
    const HumanResult result = Human(clip, Times(0.2f, 0.5f));
    ExpectNear(result.output.m_MotionX.t, RootPosition(0.5f), "motion at the root");
    ExpectRotation(result.output.m_MotionX.q, Yaw(0.1f), "the root's heading");
    ExpectNear(result.pose.m_RootX.t, {}, "the pose root sits on the motion");
    ExpectRotation(result.pose.m_RootX.q, QuaternionAxisAngle(kRight, 0.1f), "only the tilt is left");
    ExpectNear(result.output.m_DX.t, QuaternionRotate(QuaternionConjugate(Yaw(0.04f)), RootPosition(0.5f) - RootPosition(0.2f)),
               "delta in the previous frame");
    ExpectRotation(result.output.m_DX.q, Yaw(0.06f), "delta turn");
    // The previous root is kept; the previous feet are moved into the previous motion frame.
    ExpectNear(result.output.m_PrevRootX.t, RootPosition(0.2f), "previous root");
    const xform previousRoot{RootPosition(0.2f), RootRotation(0.2f), {1.0f, 1.0f, 1.0f, 1.0f}};
    const xform previousMotion{RootPosition(0.2f), Yaw(0.04f), {1.0f, 1.0f, 1.0f, 1.0f}};
    const xform leftFoot{{0.1f, -0.9f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    ExpectNear(result.output.m_PrevLeftFootX.t, XformMul(XformInvMul(previousMotion, previousRoot), leftFoot).t,
               "previous left foot");
}

TEST(HumanClipMotion, MirroringByClipAndInputTogetherMirrorsNothing)
{
    PlayedClip plain(HumanClip());
    builder::ClipDescription mirroredDescription = HumanClip();
    mirroredDescription.mirror = true;
    PlayedClip mirroredClip(mirroredDescription);
    ClipMotionInput input = Times(0.2f, 0.5f);
    input.m_TargetIndex = 2;
    input.m_TargetTime = 0.7f;
    const HumanResult reference = Human(plain, input);
    // Unmirrored: the left foot at 0.7, seen from the motion frame at 0.5.
    const xform unit{{}, {0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    const xform motion{RootPosition(0.5f), Yaw(0.1f), unit.s};
    const xform leftFootAt{XformMul({RootPosition(0.7f), RootRotation(0.7f), unit.s},
                                    {{0.1f, -0.9f, 0.1f, 0.0f}, unit.q, unit.s})};
    ExpectNear(reference.output.m_TargetX.t, XformInvMul(motion, leftFootAt).t, "the left foot's target");
    ClipMotionInput mirroredInput = input;
    mirroredInput.m_Mirror = true;
    const HumanResult twice = Human(mirroredClip, mirroredInput);
    const HumanResult once = Human(plain, mirroredInput);
    ExpectNear(twice.output.m_DX.t, reference.output.m_DX.t, "twice: delta");
    ExpectNear(twice.output.m_PrevLeftFootX.t, reference.output.m_PrevLeftFootX.t, "twice: left foot");
    ExpectNear(twice.output.m_TargetX.t, reference.output.m_TargetX.t, "twice: target");
    ExpectNear(twice.pose.m_GoalArray[0].m_X.t, reference.pose.m_GoalArray[0].m_X.t, "twice: pose");

    // Once: the delta runs the other way along x, the feet change sides, the target is the
    // right foot mirrored and turned a half turn about y.
    ExpectNear(once.output.m_DX.t, {-reference.output.m_DX.t.x, reference.output.m_DX.t.y, reference.output.m_DX.t.z, 0.0f},
               "once: delta");
    EXPECT_NEAR(once.output.m_PrevLeftFootX.t.x, -reference.output.m_PrevRightFootX.t.x, 1e-4f);
    ClipMotionInput rightFoot = input;
    rightFoot.m_TargetIndex = 3;
    const xform right = Human(plain, rightFoot).output.m_TargetX;
    ExpectNear(once.output.m_TargetX.t, {-right.t.x, right.t.y, right.t.z, 0.0f}, "once: target");
    ExpectRotation(once.output.m_TargetX.q,
                   QuaternionMultiplyNormalized({right.q.x, -right.q.y, -right.q.z, right.q.w}, kUp),
                   "once: target turned");
    ExpectNear(once.output.m_MotionX.t, reference.output.m_MotionX.t, "the motion is not mirrored");
}

TEST(HumanClipMotion, ATargetAtTheEndReadsTheClipsStopTransform)
{
    // Motion curves that never reach the stored stop transform: reading them would show.
    builder::ClipDescription description = HumanClip();
    AnimateTransform(description, kClipMotionSlot, &TwoUnitsAlongX, &Still);
    PlayedClip clip(description);
    clip.constant->m_MotionStopX.t = {5.0f, 0.0f, 7.0f, 0.0f};
    ClipMotionInput input = Times(0.2f, 0.5f);
    input.m_TargetTime = 1.0f;
    const HumanResult result = Human(clip, input);
    ExpectNear(result.output.m_MotionX.t, {1.0f, 0.0f, 0.0f, 0.0f}, "motion from the curves");
    ExpectNear(result.output.m_TargetX.t, {4.0f, 0.0f, 7.0f, 0.0f}, "the stored stop, seen from the motion");
    input.m_TargetTime = 0.75f;
    ExpectNear(Human(clip, input).output.m_TargetX.t, {0.5f, 0.0f, 0.0f, 0.0f}, "sampled elsewhere");
}

TEST(HumanClipMotion, TheLoopPoseAddsTheDeltaPoseByTheTimeAndCountsWholeCyclesToATarget)
{
    builder::ClipDescription description = HumanClip();
    AnimateTransform(description, kClipMotionSlot, &TwoUnitsAlongX, &Still);
    description.loopBlend = true;
    PlayedClip clip(description);
    // The muscle runs 0.3 to 0.5: the delta pose carries the stop back by -0.2.
    EXPECT_NEAR(clip.constant->m_DeltaPose.m_DoFArray[0], -0.2f, 1e-5f);
    const HumanResult result = Human(clip, Times(0.1f, 0.25f));
    EXPECT_NEAR(result.pose.m_DoFArray[0], 0.35f - 0.2f * 0.25f, 1e-5f);

    struct Case
    {
        float time;
        float targetX;
    };
    // The target at 2.5: the motion at 0.5 (x = 1) plus one start-to-stop motion (x = 2) per
    // whole cycle ahead, seen from the motion at the current time.
    const Case cases[] = {{0.3f, 1.0f + 4.0f - 0.6f}, {1.3f, 1.0f + 2.0f - 0.6f}, {2.3f, 1.0f - 0.6f}};
    for (const Case& c : cases)
    {
        ClipMotionInput input = Times(c.time - 0.1f, c.time);
        input.m_TargetTime = 2.5f;
        EXPECT_NEAR(Human(clip, input).output.m_TargetX.t.x, c.targetX, 1e-3f) << c.time;
    }
}

TEST(HumanClipMotion, HeightFromFeetRestsTheLowerFootOnTheGround)
{
    builder::ClipDescription description = HumanClip();
    description.heightFromFeet = true;
    PlayedClip clip(description);
    const HumanResult result = Human(clip, Times(0.2f, 0.5f));
    const float left = result.pose.m_GoalArray[0].m_X.t.y;
    const float right = result.pose.m_GoalArray[1].m_X.t.y;
    EXPECT_NEAR(std::min(left, right), 0.0f, 1e-4f);
    EXPECT_GT(std::max(left, right), 0.01f);
    EXPECT_LT(result.output.m_MotionX.t.y, 0.1f);
}
} // namespace clipmotiontests
