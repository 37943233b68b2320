#include "Modules/Animator/Kinetra/HumanToSkeleton.h"

#include "Modules/Animator/Kinetra/Hand.h"
#include "Modules/Animator/Kinetra/HumanModel.h"
#include "Modules/Animator/Kinetra/HumanPoseOps.h"
#include "Modules/Animator/Kinetra/PoseMath.h"
#include "Modules/Animator/Kinetra/Skeleton.h"
#include "Modules/Animator/Kinetra/SkeletonAxes.h"

namespace kinetra
{
namespace
{
// Without a shoulder, the arm takes this share of the shoulder's down-up and front-back.
constexpr float kShoulderDownUpToArm = 0.15f;
constexpr float kShoulderFrontBackToArm = 0.28125f;

bool IsMapped(const Human& human, int32_t bone)
{
    return human.m_HumanBoneIndex[bone] >= 0;
}

void MoveMuscle(HumanPose& pose, int to, int from, float share)
{
    pose.m_DoFArray[to] += share * pose.m_DoFArray[from];
    pose.m_DoFArray[from] = 0.0f;
}

// The global position of a bone, or fallback for a bone the avatar lacks.
float4 BonePosition(const Human& human, const SkeletonPose& global, int32_t bone, const float4& fallback)
{
    const int32_t node = human.m_HumanBoneIndex[bone];
    return node >= 0 ? global.m_X.Get()[node].t : fallback;
}

float4 Midpoint(const float4& a, const float4& b)
{
    return (a + b) * 0.5f;
}

// The point a bone's mass sits at.
float4 BoneMassPoint(const Human& human, const SkeletonPose& global, int32_t bone)
{
    const float4 own = BonePosition(human, global, bone, {});
    auto position = [&](int32_t other) { return BonePosition(human, global, other, own); };
    switch (bone)
    {
    case kHips:
        return (position(kLeftUpperLeg) + position(kRightUpperLeg) + position(kSpine)) * (1.0f / 3.0f);
    case kSpine:
        if (IsMapped(human, kChest))
            return Midpoint(own, position(kChest));
        return own * 0.1f + (position(kLeftUpperArm) + position(kRightUpperArm)) * 0.45f;
    case kChest:
        if (IsMapped(human, kNeck) && IsMapped(human, kLeftShoulder) && IsMapped(human, kRightShoulder))
            return (own + position(kNeck) + position(kLeftShoulder) + position(kRightShoulder)) * 0.25f;
        return (own + position(kLeftUpperArm) + position(kRightUpperArm)) * (1.0f / 3.0f);
    case kLeftUpperLeg:
        return Midpoint(own, position(kLeftLowerLeg));
    case kRightUpperLeg:
        return Midpoint(own, position(kRightLowerLeg));
    case kLeftLowerLeg:
        return Midpoint(own, position(kLeftFoot));
    case kRightLowerLeg:
        return Midpoint(own, position(kRightFoot));
    case kNeck:
        return Midpoint(own, position(kHead));
    case kLeftShoulder:
        return Midpoint(own, position(kLeftUpperArm));
    case kRightShoulder:
        return Midpoint(own, position(kRightUpperArm));
    case kLeftUpperArm:
        return Midpoint(own, position(kLeftLowerArm));
    case kRightUpperArm:
        return Midpoint(own, position(kRightLowerArm));
    case kLeftLowerArm:
        return Midpoint(own, position(kLeftHand));
    case kRightLowerArm:
        return Midpoint(own, position(kRightHand));
    default:
        return own;
    }
}

// The rotation of the frame whose columns are X, Y and Z (X and Z need not be unit length).
float4 FrameToQuaternion(const float4& X, const float4& Y, const float4& Z)
{
    const float m00 = X.x, m10 = X.y, m20 = X.z;
    const float m01 = Y.x, m11 = Y.y, m21 = Y.z;
    const float m02 = Z.x, m12 = Z.y, m22 = Z.z;
    float4 q;
    if (m00 >= 0.0f)
    {
        if (m11 + m22 >= 0.0f)
            q = {m21 - m12, m02 - m20, m10 - m01, 1.0f + m00 + m11 + m22};
        else
            q = {1.0f + m00 - m11 - m22, m01 + m10, m02 + m20, m21 - m12};
    }
    else if (m11 - m22 >= 0.0f)
        q = {m01 + m10, 1.0f - m00 + m11 - m22, m12 + m21, m02 - m20};
    else
        q = {m02 + m20, m12 + m21, 1.0f - m00 - m11 + m22, m10 - m01};
    return NormalizeQuaternion(q);
}
} // namespace

void HumanPoseFoldMissingBones(const Human& human, HumanPose& pose)
{
    if (!IsMapped(human, kNeck))
    {
        for (int k = 0; k < 3; ++k)
            MoveMuscle(pose, 9 + k, 6 + k, 1.0f);
    }
    if (!IsMapped(human, kChest))
    {
        for (int k = 0; k < 3; ++k)
            MoveMuscle(pose, 0 + k, 3 + k, 1.0f);
    }
    if (!IsMapped(human, kLeftShoulder))
    {
        MoveMuscle(pose, 36, 34, kShoulderDownUpToArm);
        MoveMuscle(pose, 37, 35, kShoulderFrontBackToArm);
    }
    if (!IsMapped(human, kRightShoulder))
    {
        MoveMuscle(pose, 45, 43, kShoulderDownUpToArm);
        MoveMuscle(pose, 46, 44, kShoulderFrontBackToArm);
    }
}

void HumanPoseToSkeletonRotations(const Human& human, const HumanPose& pose, SkeletonPose& local)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    if (skeleton == nullptr)
        return;
    for (int32_t bone = 1; bone < kHumanBoneCount; ++bone)
    {
        const int32_t node = human.m_HumanBoneIndex[bone];
        if (node < 0)
            continue;
        float4 values;
        float* components = &values.x;
        for (int axis = 0; axis < 3; ++axis)
        {
            const int32_t muscle = HumanBoneMuscle(bone, axis);
            components[axis] = muscle >= 0 ? pose.m_DoFArray[muscle] : 0.0f;
        }
        SkeletonSetDoF(*skeleton, local, values, node);
    }
    if (human.m_HasLeftHand && !human.m_LeftHand.IsNull())
        HandPoseToSkeleton(*human.m_LeftHand, *skeleton, pose.m_LeftHandPose.m_DoFArray.m_Data, local);
    if (human.m_HasRightHand && !human.m_RightHand.IsNull())
        HandPoseToSkeleton(*human.m_RightHand, *skeleton, pose.m_RightHandPose.m_DoFArray.m_Data, local);
}

