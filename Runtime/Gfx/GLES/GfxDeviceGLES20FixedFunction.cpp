// The 2.0 device's pass textures, texture combiners and program selection: the inputs of the
// fixed-function emulation and of the draw-time program set-up.
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/TextureCombinersGLES.h"
#include "Runtime/Gfx/GpuProgram.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderLabTextureEnvironment.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kFragmentStage = 2;
constexpr size_t kStackScratchBytes = 2000;

// Scratch memory for one call: on the stack when small, else from the temporary label.
class ScratchBlock
{
public:
    explicit ScratchBlock(size_t bytes)
    {
        if (bytes >= kStackScratchBytes)
            m_Heap = MemoryAllocate(bytes, 16, kMemTempAlloc, 0, "", __LINE__);
    }
    ~ScratchBlock()
    {
        if (m_Heap != nullptr)
            MemoryFree(m_Heap, kMemTempAlloc);
    }
    ScratchBlock(const ScratchBlock&) = delete;
    ScratchBlock& operator=(const ScratchBlock&) = delete;

    void* Data() { return m_Heap != nullptr ? m_Heap : m_Stack; }

private:
    alignas(16) unsigned char m_Stack[kStackScratchBytes];
    void* m_Heap = nullptr;
};

int UsableStageCount(const TextureCombinersGLES& combiners)
{
    return std::clamp(std::min(combiners.stageCount, GetGraphicsCaps().maxTexUnits), 0,
                      DeviceStateGLES::kMaxTextureUnits);
}
} // namespace

TextureCombinersHandle* GfxDeviceGLES20::CreateTextureCombiners(int stageCount,
                                                                const ShaderLabTextureEnvironment* stages,
                                                                const ShaderPropertySheet*, bool, bool)
{
    return CreateTextureCombinersGLES(stageCount, stages);
}

void GfxDeviceGLES20::DeleteTextureCombiners(TextureCombinersHandle*& combiners)
{
    DeleteTextureCombinersGLES(combiners);
}

void GfxDeviceGLES20::SetPassTextures(TextureCombinersHandle* handle, const ShaderPropertySheet* properties)
{
    const TextureCombinersGLES* combiners = GetTextureCombinersGLES(handle);
    if (combiners == nullptr)
        return;
    const int unitCount = UsableStageCount(*combiners);
    const int stageCount = std::max(combiners->stageCount, 0);
    const size_t bindingBytes = sizeof(TextureBinding) * static_cast<size_t>(unitCount);
    ScratchBlock bindingScratch(bindingBytes);
    ScratchBlock colorScratch(sizeof(float) * 4 * static_cast<size_t>(stageCount));
    auto* bindings = static_cast<TextureBinding*>(bindingScratch.Data());
    auto* colors = static_cast<float*>(colorScratch.Data());

    for (int stage = 0; stage < unitCount; ++stage)
    {
        const ShaderLabTextureEnvironment& record = combiners->stages[stage];
        const auto dimension = static_cast<TextureDimension>(record.textureDimension);
        const ShaderTextureProperty* texture =
            FastPropertyName::IsBuiltinTexture(record.textureNameID) &&
                    FastPropertyName::BuiltinIndex(record.textureNameID) < kBuiltinTextureParamCount
                ? &GetBuiltinTexture(FastPropertyName::BuiltinIndex(record.textureNameID))
                : FindTexturePropertyValue(properties, record.textureNameID, dimension);
        BuildTextureBindingFromProperty(*texture, dimension, bindings[stage]);
    }
    // Every stage's colour is computed, also for stages beyond the units that exist.
    for (int stage = 0; stage < stageCount; ++stage)
    {
        const ShaderLabTextureEnvironment& record = combiners->stages[stage];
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
    SetTextures(handle, bindings, colors);
}

void GfxDeviceGLES20::SetTextures(TextureCombinersHandle* handle, const TextureBinding* bindings,
                                  const float* colors)
{
    const TextureCombinersGLES* combiners = GetTextureCombinersGLES(handle);
    if (combiners == nullptr)
        return;
    const int unitCount = UsableStageCount(*combiners);
    m_State.activeTextureUnitCount = unitCount;
    for (int unit = 0; unit < unitCount; ++unit)
    {
        const TextureBinding& binding = bindings[unit];
        SetTexture(kFragmentStage, unit, unit, binding.textureID, binding.Dimension(), binding.mipBias);
        if (unit < kMaxSupportedTextureUnits)
            SetTextureTransform(unit, binding.Dimension(), binding.TexGenMode(), binding.IdentityMatrix(),
                                binding.matrix);
        TextureUnitStateGLES& state = m_State.textureUnits[unit];
        std::memcpy(state.environmentColor, colors + 4 * unit, sizeof(state.environmentColor));
        state.colorCombiner = combiners->stages[unit].colorCombiner;
        state.alphaCombiner = combiners->stages[unit].alphaCombiner;
    }
    const uint32_t usedUnits = unitCount >= 32 ? 0xFFFFFFFFu : (1u << unitCount) - 1u;
    m_State.texGenPositionMask &= usedUnits;
    m_State.texGenNormalMask &= usedUnits;

    // Pass textures belong to a fixed-function pass until a program is set again.
    m_CurrentProgram = nullptr;
    m_CurrentProgramParams = nullptr;

    if (m_State.activeTextureUnit != 0)
    {
        GLES().ActiveTexture(GL_TEXTURE0);
        m_State.activeTextureUnit = 0;
    }
}

void GfxDeviceGLES20::DeleteGpuProgram(GpuProgram* program)
{
    if (program != nullptr && program == m_CurrentProgram)
    {
        m_CurrentProgram = nullptr;
        m_CurrentProgramParams = nullptr;
        m_State.parameterValues.clear();
    }
    GfxDevice::DeleteGpuProgram(program);
}

void GfxDeviceGLES20::SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                           const GpuProgramParamTable* const params[kShaderTypeCount],
                                           const uint8_t* const values[kShaderTypeCount])
{
    GpuProgram* vertex = programs != nullptr ? programs[0] : nullptr;
    if (vertex == nullptr || vertex->GetKind() != GpuProgramKind::GLES || params == nullptr || params[0] == nullptr)
    {
        m_CurrentProgram = nullptr;
        m_CurrentProgramParams = nullptr;
        m_State.parameterValues.clear();
        return;
    }
    m_CurrentProgram = vertex;
    m_CurrentProgramParams = params[0];
    const size_t size = static_cast<size_t>(std::max(params[0]->GetValueSize(), 0));
    m_State.parameterValues.resize(size);
    if (size > 0 && values != nullptr && values[0] != nullptr)
        std::memcpy(m_State.parameterValues.data(), values[0], size);
}
