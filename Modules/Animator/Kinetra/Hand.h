#pragma once
// The hand model: five fingers of three phalanges driven by 20 muscle values (finger x 4 +
// finger muscle), the names, the new-pose values and the setting of a hand pose on a skeleton.

#include "Modules/Animation/Kinetra/HumanPose.h"
#include "Modules/Animator/Kinetra/AvatarConstant.h"

namespace kinetra
{
constexpr int kHandFingerCount = 5;
constexpr int kHandPhalanxCount = 3;
constexpr int kHandFingerMuscleCount = 4;

// The index is the caller's to keep in range.
const char* HandFingerName(int32_t index);
const char* HandPhalanxName(int32_t index);
const char* HandFingerMuscleName(int32_t index);

void HandPoseInit(HandPose& pose);
// The 20 muscle values only.
void HandPoseCopyMuscles(const HandPose& source, HandPose& destination);

// Sets the local rotation of every mapped phalanx from the hand's muscle values; positions and
// scales stay.
void HandPoseToSkeleton(const Hand& hand, const Skeleton& skeleton, const float* muscles, SkeletonPose& pose);
} // namespace kinetra