float4 HumanCenterOfMass(const Human& human, const SkeletonPose& global)
{
    float4 sum{};
    float mass = 0.0f;
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        if (!IsMapped(human, bone))
            continue;
        sum = sum + BoneMassPoint(human, global, bone) * human.m_HumanBoneMass[bone];
        mass += human.m_HumanBoneMass[bone];
    }
    if (!(mass > 0.0f))
        return {};
    const float4 center = sum * (1.0f / mass);
    return {center.x, center.y, center.z, 0.0f};
}

float4 HumanBodyOrientation(const Human& human, const SkeletonPose& global)
{
    const float4 leftLeg = BonePosition(human, global, kLeftUpperLeg, {});
    const float4 rightLeg = BonePosition(human, global, kRightUpperLeg, {});
    const float4 leftArm = BonePosition(human, global, kLeftUpperArm, {});
    const float4 rightArm = BonePosition(human, global, kRightUpperArm, {});
    const float4 up = Normalize3(Midpoint(leftArm, rightArm) - Midpoint(leftLeg, rightLeg));
    const float4 right = Normalize3((rightLeg - leftLeg) + (rightArm - leftArm));
    const float4 q = FrameToQuaternion(Cross3(Cross3(up, right), up), up, Cross3(right, up));
    return QuaternionMultiplyNormalized(q, QuaternionConjugate(human.m_RootX.q));
}

