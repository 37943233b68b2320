#pragma once
// The algebra of human poses in muscle space, as layers, blend trees, transitions and additive
// clips combine them. Each works on the root, the four goal transforms, the 52 body muscles and
// both hands' 20 muscles; look-at, goal weights and the hands' grab values are left alone.
// Destinations may be one of the sources. Nothing allocates.

#include "Modules/Animation/Kinetra/HumanPose.h"
#include "Modules/Animator/Kinetra/ControllerConstant.h"

namespace kinetra
{
// Identity transforms, zero muscles.
void HumanPoseClear(HumanPose& pose);
// Muscles of body and hands; also the root and goals unless keepRootAndGoals.
void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool keepRootAndGoals = false);
// Each part copied where its bit is set, reset (zero, identity) where it is clear.
void HumanPoseCopyMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);
// Transforms a composed with b, muscles a + b.
void HumanPoseAdd(HumanPose& destination, const HumanPose& a, const HumanPose& b);
// Transforms a relative to b without scale, muscles a - b.
void HumanPoseSubtract(HumanPose& destination, const HumanPose& a, const HumanPose& b);
// Transforms weighted, muscles scaled.
void HumanPoseWeight(HumanPose& destination, const HumanPose& source, float weight);
// The weighted sum of count poses; weight missing from a sum below 1 pulls rotations toward
// the identity.
void HumanPoseBlend(HumanPose& destination, const HumanPose* const* poses, const float* weights, uint32_t count);
// The masked parts move toward the source by weight (taken whole from 1 on); nothing below 0.
void HumanPoseOverride(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask, float weight);
// The masked parts add the source weighted; nothing below 0.
void HumanPoseAdditive(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask, float weight);
// Mirrors the pose across the body's left-right plane in place.
void HumanPoseMirror(HumanPose& pose);
} // namespace kinetra
