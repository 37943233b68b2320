#include "Modules/Animator/Kinetra/HumanPoseOps.h"

#include "Modules/Animator/Kinetra/HumanModel.h"
#include "Modules/Animator/Kinetra/PoseMath.h"

#include <utility>

namespace kinetra
{
namespace
{
// Calls f on the root, each goal transform, and each muscle array (body, left hand, right hand)
// of the destination and the matching parts of the sources, with the part's mask bit.
template <class TransformFunction, class MuscleFunction>
void ForEachPoseAlgebraPart(HumanPose& destination, TransformFunction transform, MuscleFunction muscles)
{
    transform(destination.m_RootX, [](const HumanPose& pose) -> const xform& { return pose.m_RootX; },
              kHumanPoseMaskRootBit);
    for (int i = 0; i < kHumanGoalCount; ++i)
        transform(destination.m_GoalArray[i].m_X,
                  [i](const HumanPose& pose) -> const xform& { return pose.m_GoalArray[i].m_X; },
                  kHumanPoseMaskFirstGoalBit + i);
    for (int k = 0; k < kHumanDoFCount; ++k)
        muscles(destination.m_DoFArray[k], [k](const HumanPose& pose) { return pose.m_DoFArray[k]; },
                kHumanPoseMaskFirstMuscleBit + k);
    for (int k = 0; k < kHandDoFCount; ++k)
    {
        muscles(destination.m_LeftHandPose.m_DoFArray[k],
                [k](const HumanPose& pose) { return pose.m_LeftHandPose.m_DoFArray[k]; }, kHumanPoseMaskLeftHandBit);
        muscles(destination.m_RightHandPose.m_DoFArray[k],
                [k](const HumanPose& pose) { return pose.m_RightHandPose.m_DoFArray[k]; },
                kHumanPoseMaskRightHandBit);
    }
}

// The difference of a relative to b, without scale.
xform XformSubtract(const xform& a, const xform& b)
{
    const float4 conjugate = QuaternionConjugate(b.q);
    xform result;
    result.t = QuaternionRotate(conjugate, a.t - b.t);
    result.q = QuaternionMultiplyNormalized(conjugate, a.q);
    return result;
}
} // namespace

void HumanPoseClear(HumanPose& pose)
{
    ForEachPoseAlgebraPart(
        pose, [](xform& x, auto, int) { x = xform{}; }, [](float& v, auto, int) { v = 0.0f; });
}

void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool keepRootAndGoals)
{
    ForEachPoseAlgebraPart(
        destination,
        [&](xform& x, auto part, int) {
            if (!keepRootAndGoals)
                x = part(source);
        },
        [&](float& v, auto part, int) { v = part(source); });
}

void HumanPoseCopyMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask)
{
    ForEachPoseAlgebraPart(
        destination, [&](xform& x, auto part, int bit) { x = HumanPoseMaskBit(mask, bit) ? part(source) : xform{}; },
        [&](float& v, auto part, int bit) { v = HumanPoseMaskBit(mask, bit) ? part(source) : 0.0f; });
}

void HumanPoseAdd(HumanPose& destination, const HumanPose& a, const HumanPose& b)
{
    ForEachPoseAlgebraPart(
        destination, [&](xform& x, auto part, int) { x = XformMul(part(a), part(b)); },
        [&](float& v, auto part, int) { v = part(a) + part(b); });
}

void HumanPoseSubtract(HumanPose& destination, const HumanPose& a, const HumanPose& b)
{
    ForEachPoseAlgebraPart(
        destination, [&](xform& x, auto part, int) { x = XformSubtract(part(a), part(b)); },
        [&](float& v, auto part, int) { v = part(a) - part(b); });
}

void HumanPoseWeight(HumanPose& destination, const HumanPose& source, float weight)
{
    ForEachPoseAlgebraPart(
        destination, [&](xform& x, auto part, int) { x = XformWeight(part(source), weight); },
        [&](float& v, auto part, int) { v = part(source) * weight; });
}

