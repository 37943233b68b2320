#pragma once
// Measures of blend trees that size the evaluation buffers.

#include "Modules/Animator/Kinetra/ControllerConstant.h"

#include <cstdint>

namespace kinetra
{
// The largest number of leaves that can carry weight at once: a 1D node blends two neighbouring
// children at most, a 2D node all of them. 0 for a tree without nodes. Child indices that do not
// point past their parent, or beyond the nodes, are ignored.
uint32_t GetMaxBlendedClipCount(const BlendTreeConstant& tree);
} // namespace kinetra