void HumanPoseToSkeletonPose(const Human& human, const HumanPose& pose, const HumanPose* musclePose,
                             const xform& reference, HumanPose& workPose, SkeletonPose& local, SkeletonPose& global)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    const SkeletonPose* defaultPose = human.m_SkeletonPose.Get();
    if (skeleton == nullptr || defaultPose == nullptr || skeleton->m_Count == 0)
        return;
    if (&workPose != &pose)
        workPose = pose;
    workPose.m_RootX.t = workPose.m_RootX.t * human.m_Scale;
    workPose.m_RootX = XformMul(reference, workPose.m_RootX);
    const HumanPose& goalSource = musclePose != nullptr ? *musclePose : pose;
    for (int i = 0; i < kHumanGoalCount; ++i)
    {
        HumanGoal& goal = workPose.m_GoalArray[i];
        goal = goalSource.m_GoalArray[i];
        goal.m_X.t = goal.m_X.t * human.m_Scale;
        goal.m_X = XformMul(reference, goal.m_X);
    }
    // A foot goal marks the sole: the ankle sits a foot's length back along the goal's x axis.
    for (int i : {kLeftFootGoal, kRightFootGoal})
    {
        const int32_t node = HumanBoneNode(human, kHumanGoalLimb[i].end);
        const Axes* axes = node >= 0 ? SkeletonNodeAxes(*skeleton, node) : nullptr;
        if (axes == nullptr)
            continue;
        xform& x = workPose.m_GoalArray[i].m_X;
        x.t = x.t + QuaternionRotate(x.q, {-axes->m_Length * x.s.x, 0.0f, 0.0f, 0.0f});
    }

    CopySkeletonPose(*defaultPose, local);
    HumanPoseFoldMissingBones(human, workPose);
    HumanPoseToSkeletonRotations(human, workPose, local);
    SkeletonPoseLocalToGlobal(*skeleton, local, global);

    const int32_t hips = HumanBoneNode(human, kHips);
    if (hips >= 0)
    {
        const float4 center = HumanCenterOfMass(human, global);
        const float4 orientation = HumanBodyOrientation(human, global);
        const float4 inverse = QuaternionConjugate(orientation);
        const xform& hipsGlobal = global.m_X.Get()[hips];
        xform& hipsLocal = local.m_X.Get()[hips];
        hipsLocal.t = QuaternionRotate(inverse, hipsGlobal.t - center);
        hipsLocal.q = QuaternionMultiplyNormalized(inverse, hipsGlobal.q);
        hipsLocal.s = hipsGlobal.s;
    }
    if (musclePose != nullptr)
    {
        HumanPoseCopy(workPose, *musclePose, true);
        HumanPoseFoldMissingBones(human, workPose);
        HumanPoseToSkeletonRotations(human, workPose, local);
    }
    local.m_X.Get()[0] = workPose.m_RootX;
}

void HumanTwistSolve(const Human& human, SkeletonPose& local, SkeletonPose& global, int32_t boneA, int32_t boneB,
                     float weight)
{
    (void)global;
    const Skeleton* skeleton = human.m_Skeleton.Get();
    const int32_t a = HumanBoneNode(human, boneA);
    const int32_t b = HumanBoneNode(human, boneB);
    if (skeleton == nullptr || a < 0 || b < 0)
        return;
    xform* l = local.m_X.Get();
    const float4 oldA = l[a].q;
    const float4 oldB = l[b].q;
    const float4 values = SkeletonGetDoF(*skeleton, local, a);
    SkeletonSetDoF(*skeleton, local, {weight * values.x, values.y, values.z, 0.0f}, a);
    SkeletonAlignBoneAxis(*skeleton, oldA, l[a].q, a);
    l[b].q = QuaternionMultiplyNormalized(QuaternionMultiply(QuaternionConjugate(l[a].q), oldA), oldB);
}

void HumanDistributeTwist(const Human& human, SkeletonPose& local, SkeletonPose& global)
{
    HumanTwistSolve(human, local, global, kLeftLowerArm, kLeftHand, human.m_ForeArmTwist);
    HumanTwistSolve(human, local, global, kLeftUpperArm, kLeftLowerArm, human.m_ArmTwist);
    HumanTwistSolve(human, local, global, kRightLowerArm, kRightHand, human.m_ForeArmTwist);
    HumanTwistSolve(human, local, global, kRightUpperArm, kRightLowerArm, human.m_ArmTwist);
    HumanTwistSolve(human, local, global, kLeftLowerLeg, kLeftFoot, human.m_LegTwist);
    HumanTwistSolve(human, local, global, kLeftUpperLeg, kLeftLowerLeg, human.m_UpperLegTwist);
    HumanTwistSolve(human, local, global, kRightLowerLeg, kRightFoot, human.m_LegTwist);
    HumanTwistSolve(human, local, global, kRightUpperLeg, kRightLowerLeg, human.m_UpperLegTwist);
}
} // namespace kinetra
