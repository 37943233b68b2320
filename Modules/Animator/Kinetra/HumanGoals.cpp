#include "Modules/Animator/Kinetra/HumanGoals.h"

#include "Modules/Animator/Kinetra/HumanModel.h"
#include "Modules/Animator/Kinetra/HumanToSkeleton.h"
#include "Modules/Animator/Kinetra/PoseMath.h"
#include "Modules/Animator/Kinetra/Skeleton.h"
#include "Modules/Animator/Kinetra/SkeletonLimb.h"

#include <cmath>
#include <initializer_list>

namespace kinetra
{
namespace
{
constexpr float kHalfPi = 1.5707963f;
constexpr int32_t kRootNode = 0;

const Axes* BoneAxes(const Human& human, int32_t bone)
{
    const int32_t node = HumanBoneNode(human, bone);
    const Skeleton* skeleton = human.m_Skeleton.Get();
    return node >= 0 && skeleton != nullptr ? SkeletonNodeAxes(*skeleton, node) : nullptr;
}

bool LimbMapped(const Human& human, const HumanGoalLimb& limb)
{
    return HumanBoneNode(human, limb.top) >= 0 && HumanBoneNode(human, limb.middle) >= 0 &&
           HumanBoneNode(human, limb.end) >= 0;
}

void ApplyGoalPositions(const Human& human, const Skeleton& skeleton, const HumanPose& pose, SkeletonPose& local,
                        SkeletonPose& global)
{
    for (int i = 0; i < kHumanGoalCount; ++i)
    {
        const HumanGoal& goal = pose.m_GoalArray[i];
        const HumanGoalLimb& limb = kHumanGoalLimb[i];
        if (!(goal.m_WeightT > 0.0f) || !LimbMapped(human, limb))
            continue;
        const float w = Clamp01(goal.m_WeightT);
        const int32_t top = HumanBoneNode(human, limb.top);
        const int32_t middle = HumanBoneNode(human, limb.middle);
        const int32_t end = HumanBoneNode(human, limb.end);
        SkeletonPoseLocalToGlobalChain(skeleton, local, global, end, kRootNode);
        const float4 endPosition = global.m_X.Get()[end].t;
        const float4 target = endPosition + (goal.m_X.t - endPosition) * w;
        const float stretch = i <= kRightFootGoal ? human.m_LegStretch : human.m_ArmStretch;
        SkeletonStretchLimb(top, middle, end, target, w * stretch, local, global);
        SkeletonPoseLocalToGlobalChain(skeleton, local, global, end, top);
        SkeletonTwoBoneIK(skeleton, top, middle, end, goal.m_X.t, local, global, w);
    }
}

void ApplyGoalRotations(const Human& human, const Skeleton& skeleton, const HumanPose& pose, SkeletonPose& local,
                        SkeletonPose& global)
{
    for (int i = 0; i < kHumanGoalCount; ++i)
    {
        const HumanGoal& goal = pose.m_GoalArray[i];
        const HumanGoalLimb& limb = kHumanGoalLimb[i];
        if (!(goal.m_WeightR > 0.0f) || !LimbMapped(human, limb))
            continue;
        const float w = Clamp01(goal.m_WeightR);
        const int32_t end = HumanBoneNode(human, limb.end);
        SkeletonPoseLocalToGlobalChain(skeleton, local, global, end, kRootNode);
        float4 r = HumanBoneToAxesRotation(human, limb.end, global.m_X.Get()[end].q);
        r = NormalizeQuaternion(r + (QuaternionAligned(r, goal.m_X.q) - r) * w);
        HumanSetGoalRotation(human, HumanAxesToBoneRotation(human, limb.end, r), i, local, global);
    }
}

// The look-at: the wanted look direction, limited by the clamp lane, is reached in stages: the
// body lane turns spine and chest, the head lane neck and head, the eyes lane each eye. Each
// stage turns its bones in world space by their share of what is left between the look
// direction and the wanted one, so the stages add up without overshooting.
struct LookAtFrame
{
    // The look direction in the head's frame, from the default pose's body orientation.
    float4 headForward;
    float4 leftEyeForward;
    float4 rightEyeForward;
};

float4 DefaultBodyForward(const Human& human, const Skeleton& skeleton, const SkeletonPose& defaultPose)
{
    auto position = [&](int32_t bone) {
        const int32_t node = HumanBoneNode(human, bone);
        return node >= 0 ? SkeletonPoseComputeGlobal(skeleton, defaultPose, node).t : float4{};
    };
    const float4 up = Normalize3(position(kLeftUpperArm) + position(kRightUpperArm) - position(kLeftUpperLeg) -
                                 position(kRightUpperLeg));
    const float4 right = Normalize3(position(kRightUpperLeg) - position(kLeftUpperLeg) + position(kRightUpperArm) -
                                    position(kLeftUpperArm));
    return Normalize3(Cross3(right, up));
}

float4 ForwardInBone(const Human& human, const Skeleton& skeleton, const SkeletonPose& defaultPose, int32_t bone,
                     const float4& bodyForward)
{
    const int32_t node = HumanBoneNode(human, bone);
    if (node < 0)
        return bodyForward;
    const float4 q = SkeletonPoseComputeGlobal(skeleton, defaultPose, node).q;
    return QuaternionRotate(QuaternionConjugate(q), bodyForward);
}

// Turns a bone in world space by turn and keeps its local pose in step.
void TurnBone(const Skeleton& skeleton, int32_t node, const float4& turn, SkeletonPose& local, SkeletonPose& global)
{
    xform* g = global.m_X.Get();
    g[node].q = QuaternionMultiplyNormalized(turn, g[node].q);
    const int32_t parent = SkeletonParent(skeleton, node);
    const float4 parentRotation = parent >= 0 ? g[parent].q : float4{0.0f, 0.0f, 0.0f, 1.0f};
    local.m_X.Get()[node].q = QuaternionMultiplyNormalized(QuaternionConjugate(parentRotation), g[node].q);
}

// The rotation from the look direction to the wanted one, weighted by share.
float4 LookTurn(const float4& look, const float4& wanted, float share)
{
    return QuaternionWeight(QuaternionArc(look, wanted), share);
}

void ApplyLookAt(const Human& human, const Skeleton& skeleton, const HumanPose& pose, SkeletonPose& local,
                 SkeletonPose& global)
{
    const int32_t head = HumanBoneNode(human, kHead);
    const SkeletonPose* defaultPose = human.m_SkeletonPose.Get();
    const float clamp = Clamp01(pose.m_LookAtWeight.x);
    const float body = Clamp01(pose.m_LookAtWeight.y);
    const float headWeight = Clamp01(pose.m_LookAtWeight.z);
    const float eyes = Clamp01(pose.m_LookAtWeight.w);
    if (head < 0 || defaultPose == nullptr || !(body > 0.0f || headWeight > 0.0f || eyes > 0.0f))
        return;
    const int32_t leftEye = HumanBoneNode(human, kLeftEye);
    const int32_t rightEye = HumanBoneNode(human, kRightEye);
    const bool bothEyes = leftEye >= 0 && rightEye >= 0;

    const float4 bodyForward = DefaultBodyForward(human, skeleton, *defaultPose);
    const float4 headForward = ForwardInBone(human, skeleton, *defaultPose, kHead, bodyForward);
    const xform* g = global.m_X.Get();
    auto update = [&] {
        SkeletonPoseLocalToGlobalChain(skeleton, local, global, head, kRootNode);
        if (bothEyes)
        {
            SkeletonPoseLocalToGlobalChain(skeleton, local, global, leftEye, head);
            SkeletonPoseLocalToGlobalChain(skeleton, local, global, rightEye, head);
        }
    };
    auto origin = [&] { return bothEyes ? (g[leftEye].t + g[rightEye].t) * 0.5f : g[head].t; };
    auto look = [&] { return QuaternionRotate(g[head].q, headForward); };
    update();

    // The wanted direction, limited to a cone about the current look direction.
    const float4 startLook = look();
    float4 wanted = Normalize3(pose.m_LookAtPosition - origin());
    if (Dot3(wanted, wanted) == 0.0f)
        return;
    float4 full = QuaternionArc(startLook, wanted);
    const float limitHalfAngle = (1.0f - clamp) * kHalfPi;
    if (full.w < std::cos(limitHalfAngle))
    {
        const float4 axis = Normalize3(full);
        full = QuaternionAxisAngle(axis, 2.0f * limitHalfAngle);
        wanted = QuaternionRotate(full, startLook);
    }

    // A stage turns the look by weight of what was left before it, shared evenly by its mapped
    // bones: bone k brings the stage to weight * k / count, taken from what is left before it.
    auto stage = [&](std::initializer_list<int32_t> bones, float weight) {
        int count = 0;
        for (int32_t bone : bones)
            count += HumanBoneNode(human, bone) >= 0 ? 1 : 0;
        int turned = 0;
        for (int32_t bone : bones)
        {
            const int32_t node = HumanBoneNode(human, bone);
            if (node < 0)
                continue;
            const float before = weight * static_cast<float>(turned) / static_cast<float>(count);
            const float after = weight * static_cast<float>(turned + 1) / static_cast<float>(count);
            const float share = 1.0f - before < 1e-6f ? 1.0f : (after - before) / (1.0f - before);
            TurnBone(skeleton, node, LookTurn(look(), wanted, share), local, global);
            update();
            ++turned;
        }
    };
    // With a Chest the body lane is halved between spine and chest; without, the spine takes it.
    if (body > 0.0f)
        stage({kSpine, kChest}, body);
    if (headWeight > 0.0f)
    {
        // What the body left is shared by neck and head.
        stage({kNeck, kHead}, headWeight);
    }
    if (eyes > 0.0f)
    {
        const float4 target = pose.m_LookAtPosition;
        for (int32_t bone : {kLeftEye, kRightEye})
        {
            const int32_t node = HumanBoneNode(human, bone);
            if (node < 0)
                continue;
            const float4 eyeForward = ForwardInBone(human, skeleton, *defaultPose, bone, bodyForward);
            const float4 eyeLook = QuaternionRotate(g[node].q, eyeForward);
            const float4 eyeWanted = Normalize3(target - g[node].t);
            TurnBone(skeleton, node, LookTurn(eyeLook, eyeWanted, eyes), local, global);
        }
    }
}
} // namespace

float4 HumanBoneToAxesRotation(const Human& human, int32_t bone, const float4& q)
{
    const Axes* axes = BoneAxes(human, bone);
    return axes != nullptr ? QuaternionMultiplyNormalized(q, axes->m_PostQ) : q;
}

float4 HumanAxesToBoneRotation(const Human& human, int32_t bone, const float4& q)
{
    const Axes* axes = BoneAxes(human, bone);
    return axes != nullptr ? QuaternionMultiplyNormalized(q, QuaternionConjugate(axes->m_PostQ)) : q;
}

void HumanSetGoalRotation(const Human& human, const float4& rotation, int32_t goal, SkeletonPose& local,
                          SkeletonPose& global)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    const HumanGoalLimb& limb = kHumanGoalLimb[goal];
    const int32_t end = HumanBoneNode(human, limb.end);
    if (skeleton == nullptr || end < 0)
        return;
    const int32_t parent = SkeletonParent(*skeleton, end);
    const float4 parentRotation = parent >= 0 ? global.m_X.Get()[parent].q : float4{0.0f, 0.0f, 0.0f, 1.0f};
    local.m_X.Get()[end].q = QuaternionMultiplyNormalized(QuaternionConjugate(parentRotation), rotation);
    HumanTakeEndTwist(human, local, global, limb.middle, limb.end);
}

