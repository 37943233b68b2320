// The fixed-function state of the Metal device: material, lights, fog and its small ring
// buffer, the pass's texture stages with their combiners and transforms, and the key that
// selects a pair of generated programs for draws without programs.
#include "Runtime/Gfx/Metal/GfxDeviceMetal.h"

#include "Kits/Metal/MetalBuffer.h"
#include "Kits/Metal/MetalCommandEncoders.h"
#include "Kits/Metal/MetalDevice.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/FloatToHalf.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Gfx/Metal/FixedFunctionSourceMetal.h"
#include "Runtime/Gfx/Metal/GpuProgramMetal.h"
#include "Runtime/Gfx/Metal/MetalBufferFunctions.h"
#include "Runtime/Gfx/Metal/RenderPassMetal.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderLabTextureEnvironment.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int kMetalStageRecords = 8;
constexpr int kFragmentShaderType = 2;
constexpr int kNormalChannel = 1;
constexpr int kFirstFixedFunctionTarget = 1;
constexpr int kLastFixedFunctionTarget = 12;
constexpr int kCubeDimension = 4;
constexpr int k2DDimension = 2;
constexpr uint32_t kFogBufferVertexIndex = 6;
constexpr uint32_t kFogBufferFragmentIndex = 1;
// 1 / sqrt(ln 2) and 1 / ln 2: exp2 of the scaled depth gives the exponential fogs.
constexpr float kExpSquaredFogFactor = 1.2011224f;
constexpr float kExpFogFactor = 1.442695f;

int MaxDeviceLights() { return std::clamp(GetGraphicsCaps().maxLights, 0, kMetalStageRecords); }
} // namespace

void GfxDeviceMetal::SetFFLighting(bool lightingOn, bool separateSpecular, int colorMaterialMode)
{
    m_LightingOn = lightingOn;
    m_SeparateSpecular = separateSpecular;
    m_ColorMaterialMode = colorMaterialMode;
}

void GfxDeviceMetal::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                 const float emission[4], float shininess)
{
    float* vectors[4] = {m_BuiltinParamValues.vectors[kShaderVecFrontMaterialAmbient],
                         m_BuiltinParamValues.vectors[kShaderVecFrontMaterialDiffuse],
                         m_BuiltinParamValues.vectors[kShaderVecFrontMaterialSpecular],
                         m_BuiltinParamValues.vectors[kShaderVecFrontMaterialEmission]};
    std::memcpy(vectors[0], ambient, 16);
    std::memcpy(vectors[1], diffuse, 16);
    std::memcpy(vectors[2], specular, 16);
    std::memcpy(vectors[3], emission, 16);
    // Only the diffuse alpha reaches the generated colour.
    vectors[0][3] = vectors[2][3] = vectors[3][3] = 1.0f;
    const float exponent = std::min(shininess, 1.0f) * 128.0f;
    m_BuiltinParamValues.vectors[kShaderVecFrontMaterialShininess][0] = exponent < 0.0f ? 0.0f : exponent;
}

void GfxDeviceMetal::SetColor(const float color[4])
{
    std::memcpy(m_Color, color, sizeof(m_Color));
    std::memcpy(m_BuiltinParamValues.vectors[kShaderVecFFColor], color, 16);
}

void GfxDeviceMetal::SetAmbient(const float color[4])
{
    std::memcpy(m_BuiltinParamValues.vectors[kShaderVecLightModelAmbient], color, 16);
}

void GfxDeviceMetal::SetLight(int index, const GfxVertexLight& light)
{
    if (index < 0 || index >= MaxDeviceLights())
        return;
    m_LightTypes[index] = static_cast<int32_t>(light.type);
    ComputeLightParameters(index, light);
}

