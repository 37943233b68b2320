#include "Runtime/Shaders/Assets/ApplyShaderPass.h"

#include "Runtime/Gfx/GfxThreadableDevice.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/GraphicsHelper.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"

namespace
{
// The table of the fog variant, made on first use; the plain table when the device has none.
GpuProgramParamTable* FogVariantTable(GfxDevice& device, CompiledShaderProgram& compiled, FogMode fog)
{
    const int variant = static_cast<int>(fog);
    if (variant <= 0 || variant >= kFogVariantCount || !device.IsThreadable())
        return compiled.paramTables[0];
    if (compiled.paramTables[variant] == nullptr)
    {
        auto* table = new GpuProgramParamTable();
        const int made = static_cast<GfxThreadableDevice&>(device).CreateFogVariant(compiled.program, fog, *table,
                                                                                   *compiled.channels);
        if (made != variant)
        {
            delete table;
            return compiled.paramTables[0];
        }
        table->FinalizeIfChanged();
        compiled.paramTables[variant] = table;
    }
    return compiled.paramTables[variant];
}
} // namespace

const ShaderChannelMap* ApplyShaderPass(ShaderPass& pass, const ShaderPropertySheet* properties,
                                        uint64_t /*keywordMask*/, Shader& shader)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return nullptr;
    shader.PrepareForDevice(*device);
    if (!pass.IsUsable())
        return nullptr;
    const ShaderPassStateDefinition& state = pass.GetDefinition().state;
    GraphicsHelper::SetBlendState(pass.GetBlendState(), state.alphaTestReference, properties);
    device->SetDepthState(pass.GetDepthState());
    device->SetRasterState(pass.GetRasterState());
    if (GetShaderPassStencilEnabled() && pass.GetStencilState() != nullptr)
        device->SetStencilState(pass.GetStencilState(), state.stencilReference);
    const FogMode fog = state.fogMode >= 0 ? static_cast<FogMode>(state.fogMode) : GetGlobalFogMode();
    if (fog == FogMode::Disabled)
        device->DisableFog();

    GpuProgram* programs[kShaderTypeCount] = {};
    GpuProgramParamTable* tables[kShaderTypeCount] = {};
    if (CompiledShaderProgram* compiled = pass.GetProgram())
    {
        programs[0] = compiled->program;
        tables[0] = FogVariantTable(*device, *compiled, fog);
        GraphicsHelper::SetShaders(programs, tables, properties);
        return compiled->channels;
    }

    GraphicsHelper::SetShaders(programs, tables, properties);
    device->SetFFLighting(state.lighting, state.separateSpecular, 0);
    if (state.lighting)
        GraphicsHelper::SetMaterial(state.ambient, state.diffuse, state.specular, state.emission, state.shininess,
                                    properties);
    if (state.hasConstantColor)
        GraphicsHelper::SetColor(state.constantColor, properties);
    device->SetPassTextures(pass.GetCombiners(), properties);
    return &pass.GetFixedFunctionChannels();
}
