#pragma once

#include "Modules/Animation/AnimationClip.h"
#include "Modules/Animation/Motion.h"
#include "Runtime/Objects/ClassType.h"

// The animation module's classes; the animator, controllers, avatars and the legacy component
// keep their bare entries until they are built.

template <>
struct ClassType<Motion::kClassID>
{
    using type = Motion;
};

template <>
struct ClassType<AnimationClip::kClassID>
{
    using type = AnimationClip;
};

void RegisterAnimationClasses();
// Fills the module's place in the engine's module table.
void InstallAnimationModule();