void GfxDeviceMetal::DisableLights(int count)
{
    const int maximum = MaxDeviceLights();
    m_ActiveLightCount = std::clamp(count, 0, maximum);
    static const float kOffPosition[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    for (int i = m_ActiveLightCount; i < maximum; ++i)
    {
        std::memset(m_BuiltinParamValues.vectors[kShaderVecLightColor0 + i], 0, 16);
        std::memcpy(m_BuiltinParamValues.vectors[kShaderVecLightPosition0 + i], kOffPosition, 16);
    }
}

void GfxDeviceMetal::EnableFog(const GfxFogParams& fog)
{
    m_FogParams = fog;
    const bool linear = fog.mode == FogMode::Linear;
    const float range = fog.end - fog.start;
    const float inverseRange = linear && std::fabs(range) > 0.0001f ? 1.0f / range : 0.0f;
    float values[8] = {fog.density * kExpSquaredFogFactor, fog.density * kExpFogFactor,
                       linear ? -inverseRange : 0.0f, linear ? inverseRange * fog.end : 0.0f};
    std::memcpy(values + 4, fog.color, 16);
    std::memcpy(m_BuiltinParamValues.vectors[kShaderVecFogColor], fog.color, 16);
    std::memcpy(m_BuiltinParamValues.vectors[kShaderVecFogParams], values, 16);
    if (std::memcmp(values, m_FogCache, sizeof(values)) == 0)
        return;
    std::memcpy(m_FogCache, values, sizeof(values));
    UploadFogRecord();
}

void GfxDeviceMetal::UploadFogRecord()
{
    m_FogWriteOffset += kFogRecordBytes;
    const bool wrapped = m_FogWriteOffset >= kFogBufferBytes;
    if (wrapped)
        m_FogWriteOffset = 0;
    // Records the GPU may still read are never rewritten: a wrap before the frame that last
    // used the buffer completed moves to a fresh buffer.
    const bool gpuMayRead = static_cast<int64_t>(m_FogLastUseFrame - GetCompletedFrame()) > 0;
    if (m_FogBuffer == nullptr || (wrapped && gpuMayRead))
    {
        MetalRelease(m_FogBuffer);
        m_FogBuffer = m_Device != nullptr ? CreateMetalBuffer(*m_Device, nullptr, kFogBufferBytes) : nullptr;
        if (m_FogBuffer != nullptr)
            m_FogBuffer->setLabel("FogConstantBuffer");
    }
    m_FogLastUseFrame = GetFrameNumber();
    if (m_FogBuffer == nullptr)
        return;
    uint8_t* record = MetalBufferPointer(*m_FogBuffer, m_FogWriteOffset);
    std::memcpy(record, m_FogCache, 16);
    uint16_t color[4];
    for (int i = 0; i < 4; ++i)
        color[i] = FloatToHalf(m_FogCache[4 + i]);
    std::memcpy(record + 16, color, sizeof(color));
}

void GfxDeviceMetal::DisableFog()
{
    m_FogParams.mode = FogMode::Disabled;
    m_FogParams.density = 0.0f;
}

void GfxDeviceMetal::BindFogBuffer(MTLRenderCommandEncoder& encoder)
{
    if (m_FogBuffer == nullptr)
        return;
    encoder.setVertexBuffer(m_FogBuffer, m_FogWriteOffset, kFogBufferVertexIndex);
    encoder.setFragmentBuffer(m_FogBuffer, m_FogWriteOffset + 16, kFogBufferFragmentIndex);
    m_FogLastUseFrame = GetFrameNumber();
}

void GfxDeviceMetal::SetPassTextures(TextureCombinersHandle* handle, const ShaderPropertySheet* properties)
{
    const auto* combiners = reinterpret_cast<const TextureCombinersMetal*>(handle);
    if (combiners == nullptr || combiners->stages == nullptr)
    {
        m_ActiveTextureStageCount = 0;
        return;
    }
    const int stageCount = std::clamp(combiners->stageCount, 0, kMetalStageRecords);
    TextureBinding bindings[kMetalStageRecords] = {};
    float colors[kMetalStageRecords * 4] = {};
    for (int stage = 0; stage < stageCount; ++stage)
    {
        const ShaderLabTextureEnvironment& record = combiners->stages[stage];
        const auto dimension = static_cast<TextureDimension>(record.textureDimension);
        const int32_t name = record.textureNameID;
        const ShaderTextureProperty* texture =
            FastPropertyName::IsBuiltinTexture(name) && FastPropertyName::BuiltinIndex(name) < kBuiltinTextureParamCount
                ? &GetBuiltinTexture(FastPropertyName::BuiltinIndex(name))
                : FindTexturePropertyValue(properties, name, dimension);
        BuildTextureBindingFromProperty(*texture, dimension, bindings[stage]);
        const uint32_t generation = (combiners->texGenModes >> (4 * stage)) & 0xFu;
        if (generation != 15u)
            bindings[stage].flags = static_cast<uint16_t>((bindings[stage].flags & ~0xF0u) | (generation << 4));

        float* color = colors + 4 * stage;
        const int32_t vector = record.colorVectorNameID;
        if (vector != FastPropertyName::kInvalid && FastPropertyName::IsBuiltinVector(vector) &&
            FastPropertyName::BuiltinIndex(vector) < kBuiltinVectorParamCount)
            std::memcpy(color, m_BuiltinParamValues.vectors[FastPropertyName::BuiltinIndex(vector)], 16);
        else if (vector != FastPropertyName::kInvalid)
            FindVectorPropertyValue(properties, vector, color, nullptr);
        else
            for (int channel = 0; channel < 4; ++channel)
            {
                const ShaderLabTextureEnvironment::Channel& source = record.colorChannels[channel];
                color[channel] = source.floatNameID == FastPropertyName::kInvalid
                                     ? source.value
                                     : FindFloatPropertyValue(properties, source.floatNameID, nullptr);
            }
    }
    SetTextureCombinersMetal(combiners->stageCount, combiners->stages, bindings, colors);
}

void GfxDeviceMetal::SetTextures(TextureCombinersHandle* handle, const TextureBinding* bindings, const float* colors)
{
    const auto* combiners = reinterpret_cast<const TextureCombinersMetal*>(handle);
    if (combiners == nullptr || bindings == nullptr || colors == nullptr)
        return;
    SetTextureCombinersMetal(combiners->stageCount, combiners->stages, bindings, colors);
}

void GfxDeviceMetal::SetTextureCombinersMetal(int stageCount, const ShaderLabTextureEnvironment* stages,
                                              const TextureBinding* bindings, const float* colors)
{
    // The capability offers more stages than the device keeps records for; those beyond are
    // not drawn.
    const int active = std::clamp(std::min(stageCount, GetGraphicsCaps().maxTexUnits), 0, kMetalStageRecords);
    for (int stage = 0; stage < active; ++stage)
    {
        const TextureBinding& binding = bindings[stage];
        SetTexture(kFragmentShaderType, stage, stage, binding.textureID, binding.Dimension(), binding.mipBias);
        SetTextureTransform(stage, binding.Dimension(), binding.TexGenMode(), binding.IdentityMatrix(), binding.matrix);
        TextureStageStateMetal& record = m_Stages[stage];
        std::memcpy(record.constantColor, colors + 4 * stage, 16);
        record.colorCombiner = stages != nullptr ? static_cast<int32_t>(stages[stage].colorCombiner) : -1;
        record.alphaCombiner = stages != nullptr ? static_cast<int32_t>(stages[stage].alphaCombiner) : -1;
        record.dimension = binding.flags & 0xF;
    }
    for (int stage = active; stage < kMetalStageRecords; ++stage)
    {
        m_Stages[stage].positionTexGen = 0;
        m_Stages[stage].normalTexGen = 0;
    }
    m_ActiveTextureStageCount = active;
}

void GfxDeviceMetal::SetTextureTransform(int unit, TextureDimension dimension, int texGenMode, bool identity,
                                         const float matrix[16])
{
    if (unit < 0 || unit >= kMetalStageRecords)
        return;
    TextureStageStateMetal& stage = m_Stages[unit];
    m_ActiveTextureStageCount = std::max(m_ActiveTextureStageCount, unit + 1);
    stage.dimension = static_cast<int32_t>(dimension);
    SetTexGenMode(stage, texGenMode);
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(stage.matrix, identity || matrix == nullptr ? kIdentity : matrix, sizeof(stage.matrix));
    stage.identityMatrix = identity ? 1 : 0;
    const float* m = stage.matrix;
    stage.projected = static_cast<int>(dimension) == k2DDimension && !identity &&
                              (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f)
                          ? 1
                          : 0;
}

bool GfxDeviceMetal::IsTexGenPositionUnit(int unit) const
{
    return unit >= 0 && unit < std::min(m_ActiveTextureStageCount, kMetalStageRecords) && !IsShaderActive(1) &&
           m_Stages[unit].positionTexGen != 0;
}

bool GfxDeviceMetal::IsTexGenNormalUnit(int unit) const
{
    return unit >= 0 && unit < std::min(m_ActiveTextureStageCount, kMetalStageRecords) && !IsShaderActive(1) &&
           m_Stages[unit].normalTexGen != 0;
}

bool GfxDeviceMetal::AnyTexGenPosition() const { return GetTexGenStageMasks().position != 0 && !IsShaderActive(1); }

bool GfxDeviceMetal::AnyTexGenNormal() const { return GetTexGenStageMasks().normal != 0 && !IsShaderActive(1); }

void GfxDeviceMetal::BuildFixedFunctionState(FixedFunctionState& state, const ShaderChannelMap& channels) const
{
    std::memset(&state, 0, sizeof(state));
    state.flags = m_LightingOn ? FixedFunctionState::kLighting : 0;
    if (m_LightingOn)
    {
        const int lights = std::clamp(m_ActiveLightCount, 0, kMetalStageRecords);
        state.lightCount = static_cast<uint8_t>(lights);
        bool allDirectional = true;
        for (int light = 0; light < lights; ++light)
        {
            state.lightTypes |= (static_cast<uint32_t>(m_LightTypes[light]) & 0xFu) << (4 * light);
            allDirectional = allDirectional && m_LightTypes[light] == static_cast<int32_t>(LightType::Directional);
        }
        if (allDirectional)
            state.flags |= FixedFunctionState::kAllLightsDirectional;
        if (m_SeparateSpecular)
            state.flags |= FixedFunctionState::kSpecular;
        switch (m_ColorMaterialMode)
        {
        case 0: break;
        case 1: state.flags |= FixedFunctionState::kColorMaterialEmission; break;
        case 2: state.flags |= FixedFunctionState::kColorMaterialAmbientDiffuse; break;
        default: ReportLogMessage("Unsupported color material mode", 0, "", __LINE__, kLogModeError, 0); break;
        }
    }
    const int stages = std::clamp(m_ActiveTextureStageCount, 0, kMetalStageRecords);
    state.stageCount = static_cast<uint8_t>(stages);
    for (int stage = 0; stage < stages; ++stage)
    {
        const TextureStageStateMetal& record = m_Stages[stage];
        if (record.dimension == kCubeDimension)
            state.cubeStages |= static_cast<uint8_t>(1u << stage);
        state.colorCombiners[stage] = static_cast<uint32_t>(record.colorCombiner);
        state.alphaCombiners[stage] = static_cast<uint32_t>(record.alphaCombiner);
        state.texGenModes[stage] = record.texGenMode;
        if (record.identityMatrix == 0 || record.texGenMode != 0)
            state.stageMatrixBits |= 1u << (2 * stage);
        if (record.projected != 0)
            state.stageMatrixBits |= 2u << (2 * stage);
    }
    state.fogMode = static_cast<uint8_t>(std::max(static_cast<int>(m_FogParams.mode), 0));
    const int alphaTest = m_CurrentBlend != nullptr ? m_CurrentBlend->sourceState.alphaTest : 0;
    state.alphaTestFunction = alphaTest <= 0 || alphaTest >= 8 ? 0 : static_cast<uint8_t>(alphaTest);
    if (!m_MeshHasVertexColor)
        state.flags |= FixedFunctionState::kNoVertexColors;
    for (int target = kFirstFixedFunctionTarget; target <= kLastFixedFunctionTarget; ++target)
        if (channels.sourceForTarget[target] == kNormalChannel)
        {
            state.flags |= FixedFunctionState::kHasNormals;
            break;
        }
}

bool GfxDeviceMetal::BindFixedFunctionPrograms(const ShaderChannelMap& channels)
{
    if (!m_FixedFunctionTables[0])
    {
        m_FixedFunctionTables[0] = std::make_unique<GpuProgramParamTable>();
        m_FixedFunctionTables[1] = std::make_unique<GpuProgramParamTable>();
        BuildFixedFunctionMetalParamTables(*m_FixedFunctionTables[0], *m_FixedFunctionTables[1]);
    }
    FixedFunctionState state;
    BuildFixedFunctionState(state, channels);
    // Runs of draws share their state: the pair of the last state is taken without a lookup.
    if (!m_HasLastFixedFunctionState || std::memcmp(&state, &m_LastFixedFunctionState, sizeof(state)) != 0)
    {
        m_LastFixedFunctionPrograms = m_FixedFunctionCache.Find(m_Device, state);
        m_LastFixedFunctionState = state;
        m_HasLastFixedFunctionState = true;
    }
    const FixedFunctionProgramCacheMetal::Programs programs = m_LastFixedFunctionPrograms;
    if (programs.vertex == nullptr || programs.fragment == nullptr)
        return false;
    GpuProgramMetal* const pair[2] = {programs.vertex, programs.fragment};
    for (int i = 0; i < 2; ++i)
    {
        m_BoundPrograms[i + 1] = pair[i];
        m_BoundParams[i + 1] = m_FixedFunctionTables[i].get();
    }
    m_ConstantBuffer.BeginBlock();
    m_ConstantBuffer.ReserveStage(1, kFixedFunctionVertexUniformBytes);
    m_ConstantBuffer.ReserveStage(2, kFixedFunctionFragmentUniformBytes);
    if (!m_ConstantBuffer.EndBlock())
        return false;
    for (int stage = 0; stage < kMetalStageRecords; ++stage)
        std::memcpy(m_BuiltinParamValues.vectors[kShaderVecTextureEnvColor0 + stage], m_Stages[stage].constantColor, 16);
    for (int i = 0; i < 2; ++i)
        pair[i]->WriteFixedFunctionParams(*this, *m_FixedFunctionTables[i], m_BuiltinParamValues);
    return true;
}
