#pragma once
// The animator module: fills the animation module's place in the engine's module table with
// the clip classes and what the animator's runtime adds on top of them.

// The animation module's classes, then the animator runtime's start-up (the former field names
// of its constants).
void RegisterAnimatorClasses();
void InstallAnimatorModule();
