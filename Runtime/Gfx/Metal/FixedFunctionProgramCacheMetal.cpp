#include "Runtime/Gfx/Metal/FixedFunctionProgramCacheMetal.h"

#include "Kits/Metal/MetalPipeline.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/Metal/FixedFunctionSourceMetal.h"
#include "Runtime/Gfx/Metal/GpuProgramMetal.h"

namespace
{
constexpr const char* kFixedFunctionVertexEntry = "ffpMtlVProgMain";
constexpr const char* kFixedFunctionFragmentEntry = "ffpMtlFShaderMain";

void ReportFailedFixedFunctionProgram(const char* half)
{
    ReportLogMessage(
        (std::string("Metal: the generated fixed-function ") + half + " program could not be made; draws with its state are skipped")
            .c_str(),
        0, "", __LINE__, kLogModeError, 0);
}
} // namespace

FixedFunctionProgramCacheMetal::Programs FixedFunctionProgramCacheMetal::Find(MTLDevice* device,
                                                                              const FixedFunctionState& state)
{
    auto vertex = m_VertexPrograms.find(state);
    auto fragment = m_FragmentPrograms.find(state);
    const bool haveVertex = vertex != m_VertexPrograms.end();
    const bool haveFragment = fragment != m_FragmentPrograms.end();
    if (!haveVertex && !haveFragment)
    {
        GpuProgramMetal* vertexProgram = nullptr;
        GpuProgramMetal* fragmentProgram = nullptr;
        MTLLibrary* library = device != nullptr ? CompileMetalLibrary(*device, GenerateFixedFunctionMetalSource(state)) : nullptr;
        if (library != nullptr)
        {
            vertexProgram = GpuProgramMetal::CreateFromLibrary(device, GpuProgramMetal::kVertexStage, library,
                                                               kFixedFunctionVertexEntry);
            fragmentProgram = GpuProgramMetal::CreateFromLibrary(device, GpuProgramMetal::kFragmentStage, library,
                                                                 kFixedFunctionFragmentEntry);
            MetalRelease(library);
        }
        ++m_GeneratedVertex;
        ++m_GeneratedFragment;
        if (vertexProgram == nullptr)
            ReportFailedFixedFunctionProgram("vertex");
        if (fragmentProgram == nullptr)
            ReportFailedFixedFunctionProgram("fragment");
        vertex = m_VertexPrograms.emplace(state, vertexProgram).first;
        fragment = m_FragmentPrograms.emplace(state, fragmentProgram).first;
    }
    else if (!haveVertex)
    {
        GpuProgramMetal* program = GpuProgramMetal::CreateFromSourceWithEntry(
            device, GpuProgramMetal::kVertexStage, GenerateFixedFunctionMetalVertexSource(state), kFixedFunctionVertexEntry);
        ++m_GeneratedVertex;
        if (program == nullptr)
            ReportFailedFixedFunctionProgram("vertex");
        vertex = m_VertexPrograms.emplace(state, program).first;
    }
    else if (!haveFragment)
    {
        GpuProgramMetal* program =
            GpuProgramMetal::CreateFromSourceWithEntry(device, GpuProgramMetal::kFragmentStage,
                                                       GenerateFixedFunctionMetalFragmentSource(state),
                                                       kFixedFunctionFragmentEntry);
        ++m_GeneratedFragment;
        if (program == nullptr)
            ReportFailedFixedFunctionProgram("fragment");
        fragment = m_FragmentPrograms.emplace(state, program).first;
    }
    return Programs{vertex->second, fragment->second};
}

void FixedFunctionProgramCacheMetal::Clear()
{
    for (auto& entry : m_VertexPrograms)
        delete entry.second;
    for (auto& entry : m_FragmentPrograms)
        delete entry.second;
    m_VertexPrograms.clear();
    m_FragmentPrograms.clear();
}
