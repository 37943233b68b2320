#pragma once
// Root motion of a clip played by a generic avatar: how far, and how much about the vertical
// axis, the clip's motion transform moved between the state's previous and current time.

#include "Modules/Animator/Kinetra/ClipMuscle.h"
#include "Modules/Animator/Kinetra/MotionOutput.h"

namespace kinetra
{
// Writes "m_DX", "m_MotionX", "m_MotionStartX" and "m_MotionStopX"; a clip without a
// "MotionT.x" curve leaves an identity delta and motion and the references as they were.
void ComputeGenericClipMotion(const ClipMuscleConstant& constant, const ClipMotionInput& input, MotionOutput& output,
                              ClipMemory& memory);
} // namespace kinetra
