#pragma once

// The engine side of KestoEngine.Transform: local and world values, matrices, conversions of
// points and directions, the hierarchy (parent, children, sibling order) and rotations.
void RegisterTransformBindings();
