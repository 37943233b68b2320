#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Gfx/GLES/DeviceStateGLES.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GlslFogPatch.h"
#include "Runtime/Gfx/GLES/GlslGpuProgramGLES.h"
#include "Runtime/Gfx/GLES/GlslUniformParamsGLES.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cmath>
#include <cstring>

namespace
{
// exp2 of the distance scaled by 1/ln 2 is exp of the distance; its square root serves the
// squared mode.
constexpr float kInverseLn2 = 1.442695f;
constexpr float kSqrtInverseLn2 = 1.2011224f;
constexpr float kSmallestLinearFogRange = 0.0001f;

GlslGpuProgramGLES* AsGlslProgram(GpuProgram& program)
{
    return program.GetKind() == GpuProgramKind::GLES ? static_cast<GlslGpuProgramGLES*>(&program) : nullptr;
}

void UseProgram(GLuint program)
{
    if (DeviceStateGLES* state = GetCurrentDeviceStateGLES())
        UseProgramCached(*state, program);
    else
        GLES().UseProgram(program);
}

void ForgetVariant(GlslGpuProgramGLES::Variant& variant)
{
    const GLESDispatch& gl = GLES();
    if (variant.vertexShader != 0)
        gl.DeleteShader(variant.vertexShader);
    if (variant.fragmentShader != 0)
        gl.DeleteShader(variant.fragmentShader);
    if (variant.program != 0)
        gl.DeleteProgram(variant.program);
    variant.vertexShader = variant.fragmentShader = variant.program = 0;
    variant.fogFailed = true;
}
} // namespace

int CreateFogVariant(GpuProgram& gpuProgram, int fogMode, GpuProgramParamTable& table, ShaderChannelMap& channels)
{
    GlslGpuProgramGLES* program = AsGlslProgram(gpuProgram);
    if (program == nullptr || fogMode <= 0 || fogMode >= GlslGpuProgramGLES::kFogModeCount)
        return 0;
    GlslGpuProgramGLES::Variant& variant = program->GetVariant(fogMode);
    if (variant.fogFailed || program->GetVertexText().empty())
        return 0;
    if (variant.program != 0)
        return fogMode;

    std::string vertexText = program->GetVertexText();
    std::string fragmentText = program->GetFragmentText();
    const bool premultiplied = HasRoomForFogVaryings(vertexText, GetGraphicsCaps().gles.maxVaryings);
    if (!PatchShaderFog(vertexText, fragmentText, fogMode, premultiplied))
    {
        ConsolePrintf("failed to patch fog code into shader\n");
        variant.fogFailed = true;
        return 0;
    }

    const GLESDispatch& gl = GLES();
    variant.program = gl.CreateProgram();
    if (!CompileProgram(*program, fogMode, vertexText, fragmentText, channels))
    {
        ForgetVariant(variant);
        return 0;
    }
    FillProgramParams(variant.program, table, nullptr);
    variant.fogParamsLocation = gl.GetUniformLocation(variant.program, "_kesto_FogParams");
    variant.fogColorLocation = gl.GetUniformLocation(variant.program, "_kesto_FogColor");
    table.Finalize();
    variant.cache.Allocate(table, variant.fogParamsLocation, variant.fogColorLocation);
    return fogMode;
}

void ComputeGlslFogParams(const GfxFogParams& fog, float out[4])
{
    out[0] = fog.density * kSqrtInverseLn2;
    out[1] = fog.density * kInverseLn2;
    out[2] = 0.0f;
    out[3] = 0.0f;
    const float range = fog.end - fog.start;
    if (fog.mode == FogMode::Linear && std::fabs(range) > kSmallestLinearFogRange)
    {
        out[2] = -1.0f / range;
        out[3] = fog.end / range;
    }
}

int ApplyGlslProgram(GpuProgram& gpuProgram, const GpuProgramParamTable& table, const uint8_t* packedValues)
{
    GlslGpuProgramGLES* program = AsGlslProgram(gpuProgram);
    // Texts are kept only once variant 0 linked; GL program 0 is never made current.
    if (program == nullptr || program->GetVariant(0).program == 0 || program->GetVertexText().empty())
        return 0;
    GfxDevice* device = GetCurrentGfxDevice();
    const GfxFogParams fog = device != nullptr ? device->GetFogParams() : GfxFogParams();
    int fogMode = static_cast<int>(fog.mode);
    if (fogMode < 0 || fogMode >= GlslGpuProgramGLES::kFogModeCount)
        fogMode = 0;
    if (fogMode > 0 && program->GetVariant(fogMode).program == 0)
    {
        // Drawn without fog rather than with no program at all.
        GlslGpuProgramGLES::Variant& missing = program->GetVariant(fogMode);
        if (!missing.fallbackReported)
        {
            ConsolePrintf("Fog variant %d of shader program could not be made; drawing without fog\n", fogMode);
            missing.fallbackReported = true;
        }
        fogMode = 0;
    }
    GlslGpuProgramGLES::Variant& variant = program->GetVariant(fogMode);
    UseProgram(variant.program);

    const uint8_t* blockValues = ApplyProgramValues(variant.cache, table, nullptr, packedValues);
    DeviceStateGLES* state = GetCurrentDeviceStateGLES();
    const uint8_t* textures = GetGraphicsCaps().gles.hasUniformBuffers && state != nullptr
                                  ? WriteConstantBufferValues(state->constantBuffers, table, blockValues)
                                  : SkipConstantBufferValues(table, blockValues);
    if (textures != nullptr && device != nullptr)
    {
        for (const GpuProgramParamTable::TextureParam& param : table.GetTextureParams())
        {
            TextureBinding binding;
            std::memcpy(&binding, textures, sizeof(binding));
            textures += sizeof(binding);
            device->ApplyTextureBinding(param.unit, param.samplerUnit, binding);
        }
    }

    if (fogMode > 0)
    {
        float params[4];
        ComputeGlslFogParams(fog, params);
        if (variant.fogColorLocation != -1)
            SetUniformCached4(variant.cache, false, variant.fogColorLocation, fog.color);
        if (variant.fogParamsLocation != -1)
            SetUniformCached4(variant.cache, false, variant.fogParamsLocation, params);
    }
    return fogMode;
}
