#pragma once
// The animator module: fills the animation module's place in the engine's module table with
// the clip classes and what the animator's runtime adds on top of them.

#include "Modules/Animator/AnimatorClasses.h"

// The animation module's classes and the animator's assets, then the animator runtime's start-up
// (the former field names of its constants, the plug table).
void RegisterAnimatorClasses();
void InstallAnimatorModule();
