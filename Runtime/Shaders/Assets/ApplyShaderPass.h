#pragma once

#include <cstdint>

class Shader;
class ShaderPass;
class ShaderPropertySheet;
class ShaderChannelMap;

// Sets up one pass of the shader on the current device: render states, the stencil state
// (unless the caller holds its own), programs with their values or the fixed-function
// lighting, colour, textures and fog. The properties may be null (global values only); the
// keyword mask is the set the variant was chosen for. Answers the vertex channels the pass
// reads, or null when it cannot be used (no device, or the pass was refused).
const ShaderChannelMap* ApplyShaderPass(ShaderPass& pass, const ShaderPropertySheet* properties, uint64_t keywordMask,
                                        Shader& shader);
