#pragma once
// The pose's look-at and its four limb goals applied to the human's skeleton after the pose has
// become a skeleton pose: spine, chest, neck, head and eyes turn toward the look-at position,
// feet and hands are pulled to their goal positions (stretch, then the two-bone solver) and
// turned to their goal rotations.

#include "Modules/Animation/Kinetra/HumanPose.h"
#include "Modules/Animator/Kinetra/AvatarConstant.h"

namespace kinetra
{
// local is the human skeleton's local pose with node 0 placed; global is updated as needed.
void HumanApplyGoalsAndLookAt(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global);

// Between a bone's node rotation and the frame of its axes (rotation · post rotation).
float4 HumanBoneToAxesRotation(const Human& human, int32_t bone, const float4& q);
float4 HumanAxesToBoneRotation(const Human& human, int32_t bone, const float4& q);

// Sets the goal's end node to the world rotation and moves its twist into the middle bone. The
// global of the end node's parent must be current.
void HumanSetGoalRotation(const Human& human, const float4& rotation, int32_t goal, SkeletonPose& local,
                          SkeletonPose& global);
// Moves the end bone's twist about its bone axis into the middle bone as a turn about the middle
// bone itself: the end keeps its world rotation and its place, and is left without twist where
// its twist axis runs along the middle bone (a hand on its forearm).
void HumanTakeEndTwist(const Human& human, SkeletonPose& local, SkeletonPose& global, int32_t middleBone,
                       int32_t endBone);
} // namespace kinetra
