// Programs a shader pass binds on the Metal device: a new constant block with a slice per stage
// that has a program, filled with the programs' values.
#include "Runtime/Gfx/Metal/GfxDeviceMetal.h"

#include "Kits/Metal/MetalPipeline.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/Metal/GpuProgramMetal.h"
#include "Runtime/Gfx/Metal/MetalProgramParameters.h"
#include "Runtime/Gfx/Metal/RenderPassMetal.h"

namespace
{
GpuProgramMetal* AsMetalProgram(GpuProgram* program)
{
    return program != nullptr && program->GetKind() == GpuProgramKind::Metal ? static_cast<GpuProgramMetal*>(program)
                                                                              : nullptr;
}
} // namespace

void GfxDeviceMetal::SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                          const GpuProgramParamTable* const params[kShaderTypeCount],
                                          const uint8_t* const values[kShaderTypeCount])
{
    SetProgramsWithParams(programs, params, values);
}

void GfxDeviceMetal::SetProgramsWithParams(GpuProgram* const programs[kShaderTypeCount],
                                           const GpuProgramParamTable* const params[kShaderTypeCount],
                                           const uint8_t* const values[kShaderTypeCount])
{
    MetalEnsureRenderPass();
    m_ConstantBuffer.BeginBlock();
    // The pass's programs set up their texture stages afresh.
    m_ActiveTextureStageCount = 0;
    const uint8_t* stageValues[kShaderTypeCount] = {};
    for (int type = 0; type < kShaderTypeCount; ++type)
    {
        m_BoundPrograms[type] = nullptr;
        m_UserPrograms[type] = nullptr;
        m_BoundParams[type] = nullptr;
    }
    // Each program goes to the slot of its own stage (1 vertex, 2 fragment), whichever slot of
    // the pass's list it came in: the shader passes list vertex and fragment first.
    for (int index = 0; index < kShaderTypeCount; ++index)
    {
        GpuProgramMetal* program = AsMetalProgram(programs[index]);
        if (program == nullptr)
            continue;
        const int type = program->GetStage();
        if (type < 0 || type >= kShaderTypeCount)
            continue;
        m_BoundPrograms[type] = program;
        m_UserPrograms[type] = program;
        m_BoundParams[type] = params[index];
        stageValues[type] = values[index];
    }
    for (int type = 0; type < kShaderTypeCount; ++type)
    {
        const GpuProgramParamTable* table = m_BoundParams[type];
        if (m_BoundPrograms[type] != nullptr && table != nullptr && !table->GetConstantBuffers().empty())
            m_ConstantBuffer.ReserveStage(type, table->GetConstantBuffers().front().size);
    }
    if (!m_ConstantBuffer.EndBlock())
        return;
    for (int type = 0; type < kShaderTypeCount; ++type)
    {
        if (m_BoundPrograms[type] != nullptr && m_BoundParams[type] != nullptr)
            static_cast<GpuProgramMetal*>(m_BoundPrograms[type])
                ->ApplyParameters(*this, *m_BoundParams[type], stageValues[type]);
    }
}

int GfxDeviceMetal::CreateFogVariant(GpuProgram* program, FogMode mode, GpuProgramParamTable& table,
                                     ShaderChannelMap& channels)
{
    GpuProgramMetal* metal = AsMetalProgram(program);
    const int fogMode = static_cast<int>(mode);
    if (metal == nullptr || fogMode < 1 || fogMode >= GpuProgramMetal::kFogModeCount || metal->GetSource().empty())
        return 0;
    const bool vertex = metal->GetStage() == GpuProgramMetal::kVertexStage;
    // A table filled before stays as it is.
    std::string problem;
    if (table.GetState() == GpuProgramParamTable::State::New &&
        !ReadMetalProgramParameters(metal->GetSource(), vertex, table, vertex ? &channels : nullptr, nullptr, problem))
        return 0;
    metal->GetFunctionForFog(fogMode);
    return metal->GetFunction(fogMode) != nullptr ? fogMode : 0;
}

bool GfxDeviceMetal::IsShaderActive(int shaderStage) const
{
    return shaderStage >= 0 && shaderStage < kShaderTypeCount && m_UserPrograms[shaderStage] != nullptr;
}

void GfxDeviceMetal::DeleteGpuProgram(GpuProgram* program)
{
    // A deleted program must not stay bound.
    for (int type = 0; type < kShaderTypeCount; ++type)
    {
        if (m_BoundPrograms[type] == program || m_UserPrograms[type] == program)
        {
            m_BoundPrograms[type] = nullptr;
            m_UserPrograms[type] = nullptr;
            m_BoundParams[type] = nullptr;
        }
    }
    // Nor stay in a pipeline key: a program made later at its address would find its pipeline.
    for (auto entry = m_RenderPipelines.begin(); entry != m_RenderPipelines.end();)
    {
        if (entry->first.vertexProgram != program && entry->first.fragmentProgram != program)
        {
            ++entry;
            continue;
        }
        if (entry->second != nullptr && entry->second == m_CurrentPipeline)
        {
            MetalRelease(m_CurrentPipeline);
            m_CurrentPipeline = nullptr;
        }
        MetalRelease(entry->second);
        entry = m_RenderPipelines.erase(entry);
    }
    GfxDevice::DeleteGpuProgram(program);
}
