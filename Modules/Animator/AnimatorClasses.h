#pragma once

#include "Modules/Animator/Animator.h"
#include "Modules/Animator/AnimatorController.h"
#include "Modules/Animator/AnimatorOverrideController.h"
#include "Modules/Animator/Avatar.h"
#include "Modules/Animator/RuntimeAnimatorController.h"
#include "Runtime/Objects/ClassType.h"

// The animator module's classes: the Animator component and the assets it plays.

template <>
struct ClassType<Animator::kClassID>
{
    using type = Animator;
};

template <>
struct ClassType<Avatar::kClassID>
{
    using type = Avatar;
};

template <>
struct ClassType<AnimatorController::kClassID>
{
    using type = AnimatorController;
};

template <>
struct ClassType<RuntimeAnimatorController::kClassID>
{
    using type = RuntimeAnimatorController;
};

template <>
struct ClassType<AnimatorOverrideController::kClassID>
{
    using type = AnimatorOverrideController;
};
