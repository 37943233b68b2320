#include "Runtime/Gfx/GLES/TransformFeedbackPrograms.h"

#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Gfx/GLES/DeviceStateGLES.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"
#include "Runtime/Gfx/GLES/TFMethod.h"

#include <map>

namespace tf_programs
{
constexpr GLsizei kInfoLogBytes = 512;
// Pending errors are cleared after a program is made; a context that keeps reporting one is
// not waited on for ever.
constexpr int kMaxClearedErrors = 16;

constexpr const char kFragmentSource[] =
    "#version 300 es\n\nprecision lowp float;\nout vec4 outcol;\nvoid main(void) { outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n";

// Only the thread that owns the context skins: the cache and the fragment shader are shared
// without a lock.
std::map<uint64_t, TransformFeedbackProgram>& Cache()
{
    static std::map<uint64_t, TransformFeedbackProgram> cache;
    return cache;
}

GLuint g_FragmentShader = 0;

bool CompileShader(GLuint shader, const char* source, const char* failureFormat)
{
    const GLESDispatch& gl = GLES();
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return true;
    char log[kInfoLogBytes] = {};
    GLsizei length = 0;
    gl.GetShaderInfoLog(shader, kInfoLogBytes, &length, log);
    log[kInfoLogBytes - 1] = '\0';
    ConsolePrintf(failureFormat, log);
    return false;
}

bool EnsureFragmentShader()
{
    if (g_FragmentShader != 0)
        return true;
    const GLESDispatch& gl = GLES();
    const GLuint shader = gl.CreateShader(GL_FRAGMENT_SHADER);
    if (!CompileShader(shader, kFragmentSource,
                       "ERROR: Unable to compile Transform Feedback fragment shader!\n Error log:\n%s"))
    {
        gl.DeleteShader(shader);
        return false;
    }
    g_FragmentShader = shader;
    return true;
}

void AppendBoneFetch(std::string& text, int32_t methodKind)
{
    text += "#define GET_MATRIX(idx) ";
    if (methodKind == TFMethod::kUniformBuffer)
        text += "mat4( Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]";
    else if (methodKind == TFMethod::kTexture)
    {
        text += "mat4(";
        text += "textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), ";
        text += "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), ";
        text += "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) ";
    }
    else
        text += "mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
}

void AppendBlend(std::string& text, int32_t bonesPerVertex)
{
    if (bonesPerVertex == 1)
    {
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
        return;
    }
    text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n";
    text += "\tif(in_boneWeights[1] > 0.0)\n";
    text += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * in_boneWeights[1] ;\n ";
    if (bonesPerVertex != 4)
        return;
    text += "\tif(in_boneWeights[2] > 0.0)\n";
    text += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.z) * in_boneWeights[2] ;\n ";
    text += "\tif(in_boneWeights[3] > 0.0)\n";
    text += "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * in_boneWeights[3] ;\n ";
}

void ClearPendingErrors()
{
    const GLESDispatch& gl = GLES();
    for (int i = 0; i < kMaxClearedErrors && gl.GetError() != GL_NO_ERROR; ++i)
    {
    }
}

// Compiles and links a variant; false (with the objects deleted) when a stage fails.
bool MakeProgram(TransformFeedbackProgram& made, uint32_t channelMask, int32_t bonesPerVertex, int32_t methodKind,
                 int32_t boneCount)
{
    const GLESDispatch& gl = GLES();
    if (!EnsureFragmentShader())
        return false;
    made.program = gl.CreateProgram();
    made.vertexShader = gl.CreateShader(GL_VERTEX_SHADER);
    const std::string source = BuildTransformFeedbackVertexSource(channelMask, bonesPerVertex, methodKind, boneCount);
    const auto discard = [&] {
        gl.DeleteProgram(made.program);
        gl.DeleteShader(made.vertexShader);
        made = TransformFeedbackProgram();
    };
    if (!CompileShader(made.vertexShader, source.c_str(),
                       "ERROR: Unable to compile Transform Feedback vertex shader!\n Error log:\n%s"))
    {
        discard();
        return false;
    }
    gl.AttachShader(made.program, made.vertexShader);
    gl.AttachShader(made.program, g_FragmentShader);
    const char* outputs[3];
    GLsizei outputCount = 0;
    if (channelMask & kSkinPositionBit)
        outputs[outputCount++] = "out_pos";
    if (channelMask & kSkinNormalBit)
        outputs[outputCount++] = "out_normal";
    if (channelMask & kSkinTangentBit)
        outputs[outputCount++] = "out_tangent";
    gl.TransformFeedbackVaryings(made.program, outputCount, outputs, GL_INTERLEAVED_ATTRIBS);
    gl.LinkProgram(made.program);
    GLint linked = GL_FALSE;
    gl.GetProgramiv(made.program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        char log[kInfoLogBytes] = {};
        GLsizei length = 0;
        gl.GetProgramInfoLog(made.program, kInfoLogBytes, &length, log);
        log[kInfoLogBytes - 1] = '\0';
        ConsolePrintf("ERROR: Unable to link Transform Feedback shader! Error: \n%s", log);
        discard();
        return false;
    }
    if (methodKind == TFMethod::kUniformBuffer)
    {
        const GLuint block = gl.GetUniformBlockIndex(made.program, "MtxBlock");
        made.bonesLocation = static_cast<GLint>(block);
        const auto blockBinding =
            reinterpret_cast<void (*)(GLuint, GLuint, GLuint)>(GetGLESEntryPoints().UniformBlockBinding);
        if (blockBinding != nullptr && block != GL_INVALID_INDEX)
            blockBinding(made.program, block, 0);
    }
    else if (methodKind == TFMethod::kTexture)
    {
        made.bonesLocation = gl.GetUniformLocation(made.program, "bones");
        if (DeviceStateGLES* state = GetCurrentDeviceStateGLES())
            UseProgramCached(*state, made.program);
        else
            gl.UseProgram(made.program);
        gl.Uniform1i(made.bonesLocation, 0);
    }
    else
        made.bonesLocation = gl.GetUniformLocation(made.program, "bones");
    made.vertexLocation = gl.GetAttribLocation(made.program, "in_vertex");
    made.normalLocation = gl.GetAttribLocation(made.program, "in_normal");
    made.tangentLocation = gl.GetAttribLocation(made.program, "in_tangent");
    made.boneIndicesLocation = gl.GetAttribLocation(made.program, "in_boneIndices");
    made.boneWeightsLocation = gl.GetAttribLocation(made.program, "in_boneWeights");
    ClearPendingErrors();
    return true;
}
} // namespace tf_programs

