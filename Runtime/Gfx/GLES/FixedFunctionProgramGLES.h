#pragma once

#include "Runtime/Gfx/GLES/UniformCacheGLES.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"

#include <GLES2/gl2.h>

struct BuiltinShaderParamValues;

// A generated fixed-function program: the GL program linked from a cached vertex and fragment
// shader (owned by the shader caches), its parameter table and its uniform cache. The GL
// program is 0 when linking failed; such a program is kept so the key is not tried again.
class FixedFunctionProgramGLES
{
public:
    FixedFunctionProgramGLES(GLuint vertexShader, GLuint fragmentShader);
    ~FixedFunctionProgramGLES();
    FixedFunctionProgramGLES(const FixedFunctionProgramGLES&) = delete;
    FixedFunctionProgramGLES& operator=(const FixedFunctionProgramGLES&) = delete;

    // Makes the program current and sends the built-in values its table names.
    void Apply(const BuiltinShaderParamValues& values);

    GLuint GetProgram() const { return m_Program; }
    GLuint GetVertexShader() const { return m_VertexShader; }
    GLuint GetFragmentShader() const { return m_FragmentShader; }
    const GpuProgramParamTable& GetParams() const { return m_Params; }
    UniformCacheGLES& GetUniformCache() { return m_UniformCache; }
    // Set once the skipped draws of a failed program have been reported.
    bool& FailureReported() { return m_FailureReported; }

private:
    UniformCacheGLES m_UniformCache;
    GLuint m_Program = 0;
    GLuint m_VertexShader;
    GLuint m_FragmentShader;
    GpuProgramParamTable m_Params;
    bool m_FailureReported = false;
};
