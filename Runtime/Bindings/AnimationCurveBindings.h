#pragma once

// The native side of KestoEngine.AnimationCurve (its engine curve behind m_Ptr) and the
// transfer of script fields holding curves.
void RegisterAnimationCurveBindings();
