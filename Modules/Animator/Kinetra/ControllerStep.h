#pragma once
// The controller step of an animator update: every state machine of the controller advances by
// the update's delta time, with the layers' timing weights and goto requests, and the triggers a
// finished transition consumed are reset. It also decides whether the feet get IK this update.

#include "Modules/Animator/Kinetra/AnimatorMemory.h"

namespace kinetra
{
// Nothing happens without a controller constant.
void ControllerStep(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                    AvatarWorkspace& workspace, const ControllerConstant* controller, const AnimationSet& set);
} // namespace kinetra
