#pragma once
// What a compiled clip's curves mean to the runtime: 134 fixed slots (motion, root, four goals,
// 52 body and 40 finger muscles) each naming the curve that animates it, the mapping of a
// state's normalised time to clip time, and the sampling of the transform slots and of whole
// human poses. Nothing here allocates.

#include "Modules/Animation/Kinetra/ClipMuscleConstant.h"
#include "Modules/Animation/Kinetra/HumanPose.h"
#include "Modules/Animator/Kinetra/ClipSampling.h"
#include "Modules/Animator/Kinetra/PoseMath.h"

#include <cmath>
#include <cstdint>

namespace kinetra
{
constexpr int32_t kClipMotionSlot = 0;
constexpr int32_t kClipRootSlot = 7;
constexpr int32_t kClipGoalSlot = 14;
constexpr int32_t kClipTransformSlotCount = 7;
constexpr int32_t kClipBodyMuscleSlot = 42;
constexpr int32_t kClipLeftHandSlot = 94;
constexpr int32_t kClipRightHandSlot = 114;
constexpr size_t kClipMuscleSlotNameCapacity = 128;

// How the evaluation of a state's clips asks for one clip's motion.
struct ClipMotionInput
{
    float m_Time = 0.0f;
    float m_PreviousTime = 0.0f;
    // 0 motion, 1 root, 2 left foot, 3 right foot, 4 left hand, 5 right hand.
    int32_t m_TargetIndex = 0;
    float m_TargetTime = 1.0f;
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
};

// Fills the slot name table; called once by the animator's class initialisation, and again
// harmlessly.
void InitClipMuscleSlotNames();
// Empty before the table is filled or for a slot outside 0 ... 133.
const char* GetClipMuscleSlotName(int32_t slot);

// std::modf without the library call for the times clips take: below 2^23 the integer part
// fits an int and the difference is exact; the signs are modf's (-0 for the integer part of
// -0.5 and the fraction of -1).
inline float SplitWholeAndFraction(float x, float& integerPart)
{
    if (std::fabs(x) < 8388608.0f)
    {
        const float whole = static_cast<float>(static_cast<int32_t>(x));
        integerPart = std::copysign(whole, x);
        return std::copysign(x - whole, x);
    }
    return std::modf(x, &integerPart);
}

// Clip time in seconds. mappedTime gets the normalised time inside the clip, integerPart the
// integer part of (normalisedTime + cycleOffset) with its sign. Inline, as every playing clip
// takes it twice an update.
inline float ComputeClipTime(bool loop, bool reverse, float normalizedTime, float startTime, float stopTime,
                             float cycleOffset, float& mappedTime, float& integerPart)
{
    const float fraction = SplitWholeAndFraction(normalizedTime + cycleOffset, integerPart);
    const float clamped = Clamp01(normalizedTime);
    float n = loop ? fraction : clamped;
    if (reverse)
        n = 1.0f - n;
    mappedTime = n;
    return startTime + (stopTime - startTime) * n;
}

// The curve of a slot, or -1 when none animates it; an index past the clip's curves counts as none.
int32_t GetClipSlotCurve(const ClipMuscleConstant& constant, int32_t slot);
bool ClipHasMotionCurves(const ClipMuscleConstant& constant);
uint32_t GetClipMuscleCurveCount(const ClipMuscleConstant& constant);

xform EvaluateClipMotionX(const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime);
xform EvaluateClipRootX(const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime);
xform EvaluateClipGoalX(const ClipMuscleConstant& constant, ClipMemory& memory, int32_t goalIndex, float clipTime);

// Root, goal transforms and muscles from one value per curve (the clip's sampled output, at
// least GetClipMuscleCurveCount values); look-at, goal weights and grab values stay.
void HumanPoseFromClipValues(const ClipMuscleConstant& constant, const float* values, HumanPose& pose);
// The same from the start value of each curve's delta.
void HumanPoseFromValueDeltaStart(const ClipMuscleConstant& constant, const ValueDelta* deltas, HumanPose& pose);
// The clip's pose at its start.
void HumanPoseFromClipStart(const ClipMuscleConstant& constant, HumanPose& pose);
} // namespace kinetra
