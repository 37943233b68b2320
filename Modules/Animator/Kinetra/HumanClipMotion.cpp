#include "Modules/Animator/Kinetra/HumanClipMotion.h"

#include "Modules/Animator/Kinetra/ClipMotionFrames.h"
#include "Modules/Animator/Kinetra/HumanModel.h"
#include "Modules/Animator/Kinetra/HumanPoseOps.h"
#include "Modules/Animator/Kinetra/PoseMath.h"

#include <algorithm>
#include <cmath>

namespace kinetra
{
namespace
{
constexpr int32_t kTargetMotion = 0;
constexpr int32_t kTargetRoot = 1;
constexpr int32_t kTargetLastIndex = 5;
constexpr float4 kHalfTurnY{0.0f, 1.0f, 0.0f, 0.0f};
constexpr float4 kHalfTurnZ{0.0f, 0.0f, 1.0f, 0.0f};

xform Inverse(const xform& x)
{
    return XformInvMul(x, xform());
}

// Clip time and normalised time of one normalised time of the input.
struct MappedTime
{
    float clipTime = 0.0f;
    float normalized = 0.0f;
    float integerPart = 0.0f;
};

MappedTime MapTime(const ClipMuscleConstant& constant, const ClipMotionInput& input, float normalizedTime)
{
    MappedTime mapped;
    mapped.clipTime = ComputeClipTime(constant.m_LoopTime, input.m_Reverse, normalizedTime, constant.m_StartTime,
                                      constant.m_StopTime, constant.m_CycleOffset + input.m_CycleOffset,
                                      mapped.normalized, mapped.integerPart);
    return mapped;
}

// The root's position and heading; with the height from the feet, the lowest of root and feet.
xform RootMotionFrame(const ClipMuscleConstant& constant, const xform& root, const xform& leftFoot,
                      const xform& rightFoot)
{
    xform frame{root.t, GroundProjection(root.q), root.s};
    if (constant.m_HeightFromFeet)
        frame.t.y = std::min({root.t.y, leftFoot.t.y, rightFoot.t.y});
    return frame;
}

xform MirrorTransform(const xform& x)
{
    return {{-x.t.x, x.t.y, x.t.z, x.t.w}, {x.q.x, -x.q.y, -x.q.z, x.q.w}, x.s};
}

// A foot's frame on the other side of the body: mirrored and turned a half turn about y.
xform MirrorFoot(const xform& foot)
{
    xform mirrored = MirrorTransform(foot);
    mirrored.q = QuaternionMultiplyNormalized(mirrored.q, kHalfTurnY);
    return mirrored;
}

xform Power(const xform& x, int32_t times)
{
    xform result;
    for (int32_t i = 0; i < times; ++i)
        result = XformMul(result, x);
    return result;
}

// A cycle count past this is no target anyone matches; it bounds the repeated composition.
constexpr float kLargestTargetCycles = 1000.0f;
} // namespace

void EvaluatePreviousRootAndFeet(const ClipMuscleConstant& constant, const ClipMotionInput& input, MotionOutput& output,
                                 ClipMemory& memory)
{
    const float time = MapTime(constant, input, input.m_PreviousTime).clipTime;
    output.m_PrevRootX = EvaluateClipRootX(constant, memory, time);
    output.m_PrevLeftFootX = EvaluateClipGoalX(constant, memory, kLeftFootGoal, time);
    output.m_PrevRightFootX = EvaluateClipGoalX(constant, memory, kRightFootGoal, time);
}

void ComputeHumanClipMotion(const ClipMuscleConstant& constant, const ClipMotionInput& input, const float* values,
                            MotionOutput& output, HumanPose& pose, ClipMemory& memory)
{
    const MappedTime now = MapTime(constant, input, input.m_Time);
    const MappedTime before = MapTime(constant, input, input.m_PreviousTime);
    const float n = now.normalized;
    const float p = before.normalized;
    HumanPoseFromClipValues(constant, values, pose);
    const xform root = pose.m_RootX;
    xform goals[kHumanGoalCount];
    for (int32_t g = 0; g < kHumanGoalCount; ++g)
        goals[g] = pose.m_GoalArray[g].m_X;
    const xform previousRoot = output.m_PrevRootX;
    const xform previousLeft = output.m_PrevLeftFootX;
    const xform previousRight = output.m_PrevRightFootX;
    const HumanPose& deltaPose = constant.m_DeltaPose;
    const xform endRoot = XformMul(constant.m_StartX, Inverse(deltaPose.m_RootX));
    const xform endLeftFoot = XformMul(XformMul(endRoot, constant.m_LeftFootStartX), Inverse(deltaPose.m_GoalArray[0].m_X));
    const xform endRightFoot =
        XformMul(XformMul(endRoot, constant.m_RightFootStartX), Inverse(deltaPose.m_GoalArray[1].m_X));

    const bool hasMotionCurves = ClipHasMotionCurves(constant);
    ClipMotionFrames frames;
    ClipMotionOffsets offsets;
    if (hasMotionCurves)
    {
        frames.previous = EvaluateClipMotionX(constant, memory, before.clipTime);
        frames.current = EvaluateClipMotionX(constant, memory, now.clipTime);
        frames.start = constant.m_MotionStartX;
        frames.stop = constant.m_MotionStopX;
    }
    else
    {
        frames.current = RootMotionFrame(constant, root, XformMul(root, goals[0]), XformMul(root, goals[1]));
        frames.current.s = {1.0f, 1.0f, 1.0f, 1.0f};
        frames.previous = RootMotionFrame(constant, previousRoot, XformMul(previousRoot, previousLeft),
                                          XformMul(previousRoot, previousRight));
        frames.previous.s = {1.0f, 1.0f, 1.0f, 1.0f};
        frames.start = RootMotionFrame(constant, constant.m_StartX, XformMul(constant.m_StartX, constant.m_LeftFootStartX),
                                       XformMul(constant.m_StartX, constant.m_RightFootStartX));
        frames.stop = RootMotionFrame(constant, endRoot, endLeftFoot, endRightFoot);
        offsets = ComputeClipMotionOffsets(constant, frames.start);
        ApplyClipMotionOptions(constant, frames);
    }
    // The motion frame at a clip time, built as the current one is.
    auto motionFrameAt = [&](float clipTime) {
        if (hasMotionCurves)
            return EvaluateClipMotionX(constant, memory, clipTime);
        const xform atRoot = EvaluateClipRootX(constant, memory, clipTime);
        xform frame = RootMotionFrame(constant, atRoot,
                                      XformMul(atRoot, EvaluateClipGoalX(constant, memory, kLeftFootGoal, clipTime)),
                                      XformMul(atRoot, EvaluateClipGoalX(constant, memory, kRightFootGoal, clipTime)));
        frame.s = {1.0f, 1.0f, 1.0f, 1.0f};
        ApplyClipMotionOffsets(offsets, frame);
        ApplyClipLoopBlendHolds(constant, frames.start, frame);
        return frame;
    };

    const bool loopPose = constant.m_LoopTime && constant.m_LoopBlend;
    xform loopOffset;
    if (loopPose)
    {
        HumanPose weighted;
        HumanPoseWeight(weighted, deltaPose, n);
        HumanPoseAdd(pose, pose, weighted);
        loopOffset = XformMul(Inverse(RelativeTransform(frames.stop, endRoot)),
                              RelativeTransform(frames.start, constant.m_StartX));
    }
    auto goalDelta = [&](int32_t goal, float weight) { return XformWeight(deltaPose.m_GoalArray[goal].m_X, weight); };

    // The matched target in the clip's space.
    const bool mirror = constant.m_Mirror != input.m_Mirror;
    const int32_t targetIndex = std::clamp(input.m_TargetIndex, kTargetMotion, kTargetLastIndex);
    int32_t targetGoal = targetIndex - 2;
    if (targetGoal >= 0 && mirror)
        targetGoal ^= 1;
    xform target;
    if (input.m_TargetTime == 1.0f)
    {
        if (targetIndex == kTargetMotion)
            target = frames.stop;
        else
        {
            target = endRoot;
            if (loopPose)
                target = XformMul(target, XformWeight(loopOffset, 1.0f));
            if (targetGoal >= 0)
            {
                target = XformMul(target, EvaluateClipGoalX(constant, memory, targetGoal, constant.m_StopTime));
                if (loopPose)
                    target = XformMul(target, goalDelta(targetGoal, 1.0f));
            }
        }
    }
    else
    {
        const MappedTime at = MapTime(constant, input, input.m_TargetTime);
        if (targetIndex == kTargetMotion)
            target = motionFrameAt(at.clipTime);
        else
        {
            target = EvaluateClipRootX(constant, memory, at.clipTime);
            if (loopPose)
                target = XformMul(target, XformWeight(loopOffset, at.normalized));
            if (targetGoal >= 0)
            {
                target = XformMul(target, EvaluateClipGoalX(constant, memory, targetGoal, at.clipTime));
                if (loopPose)
                    target = XformMul(target, goalDelta(targetGoal, at.normalized));
            }
        }
        if (loopPose)
        {
            const float cycles = at.integerPart - now.integerPart;
            if (cycles > 0.0f)
            {
                // Whole cycles ahead: the clip's start-to-stop motion once per cycle.
                const xform motion = targetIndex == kTargetMotion ? target : motionFrameAt(at.clipTime);
                const int32_t count = static_cast<int32_t>(std::min(cycles, kLargestTargetCycles));
                target = XformMul(XformMul(motion, Power(RelativeTransform(frames.start, frames.stop), count)),
                                  RelativeTransform(motion, target));
            }
        }
    }

    xform poseRoot = RelativeTransform(frames.current, root);
    if (loopPose)
        poseRoot = XformMul(poseRoot, XformWeight(loopOffset, n));
    pose.m_RootX = poseRoot;
    for (int32_t g = 0; g < kHumanGoalCount; ++g)
        pose.m_GoalArray[g].m_X = XformMul(poseRoot, goals[g]);

    const xform previousRootInMotion = RelativeTransform(frames.previous, previousRoot);
    if (loopPose)
    {
        const xform previousBase = XformMul(previousRootInMotion, XformWeight(loopOffset, p));
        output.m_PrevLeftFootX = XformMul(XformMul(previousBase, previousLeft), goalDelta(0, p));
        output.m_PrevRightFootX = XformMul(XformMul(previousBase, previousRight), goalDelta(1, p));
    }
    else
    {
        output.m_PrevLeftFootX = XformMul(previousRootInMotion, previousLeft);
        output.m_PrevRightFootX = XformMul(previousRootInMotion, previousRight);
    }

    xform delta =
        ComputeClipMotionDelta(constant.m_LoopTime, n, p, input.m_Time != input.m_PreviousTime, frames);
    if (hasMotionCurves)
    {
        const float w = delta.q.w != 0.0f ? delta.q.w : 0.000001f;
        delta.q = NormalizeQuaternion({delta.q.x / w, delta.q.y / w, delta.q.z / w, 1.0f});
        delta.s = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    else
        KeepDeltaHeading(constant, delta);
    output.m_DX = delta;
    output.m_TargetX = RelativeTransform(frames.current, target);

    if (mirror)
    {
        HumanPoseMirror(pose);
        output.m_DX = MirrorTransform(output.m_DX);
        const xform oldLeft = output.m_PrevLeftFootX;
        output.m_PrevLeftFootX = MirrorFoot(output.m_PrevRightFootX);
        output.m_PrevRightFootX = MirrorFoot(oldLeft);
        output.m_TargetX = MirrorTransform(output.m_TargetX);
        if (targetGoal >= 0)
        {
            const bool foot = targetIndex <= 3;
            output.m_TargetX.q = QuaternionMultiplyNormalized(output.m_TargetX.q, foot ? kHalfTurnY : kHalfTurnZ);
        }
    }
    output.m_MotionX = {frames.current.t, frames.current.q, {1.0f, 1.0f, 1.0f, 1.0f}};
}
} // namespace kinetra
