#pragma once
// The check a controller constant passes once, after it is read and before any animator binds
// it: every index the state machines and blend trees follow while stepping (default and
// destination states, blend tree indices, clip positions of leaves, child nodes, 2D tables)
// lies inside what it indexes, so the steps themselves never check.

#include "Modules/Animator/Kinetra/ControllerConstant.h"

#include <cstdint>
#include <string>

namespace kinetra
{
// The first index found outside its array, described; empty when there is none. clipCount is
// the number of clips in the controller's clip list.
std::string FindControllerConstantFault(const ControllerConstant& constant, uint32_t clipCount);

// Logs one error naming the controller and answers false when the constant has a fault; its
// animators must then stay unbound.
bool ValidateControllerConstant(const ControllerConstant& constant, uint32_t clipCount, const char* controllerName);
} // namespace kinetra
