#pragma once

#include "Runtime/Gfx/GfxDeviceTypes.h"

class GpuProgram;
class GpuProgramParamTable;
class ShaderChannelMap;

constexpr int kFogVariantCount = 4;

// The device program of one pass and shader stage with what drawing with it needs: a parameter
// table per fog variant (0 none, 1 linear, 2 exponential, 3 exponential squared; variants are
// made on first use) and the vertex channels the program reads.
struct CompiledShaderProgram
{
    CompiledShaderProgram() = default;
    // Releases the device program and the tables.
    ~CompiledShaderProgram();
    CompiledShaderProgram(const CompiledShaderProgram&) = delete;
    CompiledShaderProgram& operator=(const CompiledShaderProgram&) = delete;

    GpuProgram* program = nullptr;
    GpuProgramParamTable* paramTables[kFogVariantCount] = {};
    ShaderChannelMap* channels = nullptr;
};
