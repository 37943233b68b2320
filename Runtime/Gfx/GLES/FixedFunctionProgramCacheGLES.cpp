#include "Runtime/Gfx/GLES/FixedFunctionProgramCacheGLES.h"

#include "Runtime/Gfx/GLES/FixedFunctionProgramGLES.h"
#include "Runtime/Gfx/GLES/FixedFunctionShaderSourceGLES.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GlslShaderObjectsGLES.h"

namespace
{
template <typename Map, typename MakeText>
GLuint FindOrCompile(Map& shaders, const FixedFunctionStateGLES& key, GLenum kind, GlslLogKind logKind,
                     MakeText makeText)
{
    auto found = shaders.find(key);
    if (found != shaders.end())
        return found->second;
    const GLuint shader = GLES().CreateShader(kind);
    // Kept whether or not it compiled: a failing text fails again.
    CompileShaderObject(shader, logKind, makeText());
    shaders.emplace(key, shader);
    return shader;
}
} // namespace

FixedFunctionProgramGLES& FixedFunctionCacheGLES::FindOrCreate(const FixedFunctionStateGLES& key, int glslVersion,
                                                               bool uniformBuffers)
{
    auto found = programs.find(key);
    if (found != programs.end())
        return *found->second;
    const GLuint vertex = FindOrCompile(vertexShaders, key, GL_VERTEX_SHADER, kGlslLogVertexShader, [&] {
        return BuildVertexShaderSource(key, glslVersion, uniformBuffers);
    });
    const GLuint fragment = FindOrCompile(fragmentShaders, key, GL_FRAGMENT_SHADER, kGlslLogFragmentShader,
                                          [&] { return BuildFragmentShaderSource(key, glslVersion); });
    auto* program = new FixedFunctionProgramGLES(vertex, fragment);
    programs.emplace(key, program);
    return *program;
}

void FixedFunctionCacheGLES::Clear()
{
    for (auto& entry : programs)
        delete entry.second;
    programs.clear();
    const GLESDispatch& gl = GLES();
    for (auto& entry : vertexShaders)
        gl.DeleteShader(entry.second);
    vertexShaders.clear();
    for (auto& entry : fragmentShaders)
        gl.DeleteShader(entry.second);
    fragmentShaders.clear();
}

// The caches live as long as the process: a player that exits without destroying its device
// (a signal, the last frame's exit) keeps its programs, and no GL call may run from a static
// destructor after the context is gone.
FixedFunctionCacheGLES& GetFixedFunctionCacheGLES20()
{
    static FixedFunctionCacheGLES& cache = *new FixedFunctionCacheGLES;
    return cache;
}

FixedFunctionCacheGLES& GetFixedFunctionCacheGLES30()
{
    static FixedFunctionCacheGLES& cache = *new FixedFunctionCacheGLES;
    return cache;
}