void HumanPoseBlend(HumanPose& destination, const HumanPose* const* poses, const float* weights, uint32_t count)
{
    float sum = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
        sum += weights[i];
    const float rest = Clamp01(1.0f - sum);
    ForEachPoseAlgebraPart(
        destination,
        [&](xform& x, auto part, int) {
            xform total;
            total.t = total.q = total.s = float4{};
            for (uint32_t i = 0; i < count; ++i)
            {
                const xform& value = part(*poses[i]);
                total.t = total.t + value.t * weights[i];
                total.q = total.q + QuaternionAligned(total.q, value.q) * weights[i];
                total.s = total.s + value.s * weights[i];
            }
            total.q = NormalizeQuaternion(total.q + float4{0.0f, 0.0f, 0.0f, rest});
            x = total;
        },
        [&](float& v, auto part, int) {
            float total = 0.0f;
            for (uint32_t i = 0; i < count; ++i)
                total += part(*poses[i]) * weights[i];
            v = total;
        });
}

void HumanPoseOverride(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask, float weight)
{
    if (!(weight > 0.0f))
        return;
    const bool full = weight >= 1.0f;
    ForEachPoseAlgebraPart(
        destination,
        [&](xform& x, auto part, int bit) {
            if (HumanPoseMaskBit(mask, bit))
                x = full ? part(source) : XformLerp(x, part(source), weight);
        },
        [&](float& v, auto part, int bit) {
            if (HumanPoseMaskBit(mask, bit))
                v = full ? part(source) : (1.0f - weight) * v + weight * part(source);
        });
}

void HumanPoseAdditive(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask, float weight)
{
    if (!(weight > 0.0f))
        return;
    ForEachPoseAlgebraPart(
        destination,
        [&](xform& x, auto part, int bit) {
            if (HumanPoseMaskBit(mask, bit))
                x = XformMul(x, XformWeight(part(source), weight));
        },
        [&](float& v, auto part, int bit) {
            if (HumanPoseMaskBit(mask, bit))
                v += part(source) * weight;
        });
}

namespace
{
// Spine and chest, then neck, head, eyes and jaw: which muscles change sign in a mirror.
constexpr float kMirrorCentreSigns[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
constexpr int kLeftLegFirstMuscle = 18;
constexpr int kRightLegFirstMuscle = 26;
constexpr int kLegMuscles = 8;
constexpr int kLeftArmFirstMuscle = 34;
constexpr int kRightArmFirstMuscle = 43;
constexpr int kArmMuscles = 9;
} // namespace

void HumanPoseMirror(HumanPose& pose)
{
    for (int k = 0; k < 18; ++k)
        pose.m_DoFArray[k] *= kMirrorCentreSigns[k];
    for (int k = 0; k < kLegMuscles; ++k)
        std::swap(pose.m_DoFArray[kLeftLegFirstMuscle + k], pose.m_DoFArray[kRightLegFirstMuscle + k]);
    for (int k = 0; k < kArmMuscles; ++k)
        std::swap(pose.m_DoFArray[kLeftArmFirstMuscle + k], pose.m_DoFArray[kRightArmFirstMuscle + k]);
    std::swap(pose.m_GoalArray[kLeftFootGoal].m_X, pose.m_GoalArray[kRightFootGoal].m_X);
    std::swap(pose.m_GoalArray[kLeftHandGoal].m_X, pose.m_GoalArray[kRightHandGoal].m_X);
    auto reflect = [](xform& x) {
        x.t.x = -x.t.x;
        x.q.y = -x.q.y;
        x.q.z = -x.q.z;
    };
    reflect(pose.m_RootX);
    for (HumanGoal& goal : pose.m_GoalArray)
        reflect(goal.m_X);
    // A reflected end bone faces backwards: half a turn brings its axes round again.
    constexpr float4 kFootTurn{0.0f, 1.0f, 0.0f, 0.0f};
    constexpr float4 kHandTurn{0.0f, 0.0f, 1.0f, 0.0f};
    for (int goal : {kLeftFootGoal, kRightFootGoal})
        pose.m_GoalArray[goal].m_X.q = QuaternionMultiplyNormalized(pose.m_GoalArray[goal].m_X.q, kFootTurn);
    for (int goal : {kLeftHandGoal, kRightHandGoal})
        pose.m_GoalArray[goal].m_X.q = QuaternionMultiplyNormalized(pose.m_GoalArray[goal].m_X.q, kHandTurn);
    std::swap(pose.m_LeftHandPose.m_DoFArray, pose.m_RightHandPose.m_DoFArray);
}
} // namespace kinetra
