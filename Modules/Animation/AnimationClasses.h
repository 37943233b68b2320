#pragma once

#include "Modules/Animation/Animation.h"
#include "Modules/Animation/AnimationClip.h"
#include "Modules/Animation/Motion.h"
#include "Runtime/Objects/ClassType.h"

// The animation module's classes: clips and the legacy Animation component; the animator,
// controllers and avatars keep their bare entries until they are built.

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

template <>
struct ClassType<Animation::kClassID>
{
    using type = Animation;
};

// The legacy component and the clip, the head of the module's class list; the animator module
// follows them with its own classes and Motion.
void RegisterAnimationClipClasses();
// The list without the animator: the clip classes, then Motion.
void RegisterAnimationClasses();
// Fills the module's place in the engine's module table: its classes and its internal calls.
void RegisterAnimationModule();
