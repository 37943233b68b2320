#include "Modules/Animator/Kinetra/AvatarSteps.h"

#include "Modules/Animator/Kinetra/HumanGoals.h"
#include "Modules/Animator/Kinetra/HumanModel.h"
#include "Modules/Animator/Kinetra/HumanPoseOps.h"
#include "Modules/Animator/Kinetra/HumanToSkeleton.h"
#include "Modules/Animator/Kinetra/PoseMath.h"
#include "Modules/Animator/Kinetra/Skeleton.h"

#include <algorithm>

namespace kinetra
{
namespace
{
// The human skeleton's three work poses, when the avatar is human and they were made for it.
struct HumanWorkPoses
{
    const Human* human = nullptr;
    const Skeleton* skeleton = nullptr;
    SkeletonPose* a = nullptr;
    SkeletonPose* b = nullptr;
    SkeletonPose* c = nullptr;

    bool Valid() const { return human != nullptr; }
};

HumanWorkPoses GetHumanWorkPoses(const AvatarConstant& avatar, const AvatarWorkspace& workspace)
{
    HumanWorkPoses poses;
    if (!AvatarIsHuman(avatar))
        return poses;
    const Human& human = *avatar.m_Human.Get();
    const Skeleton& skeleton = *human.m_Skeleton.Get();
    SkeletonPose* all[] = {workspace.m_BodySkeletonPoseWs, workspace.m_BodySkeletonPoseWsA,
                           workspace.m_BodySkeletonPoseWsB};
    for (SkeletonPose* pose : all)
        if (pose == nullptr || pose->m_Count < skeleton.m_Count)
            return poses;
    poses.human = &human;
    poses.skeleton = &skeleton;
    poses.a = all[0];
    poses.b = all[1];
    poses.c = all[2];
    return poses;
}

bool HasHumanOutput(const AvatarOutput& output)
{
    return output.m_HumanPoseBaseOutput != nullptr && output.m_HumanPoseOutput != nullptr;
}

int32_t PoseValueIndex(const int32_t* valueMap, uint32_t node, int part, uint32_t count)
{
    const int32_t index = valueMap[3 * node + part];
    return index >= 0 && static_cast<uint32_t>(index) < count ? index : -1;
}
} // namespace

void AvatarRootStep(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace)
{
    (void)input;
    (void)workspace;
    const bool human = AvatarIsHuman(avatar);
    if ((!human && !AvatarHasRootMotionBone(avatar)) || output.m_MotionOutput == nullptr)
        return;
    xform delta = output.m_MotionOutput->m_DX;
    if (human)
        delta.t = delta.t * avatar.m_Human.Get()->m_Scale;
    memory.m_AvatarX = XformMul(memory.m_AvatarX, delta);
}

void AvatarHumanPoseStep(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                         AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    const HumanWorkPoses poses = GetHumanWorkPoses(avatar, workspace);
    if (controller == nullptr || !poses.Valid() || !HasHumanOutput(output) || workspace.m_HumanPoseWs == nullptr)
        return;
    HumanPose& muscles = *workspace.m_HumanPoseWs;
    HumanPoseInit(muscles);
    const xform reference = memory.m_AvatarX;
    const HumanPose* musclePose = nullptr;
    // With layers above the base, the goals and muscles come from the mixed pose while the body
    // is placed from the base.
    if (controller->m_LayerCount >= 2)
    {
        HumanPoseCopy(muscles, *output.m_HumanPoseOutput);
        musclePose = &muscles;
    }
    HumanPoseToSkeletonPose(*poses.human, *output.m_HumanPoseBaseOutput, musclePose, reference,
                            *output.m_HumanPoseOutput, *poses.a, *poses.b);
    if (workspace.m_IKOnFeet)
    {
        AvatarFeetStep(Foot::kLeft, avatar, input, memory, workspace, output);
        AvatarFeetStep(Foot::kRight, avatar, input, memory, workspace, output);
    }
}

void AvatarFeetStep(Foot foot, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                    AvatarWorkspace& workspace, AvatarOutput& output)
{
    (void)input;
    (void)workspace;
    if (!AvatarIsHuman(avatar) || output.m_HumanPoseOutput == nullptr)
        return;
    const Human& human = *avatar.m_Human.Get();
    const bool left = foot == Foot::kLeft;
    HumanGoal& goal = output.m_HumanPoseOutput->m_GoalArray[left ? 0 : 1];
    goal.m_WeightT = 1.0f;
    goal.m_WeightR = 1.0f;
    const float spacing = (left ? -1.0f : 1.0f) * human.m_Scale * human.m_FeetSpacing;
    const float4 v = QuaternionRotate(goal.m_X.q, {0.0f, 0.0f, spacing, 0.0f});
    // In the ground plane: the height stays.
    goal.m_X.t = goal.m_X.t + memory.m_AvatarX.s * float4{v.x, 0.0f, v.z, 0.0f};
}

void AvatarGoalsStep(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                     AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    (void)input;
    const HumanWorkPoses poses = GetHumanWorkPoses(avatar, workspace);
    if (controller == nullptr || !poses.Valid() || !HasHumanOutput(output))
        return;
    HumanPose& pose = *output.m_HumanPoseOutput;
    const float4& lookAt = pose.m_LookAtWeight;
    bool anyIK = lookAt.x > 0.0f || lookAt.y > 0.0f || lookAt.z > 0.0f || lookAt.w > 0.0f;
    for (int g = 0; g < kHumanGoalCount && !anyIK; ++g)
        anyIK = pose.m_GoalArray[g].m_WeightT > 0.0f || pose.m_GoalArray[g].m_WeightR > 0.0f;

    poses.a->m_X[0] = pose.m_RootX;
    if (anyIK)
    {
        SkeletonPoseLocalToGlobal(*poses.skeleton, *poses.a, *poses.b);
        HumanApplyGoalsAndLookAt(*poses.human, pose, *poses.a, *poses.b);
    }
    memory.m_LeftFootX = pose.m_GoalArray[0].m_X;
    memory.m_RightFootX = pose.m_GoalArray[1].m_X;
    // Goals and look-at hold for one IK pass only.
    pose.m_LookAtWeight = {0.0f, 0.0f, 0.0f, 0.0f};
    for (HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_WeightT = 0.0f;
        goal.m_WeightR = 0.0f;
    }
}

void AvatarHumanSkeletonStep(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                             AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    (void)input;
    (void)controller;
    const HumanWorkPoses poses = GetHumanWorkPoses(avatar, workspace);
    const Skeleton* avatarSkeleton = avatar.m_AvatarSkeleton.Get();
    const SkeletonPose* avatarPose = avatar.m_AvatarSkeletonPose.Get();
    const int32_t* humanToAvatar = avatar.m_HumanSkeletonIndexArray.Get();
    SkeletonPose* out = output.m_SkeletonPoseOutput;
    if (!poses.Valid() || avatarSkeleton == nullptr || avatarPose == nullptr || humanToAvatar == nullptr ||
        out == nullptr || avatar.m_HumanSkeletonIndexCount == 0 || poses.skeleton->m_Count < 2 ||
        out->m_Count < avatarSkeleton->m_Count || avatarPose->m_Count < avatarSkeleton->m_Count)
        return;
    const int32_t d = humanToAvatar[0];
    if (d < 0 || static_cast<uint32_t>(d) >= avatarSkeleton->m_Count)
        return;
    const Skeleton& humanSkeleton = *poses.skeleton;
    SkeletonPose& b = *poses.b;

    CopySkeletonPose(*poses.a, b);
    HumanDistributeTwist(*poses.human, b, *poses.c);
    CopySkeletonPose(*avatarPose, *out);
    out->m_X[0] = memory.m_AvatarX;
    // The hips are placed under the avatar node that carries the human's root, keeping their
    // global placement.
    SkeletonPoseLocalToGlobalChain(*avatarSkeleton, *out, *out, d, 0);
    SkeletonPoseLocalToGlobalChain(humanSkeleton, b, b, 1, 1);
    b.m_X[0] = out->m_X[d];
    SkeletonPoseGlobalToLocalChain(*avatarSkeleton, *out, *out, d, 0);
    SkeletonPoseGlobalToLocalChain(humanSkeleton, b, b, 1, 1);
    b.m_X[0] = out->m_X[d];
    CopySkeletonPoseByIndex(b, *out, avatar.m_HumanSkeletonIndexCount, humanToAvatar);
}

void SkeletonPoseFromValues(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
                            const int32_t* valueMap, SkeletonPose& pose, const int32_t* skipMap, uint32_t firstNode)
{
    const uint32_t count = std::min({skeleton.m_Count, defaultPose.m_Count, pose.m_Count});
    for (uint32_t a = firstNode; a < count; ++a)
    {
        if (skipMap != nullptr && skipMap[a] != -1)
            continue;
        const xform& fallback = defaultPose.m_X[a];
        xform& x = pose.m_X[a];
        const int32_t p = valueMap != nullptr ? PoseValueIndex(valueMap, a, 0, values.m_PositionCount) : -1;
        const int32_t r = valueMap != nullptr ? PoseValueIndex(valueMap, a, 1, values.m_QuaternionCount) : -1;
        const int32_t s = valueMap != nullptr ? PoseValueIndex(valueMap, a, 2, values.m_ScaleCount) : -1;
        x.t = p >= 0 ? values.m_PositionValues[p] : fallback.t;
        x.q = r >= 0 ? values.m_QuaternionValues[r] : fallback.q;
        x.s = s >= 0 ? values.m_ScaleValues[s] : fallback.s;
    }
}

void ValuesFromSkeletonPose(uint32_t nodeCount, const SkeletonPose& pose, const int32_t* valueMap, ValueArray& values)
{
    if (valueMap == nullptr)
        return;
    const uint32_t count = std::min(nodeCount, pose.m_Count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t p = PoseValueIndex(valueMap, i, 0, values.m_PositionCount);
        const int32_t r = PoseValueIndex(valueMap, i, 1, values.m_QuaternionCount);
        const int32_t s = PoseValueIndex(valueMap, i, 2, values.m_ScaleCount);
        if (p >= 0)
            values.m_PositionValues[p] = pose.m_X[i].t;
        if (r >= 0)
            values.m_QuaternionValues[r] = pose.m_X[i].q;
        if (s >= 0)
            values.m_ScaleValues[s] = pose.m_X[i].s;
    }
}
} // namespace kinetra
