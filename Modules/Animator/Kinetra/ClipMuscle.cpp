#include "Modules/Animator/Kinetra/ClipMuscle.h"

#include "Modules/Animator/Kinetra/Hand.h"
#include "Modules/Animator/Kinetra/HumanModel.h"
#include "Modules/Animator/Kinetra/PoseMath.h"

#include <cmath>
#include <cstdio>
#include <mutex>

namespace kinetra
{
namespace
{
char s_SlotNames[kMuscleClipIndexCount][kClipMuscleSlotNameCapacity] = {};
std::once_flag s_SlotNamesFilled;

void FillSlotNames()
{
    static const char* const kComponents[kClipTransformSlotCount] = {"T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w"};
    static const char* const kGoalBones[kHumanGoalCount] = {"LeftFoot", "RightFoot", "LeftHand", "RightHand"};
    int slot = 0;
    auto write = [&slot](const char* a, const char* b, const char* c, const char* d) {
        std::snprintf(s_SlotNames[slot++], kClipMuscleSlotNameCapacity, "%s%s%s%s", a, b, c, d);
    };
    for (const char* part : {"Motion", "Root"})
        for (const char* component : kComponents)
            write(part, component, "", "");
    for (const char* bone : kGoalBones)
        for (const char* component : kComponents)
            write(bone, component, "", "");
    for (int k = 0; k < kHumanDoFCount; ++k)
        write(HumanMuscleName(k), "", "", "");
    for (const char* hand : {"LeftHand.", "RightHand."})
        for (int finger = 0; finger < kHandFingerCount; ++finger)
            for (int muscle = 0; muscle < kHandFingerMuscleCount; ++muscle)
                write(hand, HandFingerName(finger), ".", HandFingerMuscleName(muscle));
}

float SlotValue(const ClipMuscleConstant& constant, ClipMemory& memory, int32_t slot, float clipTime, float none)
{
    const int32_t curve = GetClipSlotCurve(constant, slot);
    if (curve < 0)
        return none;
    return EvaluateClipCurve(*constant.m_Clip.Get(), memory, static_cast<uint32_t>(curve), clipTime);
}

xform EvaluateTransformSlots(const ClipMuscleConstant& constant, ClipMemory& memory, int32_t firstSlot, float clipTime)
{
    float v[kClipTransformSlotCount];
    for (int32_t c = 0; c < kClipTransformSlotCount; ++c)
        v[c] = SlotValue(constant, memory, firstSlot + c, clipTime, c == 6 ? 1.0f : 0.0f);
    xform x;
    x.t = {v[0], v[1], v[2], 0.0f};
    x.q = NormalizeQuaternion({v[3], v[4], v[5], v[6]});
    return x;
}

// Reads the value of slot k through valueOf(curve), with 0 (1 for a rotation's w) for none.
template <class ValueOf>
void FillHumanPose(const ClipMuscleConstant& constant, ValueOf valueOf, HumanPose& pose)
{
    auto value = [&](int32_t slot) {
        const int32_t curve = GetClipSlotCurve(constant, slot);
        if (curve < 0)
            return slot < kClipBodyMuscleSlot && slot % kClipTransformSlotCount == 6 ? 1.0f : 0.0f;
        return valueOf(static_cast<uint32_t>(curve));
    };
    auto transform = [&](int32_t first, xform& x) {
        x.t = {value(first), value(first + 1), value(first + 2), 0.0f};
        x.q = NormalizeQuaternion({value(first + 3), value(first + 4), value(first + 5), value(first + 6)});
    };
    transform(kClipRootSlot, pose.m_RootX);
    pose.m_RootX.s = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int32_t g = 0; g < kHumanGoalCount; ++g)
        transform(kClipGoalSlot + kClipTransformSlotCount * g, pose.m_GoalArray[g].m_X);
    for (int32_t k = 0; k < kHumanDoFCount; ++k)
        pose.m_DoFArray[k] = value(kClipBodyMuscleSlot + k);
    for (int32_t k = 0; k < kHandDoFCount; ++k)
    {
        pose.m_LeftHandPose.m_DoFArray[k] = value(kClipLeftHandSlot + k);
        pose.m_RightHandPose.m_DoFArray[k] = value(kClipRightHandSlot + k);
    }
}
} // namespace

void InitClipMuscleSlotNames()
{
    std::call_once(s_SlotNamesFilled, &FillSlotNames);
}

const char* GetClipMuscleSlotName(int32_t slot)
{
    if (slot < 0 || slot >= kMuscleClipIndexCount)
        return "";
    return s_SlotNames[slot];
}

int32_t GetClipSlotCurve(const ClipMuscleConstant& constant, int32_t slot)
{
    if (slot < 0 || slot >= kMuscleClipIndexCount)
        return -1;
    const int32_t curve = constant.m_IndexArray[slot];
    if (curve < 0 || static_cast<uint32_t>(curve) >= GetClipMuscleCurveCount(constant))
        return -1;
    return curve;
}

bool ClipHasMotionCurves(const ClipMuscleConstant& constant)
{
    for (int32_t slot = kClipMotionSlot; slot < kClipMotionSlot + kClipTransformSlotCount; ++slot)
        if (GetClipSlotCurve(constant, slot) >= 0)
            return true;
    return false;
}

uint32_t GetClipMuscleCurveCount(const ClipMuscleConstant& constant)
{
    const Clip* clip = constant.m_Clip.Get();
    return clip != nullptr ? GetClipCurveCount(*clip) : 0;
}

xform EvaluateClipMotionX(const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime)
{
    return EvaluateTransformSlots(constant, memory, kClipMotionSlot, clipTime);
}

xform EvaluateClipRootX(const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime)
{
    return EvaluateTransformSlots(constant, memory, kClipRootSlot, clipTime);
}

xform EvaluateClipGoalX(const ClipMuscleConstant& constant, ClipMemory& memory, int32_t goalIndex, float clipTime)
{
    if (goalIndex < 0 || goalIndex >= kHumanGoalCount)
        return xform();
    return EvaluateTransformSlots(constant, memory, kClipGoalSlot + kClipTransformSlotCount * goalIndex, clipTime);
}

void HumanPoseFromClipValues(const ClipMuscleConstant& constant, const float* values, HumanPose& pose)
{
    FillHumanPose(constant, [values](uint32_t curve) { return values[curve]; }, pose);
}

void HumanPoseFromValueDeltaStart(const ClipMuscleConstant& constant, const ValueDelta* deltas, HumanPose& pose)
{
    const uint32_t count = deltas != nullptr ? constant.m_ValueArrayDeltaCount : 0;
    FillHumanPose(constant, [deltas, count](uint32_t curve) { return curve < count ? deltas[curve].m_Start : 0.0f; },
                  pose);
}

void HumanPoseFromClipStart(const ClipMuscleConstant& constant, HumanPose& pose)
{
    HumanPoseFromValueDeltaStart(constant, constant.m_ValueArrayDelta.Get(), pose);
}
} // namespace kinetra
