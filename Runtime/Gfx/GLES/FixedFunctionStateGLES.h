#pragma once

#include "Runtime/Gfx/FixedFunctionState.h"

#include <cstdint>

class DeviceStateGLES;

// The OpenGL ES devices fill the shared fixed-function key; their generated texts hold at most
// four lights.
using FixedFunctionStateGLES = FixedFunctionState;
constexpr int kMaxGeneratedLightsGLES = 4;

// Builds the key of the coming draw from the state block and the device's fog mode (-1 counts
// as none). Reports "Unsupported color material mode" for a mode other than 0, 1 and 2.
void BuildFixedFunctionKey(const DeviceStateGLES& state, int fogMode, FixedFunctionStateGLES& out);

// The order of the program cache (the shader caches use the shared orders): the fields either
// text depends on.
struct FixedFunctionProgramKeyLess
{
    bool operator()(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) const;
};
