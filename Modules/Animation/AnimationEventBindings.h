#pragma once

// The native side of KestoEngine.AnimationEvent (its record behind m_Ptr) and of
// KestoEngine.AnimationState (a tracked reference to a legacy state).
void RegisterAnimationBindings();