void HumanTakeEndTwist(const Human& human, SkeletonPose& local, SkeletonPose& global, int32_t middleBone,
                       int32_t endBone)
{
    (void)global;
    const int32_t middle = HumanBoneNode(human, middleBone);
    const int32_t end = HumanBoneNode(human, endBone);
    const Axes* axes = BoneAxes(human, endBone);
    if (middle < 0 || end < 0 || axes == nullptr)
        return;
    xform* l = local.m_X.Get();
    // The end's rotation in its axes frame splits into a swing and a twist about x that share
    // one twist whichever side of the swing it stands on. The middle bone takes that twist as
    // a turn about its own bone (the line to the end node), so the end stays where it is and
    // keeps its world rotation. Only the part of the twist along the middle bone can move: an
    // end whose twist axis runs across the middle bone keeps the rest rather than leave its goal.
    const float4 boneDirection = Normalize3(l[end].t);
    const float4 twistAxis = QuaternionRotate(axes->m_PreQ, {1.0f, 0.0f, 0.0f, 0.0f});
    const float along = Dot3(boneDirection, twistAxis);
    if (Dot3(boneDirection, boneDirection) == 0.0f)
        return;
    const float4 r = QuaternionMultiplyNormalized(QuaternionMultiply(QuaternionConjugate(axes->m_PreQ), l[end].q),
                                                  axes->m_PostQ);
    const float twistAngle = 2.0f * std::atan2(r.x, r.w);
    const float4 turn = QuaternionAxisAngle(boneDirection, twistAngle * along);
    l[middle].q = QuaternionMultiplyNormalized(l[middle].q, turn);
    l[end].q = QuaternionMultiplyNormalized(QuaternionConjugate(turn), l[end].q);
}

void HumanApplyGoalsAndLookAt(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    if (skeleton == nullptr || skeleton->m_Count == 0)
        return;
    ApplyLookAt(human, *skeleton, pose, local, global);
    ApplyGoalPositions(human, *skeleton, pose, local, global);
    ApplyGoalRotations(human, *skeleton, pose, local, global);
}
} // namespace kinetra