uint64_t TransformFeedbackProgramKey(uint32_t channelMask, int32_t bonesPerVertex, int32_t methodKind,
                                     int32_t boneCount)
{
    return static_cast<uint64_t>(channelMask) + static_cast<uint64_t>(bonesPerVertex) * 65536u +
           static_cast<uint64_t>(methodKind) * 524288u + static_cast<uint64_t>(boneCount) * 33554432u;
}

std::string BuildTransformFeedbackVertexSource(uint32_t channelMask, int32_t bonesPerVertex, int32_t methodKind,
                                               int32_t boneCount)
{
    const bool normals = (channelMask & kSkinNormalBit) != 0;
    const bool tangents = (channelMask & kSkinTangentBit) != 0;
    std::string text;
    text.reserve(2048);
    text += "#version 300 es\n\nconst int max_bone_count = ";
    text += std::to_string(boneCount);
    text += ";\nconst highp float max_bone_count_inv = 1.0 / float(max_bone_count); \nconst highp float half_texel = "
            "0.5 * max_bone_count_inv; \nin vec3 in_vertex;\n";
    if (normals)
        text += "in vec3 in_normal;\n";
    if (tangents)
        text += "in vec4 in_tangent;\n";
    if (bonesPerVertex == 2)
        text += "in ivec2 in_boneIndices;\nin vec2  in_boneWeights;\n";
    else if (bonesPerVertex == 4)
        text += "in ivec4 in_boneIndices;\nin vec4  in_boneWeights;\n";
    else
        text += "in int in_boneIndices;\n";
    text += "out vec3 out_pos;\n";
    if (normals)
        text += "out vec3 out_normal;\n";
    if (tangents)
        text += "out vec4 out_tangent;\n";
    text += "\n";
    if (methodKind == TFMethod::kUniformBuffer)
        text += "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n";
    else if (methodKind == TFMethod::kTexture)
        // A vertex shader's samplers default to low precision, which drivers may honour (Mesa
        // fetches half floats then): the bone rows need full floats.
        text += "uniform highp sampler2D bones;\n";
    else
        text += "uniform vec4 bones[max_bone_count*3];\n";
    tf_programs::AppendBoneFetch(text, methodKind);
    text += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    tf_programs::AppendBlend(text, bonesPerVertex);
    text += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    if (normals)
        text += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    if (tangents)
        text += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, in_tangent.w);\n";
    text += "}\n";
    return text;
}

const char* GetTransformFeedbackFragmentSource()
{
    return tf_programs::kFragmentSource;
}

const TransformFeedbackProgram* GetTransformFeedbackProgram(uint32_t channelMask, int32_t bonesPerVertex,
                                                            int32_t methodKind, int32_t boneCount)
{
    auto& cache = tf_programs::Cache();
    const uint64_t key = TransformFeedbackProgramKey(channelMask, bonesPerVertex, methodKind, boneCount);
    const auto found = cache.find(key);
    if (found != cache.end())
        return &found->second;
    TransformFeedbackProgram made;
    if (!tf_programs::MakeProgram(made, channelMask, bonesPerVertex, methodKind, boneCount))
        return nullptr;
    return &cache.emplace(key, made).first->second;
}

size_t GetTransformFeedbackProgramCount()
{
    return tf_programs::Cache().size();
}

void ReleaseSkinningPrograms()
{
    const GLESDispatch& gl = GLES();
    DeviceStateGLES* state = GetCurrentDeviceStateGLES();
    for (auto& [key, entry] : tf_programs::Cache())
    {
        // A deleted name may come back for another program, which the cache must then bind.
        if (state != nullptr && state->currentProgram == static_cast<int32_t>(entry.program))
            state->currentProgram = -1;
        gl.DeleteProgram(entry.program);
        gl.DeleteShader(entry.vertexShader);
    }
    tf_programs::Cache().clear();
    if (tf_programs::g_FragmentShader != 0)
        gl.DeleteShader(tf_programs::g_FragmentShader);
    tf_programs::g_FragmentShader = 0;
}
