#include "Runtime/Textures/SubstanceArchive.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Textures/SubstanceSystem.h"

#include <cstring>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(SubstanceArchive)

namespace
{
constexpr int kLinkedBinaryAlignment = 32;
} // namespace

SubstanceArchive::SubstanceArchive(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

SubstanceArchive::~SubstanceArchive()
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->OnArchiveDestroyed(*this);
    for (auto& [name, stored] : m_LinkedBinaries)
        MemoryFree(stored.data, kMemSubstance);
}

void SubstanceArchive::RegisterClassCallbacks()
{
    ClassRegistration<SubstanceArchive>::RegisterClassCallbacks(nullptr, &CreateSubstanceSystem,
                                                                &DestroySubstanceSystem);
}

bool SubstanceArchive::HasLinkedBinaryData(const std::string& prototypeName) const
{
    return m_LinkedBinaries.count(prototypeName) != 0;
}

const uint8_t* SubstanceArchive::GetLinkedBinaryData(const std::string& prototypeName) const
{
    const auto found = m_LinkedBinaries.find(prototypeName);
    return found != m_LinkedBinaries.end() ? found->second.data : nullptr;
}

size_t SubstanceArchive::GetLinkedBinarySize(const std::string& prototypeName) const
{
    const auto found = m_LinkedBinaries.find(prototypeName);
    return found != m_LinkedBinaries.end() ? found->second.size : 0;
}

bool SubstanceArchive::SaveLinkedBinaryData(const std::string& prototypeName, const void* data, size_t size)
{
    if (HasLinkedBinaryData(prototypeName))
    {
        ReportLogMessage("Trying to save linked substance data to a package that already has it", 0, __FILE__,
                         __LINE__, kLogModeWarning, 0);
        return false;
    }
    auto* copy = static_cast<uint8_t*>(
        MemoryAllocate(size != 0 ? size : 1, kLinkedBinaryAlignment, kMemSubstance, 0, __FILE__, __LINE__));
    if (copy == nullptr)
    {
        ReportLogMessage("Could not allocate memory for a Substance package linked data", 0, __FILE__, __LINE__,
                         kLogModeWarning, 0);
        return false;
    }
    if (size != 0)
        std::memcpy(copy, data, size);
    m_LinkedBinaries.emplace(prototypeName, StoredBinary{copy, size});
    return true;
}
