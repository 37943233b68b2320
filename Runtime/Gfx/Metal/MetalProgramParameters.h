#pragma once

#include <string>

class GpuProgramParamTable;
class ShaderChannelMap;
struct PropertyNamesSet;

// A program's vertex attribute n (n below 16) is vertex input 13 + n.
constexpr int kMetalFirstAttributeInput = 13;
constexpr int kMetalAttributeInputCount = 16;

// What a translated Metal program reads, found in its text as the OpenGL ES programs find theirs
// by asking the compiled program: the members of "struct xlatMtlShaderUniform" (buffer 0) laid
// out as Metal lays out a struct, the textures and samplers among xlatMtlMain's arguments, and,
// for a vertex program, the vertex inputs of "struct xlatMtlShaderInput" by their
// [[attribute(n)]] (input 13 + n, fed by the channel the input's name stands for).
//
// The text is refused, with the reason in `problem`, when its parameter block does not match its
// code: the code reads a uniform or an input the structs do not declare, samples a texture that
// is no argument, or a member has a type no parameter can fill (arrays, matrices other than 4 x 4).
bool ReadMetalProgramParameters(const std::string& source, bool vertexStage, GpuProgramParamTable& table,
                                ShaderChannelMap* channels, PropertyNamesSet* names, std::string& problem);
