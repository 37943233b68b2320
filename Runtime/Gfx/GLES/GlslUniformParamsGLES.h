#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <string>

class GpuProgramParamTable;
class ConstantBuffersGLES;
struct PropertyNamesSet;
struct BuiltinShaderParamValues;
struct UniformCacheGLES;

// The uniforms of a linked OpenGL ES program as parameter-table entries, and sending their
// values at draw time.

// The name a GL uniform is registered under: the engine's built-in name for the light and
// light-model uniforms the programs declare, else the GL name itself.
std::string GlslUniformRegisteredName(const std::string& glName);

// Enters the program's uniforms (and, with uniform buffers, its uniform blocks, block i
// bound to point i) into the table. Arrays become one parameter per element ("u0", "u1"...;
// at most 99). Samplers get units in table order when assigned (the program must then be
// current). Fog uniforms, "gl_" names and types without an engine kind are left out.
void FillUniformParams(GLuint program, GpuProgramParamTable& table, PropertyNamesSet* names,
                       bool assignSamplerUnits);

// Makes the program current, fills the table with sampler units and announces its uniform
// blocks to the device.
void FillProgramParams(GLuint program, GpuProgramParamTable& table, PropertyNamesSet* names);

// Sends the table's value parameters: from the packed values the table wrote when given
// (returns the position after them), else from the built-in values by name. Vectors go
// through the cache; 3 x 3 matrices are the upper left of their 4 x 4 value.
const uint8_t* ApplyProgramValues(UniformCacheGLES& cache, const GpuProgramParamTable& table,
                                  const BuiltinShaderParamValues* builtins, const uint8_t* packedValues);

// Past the constant-buffer values the table wrote after its own value parameters: where its
// texture records start.
const uint8_t* SkipConstantBufferValues(const GpuProgramParamTable& table, const uint8_t* packedValues);
// The same values written into the device's buffers of their blocks (with uniform buffers):
// they reach the program when the buffers are uploaded and bound before the draw.
const uint8_t* WriteConstantBufferValues(ConstantBuffersGLES& buffers, const GpuProgramParamTable& table,
                                        const uint8_t* packedValues);
