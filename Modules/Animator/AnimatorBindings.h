#pragma once

#include <cstdint>

// The internal calls of the scripts' Animator and AnimationInfo.
void RegisterAnimatorBindings();

// The report of a failed parameter set from a script: statuses 1, 2 and 4 log their text with the
// parameter's name; the others say nothing.
void AnimatorParameterCurveGuard(int32_t status, const char* parameterName);
