#pragma once

#include "Runtime/Shaders/Assets/ShaderDefinition.h"

#include <string>
#include <string_view>

// Reads shader text into the description a Shader builds its passes from. The grammar is in
// Grammar.md beside this file. The parser is bounded (length, nesting and counts below) and
// stops at the first error, which carries the line it was found on.
namespace Tinctura
{
constexpr int kMaxNesting = 32;
constexpr size_t kMaxProperties = 256;
constexpr size_t kMaxSubShaders = 32;
constexpr size_t kMaxPassesPerSubShader = 64;
constexpr size_t kMaxTags = 64;
constexpr size_t kMaxProgramsPerPass = 512;
constexpr size_t kMaxKeywordsPerProgram = 16;
constexpr size_t kMaxTextureStages = 8;
constexpr size_t kMaxDependencies = 32;
constexpr size_t kMaxChannelBindings = 16;

struct ParseError
{
    int line = 0;
    std::string message;
};

// False with the first error; the shader's name is read before anything can fail after it.
bool ParseShaderText(std::string_view text, ShaderDefinition& shader, ParseError& error);

// The combiner words of a "combine" expression such as "texture * primary double" (colour part,
// optional ", alpha part"); false with a message for an expression that cannot be encoded.
bool ParseCombineExpression(std::string_view text, uint32_t& colorCombiner, uint32_t& alphaCombiner,
                            std::string& message);
} // namespace Tinctura
