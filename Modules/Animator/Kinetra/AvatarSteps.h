#pragma once
// The avatar's steps around the motion evaluation: the root moved by the evaluated root motion;
// for a human the blended pose turned into its skeleton's local pose with the feet's IK, the
// look-at and goals solved on it, and the limbs twisted and written into the avatar's skeleton
// pose; the skeleton pose built from evaluated values (and back) for animators without a
// transform hierarchy. Each ends at its first check when a record it needs is absent.

#include "Modules/Animator/Kinetra/AnimatorMemory.h"

#include <cstdint>

namespace kinetra
{
enum class Foot
{
    kLeft,
    kRight,
};

void AvatarRootStep(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace);
void AvatarHumanPoseStep(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                         AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller);
// After the human pose step has put the goals in world space.
void AvatarFeetStep(Foot foot, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                    AvatarWorkspace& workspace, AvatarOutput& output);
void AvatarGoalsStep(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                     AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller);
void AvatarHumanSkeletonStep(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                             AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller);

// valueMap: per node three value indices (position, rotation, scale), -1 where the default
// pose's part stays. Nodes before firstNode and nodes whose skip entry is not -1 are left alone.
void SkeletonPoseFromValues(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
                            const int32_t* valueMap, SkeletonPose& pose, const int32_t* skipMap, uint32_t firstNode);
// The parts of the first nodeCount nodes that have a value index.
void ValuesFromSkeletonPose(uint32_t nodeCount, const SkeletonPose& pose, const int32_t* valueMap, ValueArray& values);
} // namespace kinetra
