#pragma once

#include <GLES2/gl2.h>

#include <string>

class ShaderChannelMap;

// Compiling shader objects, reporting their logs and binding the engine's vertex attribute
// names; shared by the GLSL programs and the fixed-function programs.

enum GlslLogKind : int
{
    kGlslLogVertexShader = 0,
    kGlslLogFragmentShader = 1,
    kGlslLogProgram = 2,
};

// A vertex attribute name of the programs, its fixed location (-1: none) and the vertex
// channel bound to its vertex input (channel -1: none).
struct GlslVertexAttribute
{
    const char* name;
    int location;
    int channel;
    int input;
};
constexpr int kGlslVertexAttributeCount = 13;
extern const GlslVertexAttribute kGlslVertexAttributes[kGlslVertexAttributeCount];

// The tangent is bound only when the vertex text names "TANGENT" at least twice (declared and
// used), to the first free vertex input of these, at location input - 2.
constexpr int kGlslFirstTangentInput = 7;
constexpr int kGlslLastTangentInput = 11;

// glShaderSource with the one text, glCompileShader; prints the log with the source on failure.
bool CompileShaderObject(GLuint shader, GlslLogKind kind, const std::string& text);

// Prints up to 4096 characters of the object's info log as errors; with a source text first
// the shader's name, the stage and the source line by line. An empty log prints nothing.
void PrintShaderLog(GLuint object, GlslLogKind kind, const char* sourceText);

// Binds every attribute the vertex text names to its location and its channel to its vertex
// input. False ("Shader uses too many vertex attributes for this platform") when a location
// is at or above the driver's limit; the attributes before it stay bound.
bool BindAttributesFromSource(const std::string& vertexText, ShaderChannelMap& channels, GLuint program);

// Binds the active attributes of one program to the same locations in another.
void CopyAttributeBindings(GLuint newProgram, GLuint sourceProgram);
