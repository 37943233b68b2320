#pragma once

// The native side of the script math types: interpolation, rotations, matrices, boxes and
// the colour-space curves, each over the engine's own math. Enters every call in the
// internal-call map; add it with AddInternalCallRegistration before the runtime starts.
void RegisterMathBindings();
