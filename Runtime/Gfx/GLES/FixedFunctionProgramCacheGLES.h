#pragma once

#include "Runtime/Gfx/GLES/FixedFunctionStateGLES.h"

#include <GLES2/gl2.h>

#include <map>

class FixedFunctionProgramGLES;

// The generated shaders and programs of one device type, keyed by the fixed-function state.
// A shader that failed to compile and a program that failed to link stay cached, so a key is
// never tried twice. Entries live until Clear.
struct FixedFunctionCacheGLES
{
    std::map<FixedFunctionStateGLES, FixedFunctionProgramGLES*, FixedFunctionProgramKeyLess> programs;
    std::map<FixedFunctionStateGLES, GLuint, FixedFunctionVertexKeyLess> vertexShaders;
    std::map<FixedFunctionStateGLES, GLuint, FixedFunctionFragmentKeyLess> fragmentShaders;

    // The program of the key, generating, compiling and linking what is missing.
    FixedFunctionProgramGLES& FindOrCreate(const FixedFunctionStateGLES& key, int glslVersion, bool uniformBuffers);
    // Deletes every shader and program and empties the maps.
    void Clear();
};

// The caches of the OpenGL ES 2.0 device.
FixedFunctionCacheGLES& GetFixedFunctionCacheGLES20();
// The caches of the version-300 texts with uniform blocks.
FixedFunctionCacheGLES& GetFixedFunctionCacheGLES30();
