#pragma once
// Humanoid clip motion: the clip's pose with its root and goals expressed in the clip's motion
// frame, and its motion output (delta, previous feet in the previous motion frame, a matched
// target), with the loop pose and mirroring.

#include "Modules/Animator/Kinetra/ClipMuscle.h"
#include "Modules/Animator/Kinetra/MotionOutput.h"

namespace kinetra
{
// "m_PrevRootX" and the two previous feet at the input's previous time, as the clip stores them.
void EvaluatePreviousRootAndFeet(const ClipMuscleConstant& constant, const ClipMotionInput& input, MotionOutput& output,
                                 ClipMemory& memory);
// values: the clip sampled at the input's current time, one per curve. Writes the pose and
// "m_DX", "m_MotionX", the previous feet and "m_TargetX"; the rest of the output stays.
void ComputeHumanClipMotion(const ClipMuscleConstant& constant, const ClipMotionInput& input, const float* values,
                            MotionOutput& output, HumanPose& pose, ClipMemory& memory);
} // namespace kinetra
