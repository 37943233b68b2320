#pragma once
// A human pose in muscle space onto the human's skeleton: missing optional bones folded into
// their neighbours, muscles into bone rotations, the body placed so that its centre of mass and
// orientation match the pose's root, and limb twist spread along the limbs.

#include "Modules/Animation/Kinetra/HumanPose.h"
#include "Modules/Animator/Kinetra/AvatarConstant.h"

namespace kinetra
{
// Moves the muscles of a missing Neck, Chest or shoulder into their neighbours.
void HumanPoseFoldMissingBones(const Human& human, HumanPose& pose);
// The local rotations of every mapped bone but the Hips, and of the hands the human has.
void HumanPoseToSkeletonRotations(const Human& human, const HumanPose& pose, SkeletonPose& local);
// The mass-weighted mean of one point per mapped bone.
float4 HumanCenterOfMass(const Human& human, const SkeletonPose& global);
// The body's orientation from its hips and shoulders, relative to the human's root rotation.
float4 HumanBodyOrientation(const Human& human, const SkeletonPose& global);

// The whole conversion into local (global is a work pose left stale). musclePose, when given,
// supplies the goals and, after the body is placed, the muscles. workPose receives the pose with
// its root and goals in the reference's space.
void HumanPoseToSkeletonPose(const Human& human, const HumanPose& pose, const HumanPose* musclePose,
                             const xform& reference, HumanPose& workPose, SkeletonPose& local, SkeletonPose& global);

// Keeps weight of bone a's twist on a and moves the rest to its child b, whose world rotation
// stays. local and global are the human skeleton's poses.
void HumanTwistSolve(const Human& human, SkeletonPose& local, SkeletonPose& global, int32_t boneA, int32_t boneB,
                     float weight);
// The eight twist solves of arms and legs.
void HumanDistributeTwist(const Human& human, SkeletonPose& local, SkeletonPose& global);

// The human's skeleton node of a bone, -1 when absent.
inline int32_t HumanBoneNode(const Human& human, int32_t bone)
{
    return human.m_HumanBoneIndex[bone];
}
} // namespace kinetra
