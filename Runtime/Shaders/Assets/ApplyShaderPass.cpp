#include "Runtime/Shaders/Assets/ApplyShaderPass.h"

#include "Runtime/Gfx/GfxThreadableDevice.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/GraphicsHelper.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"

namespace
{
// The table of the fog variant, made on first use; the plain table when the device has none.
// Only the OpenGL ES devices draw fog with a program variant of its own; Metal builds the fogged
// function into the pipeline and keeps the plain table.
GpuProgramParamTable* FogVariantTable(GfxDevice& device, CompiledShaderProgram& compiled, FogMode fog)
{
    const int variant = static_cast<int>(fog);
    if (variant <= 0 || variant >= kFogVariantCount || !device.IsThreadable() ||
        device.GetRenderer() == GfxDeviceRenderer::Metal)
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
// The pass's states with the fields the material gives read from its properties (an undeclared
// property reads as 0). Out-of-range values are left to the device, which clamps them.
void ApplyPropertyStates(GfxDevice& device, const ShaderPass& pass, const ShaderPropertySheet* properties)
{
    const ShaderPassStateDefinition& state = pass.GetDefinition().state;
    GfxBlendState blend = state.blend;
    GfxDepthState depth = state.depth;
    GfxRasterState raster = state.raster;
    GfxStencilState stencil = state.stencil;
    int stencilReference = state.stencilReference;
    bool blendChanged = false, depthChanged = false, rasterChanged = false, stencilChanged = false;
    for (const ShaderStatePropertyReference& reference : state.propertyStates)
    {
        PropertySource source;
        const float value = FindFloatPropertyValue(properties, reference.nameID, &source);
        const int32_t number = static_cast<int32_t>(value);
        switch (reference.field)
        {
        case ShaderStateField::CullMode: raster.cullMode = number; rasterChanged = true; break;
        case ShaderStateField::OffsetFactor: raster.slopeScaledDepthBias = value; rasterChanged = true; break;
        case ShaderStateField::OffsetUnits: raster.depthBias = number; rasterChanged = true; break;
        case ShaderStateField::ZWrite: depth.depthWrite = number != 0; depthChanged = true; break;
        case ShaderStateField::ZTest: depth.depthFunc = number; depthChanged = true; break;
        case ShaderStateField::ColorMask: blend.renderTargetWriteMask = static_cast<uint32_t>(number) & 15u; blendChanged = true; break;
        case ShaderStateField::SrcBlend: blend.srcBlend = number; blendChanged = true; break;
        case ShaderStateField::DstBlend: blend.dstBlend = number; blendChanged = true; break;
        case ShaderStateField::SrcBlendAlpha: blend.srcBlendAlpha = number; blendChanged = true; break;
        case ShaderStateField::DstBlendAlpha: blend.dstBlendAlpha = number; blendChanged = true; break;
        case ShaderStateField::BlendOp: blend.blendOp = blend.blendOpAlpha = number; blendChanged = true; break;
        case ShaderStateField::StencilRef: stencilReference = number & 0xFF; stencilChanged = true; break;
        case ShaderStateField::StencilReadMask: stencil.readMask = static_cast<uint8_t>(number); stencilChanged = true; break;
        case ShaderStateField::StencilWriteMask: stencil.writeMask = static_cast<uint8_t>(number); stencilChanged = true; break;
        case ShaderStateField::StencilComp:
            stencil.stencilFuncFront = stencil.stencilFuncBack = number;
            stencilChanged = true;
            break;
        case ShaderStateField::StencilPass:
            stencil.stencilPassOpFront = stencil.stencilPassOpBack = number;
            stencilChanged = true;
            break;
        case ShaderStateField::StencilFail:
            stencil.stencilFailOpFront = stencil.stencilFailOpBack = number;
            stencilChanged = true;
            break;
        case ShaderStateField::StencilZFail:
            stencil.stencilZFailOpFront = stencil.stencilZFailOpBack = number;
            stencilChanged = true;
            break;
        }
    }
    if (blendChanged)
        GraphicsHelper::SetBlendState(device.CreateBlendState(blend), state.alphaTestReference, properties);
    if (depthChanged)
        device.SetDepthState(device.CreateDepthState(depth));
    if (rasterChanged)
        device.SetRasterState(device.CreateRasterState(raster));
    if (stencilChanged && state.hasStencil && GetShaderPassStencilEnabled())
        device.SetStencilState(device.CreateStencilState(stencil), stencilReference);
}
} // namespace

const ShaderChannelMap* ApplyShaderPass(ShaderPass& pass, const ShaderPropertySheet* properties,
                                        uint64_t keywordMask, Shader& shader)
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
    if (pass.HasPropertyStates())
        ApplyPropertyStates(*device, pass, properties);

    GpuProgram* programs[kShaderTypeCount] = {};
    GpuProgramParamTable* tables[kShaderTypeCount] = {};
    if (CompiledShaderProgram* compiled = pass.GetProgramVariant(ShaderProgramStage::Vertex, keywordMask))
    {
        programs[0] = compiled->program;
        tables[0] = FogVariantTable(*device, *compiled, fog);
        // Devices with one text per stage take the fragment program beside the vertex one.
        if (CompiledShaderProgram* fragment = pass.GetProgramVariant(ShaderProgramStage::Fragment, keywordMask))
        {
            programs[1] = fragment->program;
            tables[1] = FogVariantTable(*device, *fragment, fog);
        }
        GraphicsHelper::SetShaders(programs, tables, properties);
        return compiled->channels;
    }

    GraphicsHelper::SetShaders(programs, tables, properties);
    device->SetFFLighting(state.lighting, state.separateSpecular, state.colorMaterial);
    if (state.lighting)
        GraphicsHelper::SetMaterial(state.ambient, state.diffuse, state.specular, state.emission, state.shininess,
                                    properties);
    if (state.hasConstantColor)
        GraphicsHelper::SetColor(state.constantColor, properties);
    device->SetPassTextures(pass.GetCombiners(), properties);
    return &pass.GetFixedFunctionChannels();
}
