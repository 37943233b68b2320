#pragma once
// Limb operations on a three-node chain (top, middle, end): the stretch toward a target out of
// reach, and the two-bone solver that bends and turns the limb so that its end reaches a target.

#include "Modules/Animator/Kinetra/AvatarConstant.h"

namespace kinetra
{
// Lengthens the limb by up to (1 + stretch) once the target lies beyond (1 - stretch) of its
// length, scaling the local positions of the middle and end nodes. The globals of the three
// nodes must be current.
void SkeletonStretchLimb(int32_t top, int32_t middle, int32_t end, const float4& target, float stretch,
                         SkeletonPose& local, const SkeletonPose& global);

// Weight 0 leaves both rotations as they were; weight 1 puts a reachable end on the target. The
// globals down to the end must be current; the top's global is left as the solve found it.
void SkeletonTwoBoneIK(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float4& target,
                       SkeletonPose& local, SkeletonPose& global, float weight);
} // namespace kinetra
