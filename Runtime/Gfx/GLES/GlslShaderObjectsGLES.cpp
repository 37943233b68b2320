#include "Runtime/Gfx/GLES/GlslShaderObjectsGLES.h"

#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Gfx/ShaderChannelMap.h"
#include "Runtime/Shaders/CurrentShaderName.h"

namespace
{
constexpr int kShaderLogCapacity = 4096;
constexpr int kAttributeNameCapacity = 256;

void ReportShaderError(const std::string& message)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0);
}

int CountOccurrences(const std::string& text, const char* what)
{
    int count = 0;
    const std::string needle = what;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}
} // namespace

const GlslVertexAttribute kGlslVertexAttributes[kGlslVertexAttributeCount] = {
    {"_glesVertex", 0, static_cast<int>(ShaderChannel::Vertex), 1},
    {"_glesColor", 1, static_cast<int>(ShaderChannel::Color), 2},
    {"_glesNormal", 2, static_cast<int>(ShaderChannel::Normal), 3},
    {"_gles_unused__", -1, -1, -1},
    {"_glesMultiTexCoord0", 3, static_cast<int>(ShaderChannel::TexCoord0), 5},
    {"_glesMultiTexCoord1", 4, static_cast<int>(ShaderChannel::TexCoord1), 6},
    {"_glesMultiTexCoord2", 5, -1, -1},
    {"_glesMultiTexCoord3", 6, -1, -1},
    {"_glesMultiTexCoord4", 7, -1, -1},
    {"_glesMultiTexCoord5", 8, -1, -1},
    {"_glesMultiTexCoord6", 9, -1, -1},
    {"_glesMultiTexCoord7", 10, -1, -1},
    // Placed by BindAttributesFromSource.
    {"_glesTANGENT", -1, static_cast<int>(ShaderChannel::Tangent), -1},
};

void PrintShaderLog(GLuint object, GlslLogKind kind, const char* sourceText)
{
    const GLESDispatch& gl = GLES();
    char log[kShaderLogCapacity] = {};
    GLsizei length = 0;
    if (kind == kGlslLogProgram)
        gl.GetProgramInfoLog(object, kShaderLogCapacity, &length, log);
    else
        gl.GetShaderInfoLog(object, kShaderLogCapacity, &length, log);
    if (length <= 0 || log[0] == '\0')
        return;
    log[kShaderLogCapacity - 1] = '\0';
    if (sourceText != nullptr)
    {
        ReportShaderError(FormatString("-------- %s\n", GetCurrentShaderName().c_str()));
        ReportShaderError(FormatString("-------- failed compiling %s:\n",
                                       kind == kGlslLogVertexShader ? "vertex program" : "fragment shader"));
        const std::string source = sourceText;
        size_t lineStart = 0;
        while (lineStart < source.size())
        {
            size_t lineEnd = source.find('\n', lineStart);
            if (lineEnd == std::string::npos)
                lineEnd = source.size();
            ConsolePrintf("%s\n", source.substr(lineStart, lineEnd - lineStart).c_str());
            lineStart = lineEnd + 1;
        }
    }
    ReportShaderError(FormatString("-------- GLSL error: %s\n\n", log));
}

bool CompileShaderObject(GLuint shader, GlslLogKind kind, const std::string& text)
{
    const GLESDispatch& gl = GLES();
    const GLchar* source = text.c_str();
    const GLint length = static_cast<GLint>(text.size());
    gl.ShaderSource(shader, 1, &source, &length);
    gl.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return true;
    PrintShaderLog(shader, kind, text.c_str());
    return false;
}

bool BindAttributesFromSource(const std::string& vertexText, ShaderChannelMap& channels, GLuint program)
{
    const GLESDispatch& gl = GLES();
    const int limit = GetGraphicsCaps().gles.maxAttributes;
    for (const GlslVertexAttribute& attribute : kGlslVertexAttributes)
    {
        if (vertexText.find(attribute.name) == std::string::npos ||
            attribute.location < 0)
            continue;
        if (attribute.location >= limit)
        {
            ReportShaderError("Shader uses too many vertex attributes for this platform");
            return false;
        }
        gl.BindAttribLocation(program, static_cast<GLuint>(attribute.location), attribute.name);
        if (attribute.channel >= 0)
            channels.Bind(attribute.channel, attribute.input);
    }
    if (CountOccurrences(vertexText, "TANGENT") < 2)
        return true;
    for (int input = kGlslFirstTangentInput; input <= kGlslLastTangentInput; ++input)
    {
        if (channels.sourceForTarget[input] != ShaderChannelMap::kNoSource)
            continue;
        const int location = input - 2;
        if (location >= limit)
        {
            ReportShaderError("Shader uses too many vertex attributes for this platform");
            return false;
        }
        channels.Bind(static_cast<int>(ShaderChannel::Tangent), input);
        gl.BindAttribLocation(program, static_cast<GLuint>(location), "_glesTANGENT");
        break;
    }
    return true;
}

void CopyAttributeBindings(GLuint newProgram, GLuint sourceProgram)
{
    const GLESDispatch& gl = GLES();
    GLint count = 0;
    gl.GetProgramiv(sourceProgram, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[kAttributeNameCapacity] = {};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        gl.GetActiveAttrib(sourceProgram, static_cast<GLuint>(i), kAttributeNameCapacity, &length, &size, &type, name);
        if (length <= 0)
            continue;
        const GLint location = gl.GetAttribLocation(sourceProgram, name);
        if (location >= 0)
            gl.BindAttribLocation(newProgram, static_cast<GLuint>(location), name);
    }
}
