#pragma once

// The native side of the scripts' KestoEngine.Animation (the legacy component, states found by
// name) and KestoEngine.AnimationState (a tracked reference to one state).
void RegisterLegacyAnimationBindings();
