#pragma once

#include "Runtime/Gfx/FixedFunctionState.h"

#include <string>

class GpuProgramParamTable;

// Metal text of the programs that stand in for fixed-function state: the vertex function
// "ffpMtlVProgMain" and the fragment function "ffpMtlFShaderMain", whose uniform structs the
// two shared parameter tables describe.

// Both programs in one text (compiled into one library when neither half is cached).
std::string GenerateFixedFunctionMetalSource(const FixedFunctionState& state);
std::string GenerateFixedFunctionMetalVertexSource(const FixedFunctionState& state);
std::string GenerateFixedFunctionMetalFragmentSource(const FixedFunctionState& state);
void WriteFixedFunctionVertexProgram(std::string& text, const FixedFunctionState& state);
void WriteFixedFunctionFragmentShader(std::string& text, const FixedFunctionState& state);

// Parts of a combiner statement.
enum class CombinerPartMetal : int
{
    Rgba = 0,
    Rgb = 1,
    Alpha = 2,
};
// "color<part> = <expression>;" of the key. An unknown operation is reported and the part
// becomes white.
void WriteCombinerStatement(std::string& text, int stage, uint32_t key, CombinerPartMetal part);
void WriteCombinerArgument(std::string& text, int stage, CombinerPartMetal part, int operand, int source);

// Sizes of the two uniform structs.
constexpr int kFixedFunctionVertexUniformBytes = 1424;
constexpr int kFixedFunctionFragmentUniformBytes = 144;
// Fills the tables every generated program shares: the built-in matrices and vectors at their
// offsets in the uniform structs.
void BuildFixedFunctionMetalParamTables(GpuProgramParamTable& vertexTable, GpuProgramParamTable& fragmentTable);
