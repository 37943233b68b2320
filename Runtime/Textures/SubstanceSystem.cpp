#include "Runtime/Textures/SubstanceSystem.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Textures/ProceduralMaterial.h"
#include "Runtime/Textures/ProceduralTexture.h"

namespace
{
SubstanceSystem* g_SubstanceSystem = nullptr;
// The kit's version word and context flags.
constexpr uint32_t kKitVersion = 0x10003;

void ReportKitError(const char* message, int32_t instanceID)
{
    ReportLogMessage(message, 0, __FILE__, __LINE__, kLogModeError, instanceID);
}
} // namespace

SubstanceSystem* GetSubstanceSystem()
{
    return g_SubstanceSystem;
}

void CreateSubstanceSystem()
{
    if (g_SubstanceSystem == nullptr)
        g_SubstanceSystem = new SubstanceSystem();
}

void DestroySubstanceSystem()
{
    delete g_SubstanceSystem;
    g_SubstanceSystem = nullptr;
}

SubstanceSystem::SubstanceSystem()
{
    using namespace proceduralkit;
    if (CreateContext(&m_Context, this, kKitVersion, 0) != kOK)
    {
        ReportKitError("Failed to create the substance context", 0);
        return;
    }
    const struct
    {
        uint32_t type;
        void* function;
    } callbacks[] = {
        {kCallbackMalloc, reinterpret_cast<void*>(&SubstanceSystem::OnMalloc)},
        {kCallbackFree, reinterpret_cast<void*>(&SubstanceSystem::OnFree)},
        {kCallbackInputImage, reinterpret_cast<void*>(&SubstanceSystem::OnInputImage)},
        {kCallbackIgnored, reinterpret_cast<void*>(&SubstanceSystem::IgnoreCallback)},
        {kCallbackRaiseBudget, reinterpret_cast<void*>(&SubstanceSystem::RaiseProcessingBudget)},
        {kCallbackOutputCompleted, reinterpret_cast<void*>(&SubstanceSystem::OnOutputCompleted)},
    };
    for (const auto& callback : callbacks)
        if (RegisterCallback(m_Context, callback.type, callback.function) != kOK)
            ReportKitError(FormatString("Failed to register substance callback %u", callback.type).c_str(), 0);
}

SubstanceSystem::~SubstanceSystem()
{
    ReleaseCurrentOutputs();
    proceduralkit::ReleaseContext(m_Context);
    m_Context = nullptr;
}

void SubstanceSystem::OnMaterialDestroyed(ProceduralMaterial& material)
{
    if (m_CurrentMaterial == &material)
        m_CurrentMaterial = nullptr;
    material.AddFlags(ProceduralMaterial::kFlagRemoved);
}

void SubstanceSystem::ReleaseCurrentOutputs()
{
    for (auto& [texture, output] : m_CurrentOutputs)
        OnFree(output.pixels);
    m_CurrentOutputs.clear();
}

void* SubstanceSystem::OnMalloc(size_t size, size_t alignment)
{
    void* block = MemoryAllocate(size, static_cast<int>(alignment), kMemSubstance, 0, __FILE__, __LINE__);
    if (block == nullptr)
        ReportKitError("Could not allocate memory in OnMalloc (SubstanceSystem)", 0);
    return block;
}

void SubstanceSystem::OnFree(void* block)
{
    if (block != nullptr)
        MemoryFree(block, kMemSubstance);
}

void SubstanceSystem::OnInputImage(proceduralkit::Handle*, uint32_t, proceduralkit::InputImageDescription*)
{
    // Image inputs are answered from their textures once generation runs on the worker; until
    // then the kit computes them as transparent black.
}

void SubstanceSystem::IgnoreCallback(proceduralkit::Handle*) {}

void SubstanceSystem::RaiseProcessingBudget(proceduralkit::Handle*) {}

void SubstanceSystem::OnOutputCompleted(proceduralkit::Handle* handle, uint32_t outputIndex)
{
    SubstanceSystem* system = g_SubstanceSystem;
    proceduralkit::OutputDescription description;
    if (system == nullptr || proceduralkit::GetOutputDescription(handle, outputIndex, &description) != proceduralkit::kOK)
        return;
    const auto found = system->m_OutputMap.find(description.uid);
    if (found == system->m_OutputMap.end() || found->second == nullptr)
        return;
    ProceduralTexture* texture = found->second;
    if (texture->GetLinkedUID() != description.uid)
    {
        ReportLogMessage(FormatString("Received Substance output %08x with no associated texture", description.uid).c_str(),
                         0, __FILE__, __LINE__, kLogModeWarning, 0);
        return;
    }
    proceduralkit::OutputTexture& slot = system->m_CurrentOutputs[texture];
    OnFree(slot.pixels);
    slot = proceduralkit::OutputTexture();
    if (proceduralkit::RetrieveOutput(handle, outputIndex, proceduralkit::kRetrieveHandOver, 1, &slot) !=
        proceduralkit::kOK)
        ReportKitError("Failed to retrieve substance texture data",
                       system->m_CurrentMaterial != nullptr ? system->m_CurrentMaterial->GetInstanceID() : 0);
}
