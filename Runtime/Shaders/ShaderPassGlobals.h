#pragma once

#include "Runtime/Gfx/GfxDeviceTypes.h"

// Process-wide switches every shader pass set-up reads. Main thread only.

// The fog mode passes apply unless their own fog mode overrides it.
FogMode GetGlobalFogMode();
void SetGlobalFogMode(FogMode mode);

// While true (the default) a pass applies its own stencil state; while false the caller's
// stencil state stays in force.
bool GetShaderPassStencilEnabled();
void SetShaderPassStencilEnabled(bool enabled);

// Whether the project renders in linear colour space: colours given in gamma space reach the
// property sheets converted to linear.
bool IsLinearColorSpace();
void SetLinearColorSpace(bool linear);
float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);
