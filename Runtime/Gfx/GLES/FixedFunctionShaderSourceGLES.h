#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Gfx/GLES/FixedFunctionStateGLES.h"

// The GLSL texts that emulate the fixed-function pipeline for one key. Version 200 gives
// OpenGL ES 2.0 texts (attribute/varying), 300 and above "#version N es" texts (in/out).
// With uniform buffers the transforms live in the blocks "_ffTransform" and "_ffUVTransform".
std::string BuildVertexShaderSource(const FixedFunctionStateGLES& key, int glslVersion, bool uniformBuffers);
std::string BuildFragmentShaderSource(const FixedFunctionStateGLES& key, int glslVersion);

// How a combiner statement writes the colour: 0 the whole colour, 1 its rgb, 2 its alpha.
enum class CombinerMode : int
{
    Whole = 0,
    Color = 1,
    Alpha = 2,
};

// Appends the statement of one packed combiner of a stage (nothing for a dot3 combiner in
// the alpha slot). Unsupported operations are reported and written as a constant 1.
void AddCombinerStatement(std::string& text, int stage, uint32_t combiner, CombinerMode mode);
// Appends one argument: the operand applied to the source, with the mode's swizzle.
void AppendCombinerSource(std::string& text, int stage, CombinerMode mode, int operand, int source);
