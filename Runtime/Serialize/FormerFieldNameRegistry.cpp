#include "Runtime/Serialize/FormerFieldNameRegistry.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Utilities/StartupTable.h"

#include <new>

namespace
{
FormerFieldNameRegistry* g_FormerFieldNameRegistry = nullptr;

void CreateFormerFieldNameRegistry()
{
    void* storage = MemoryAllocate(sizeof(FormerFieldNameRegistry), alignof(FormerFieldNameRegistry),
                                   kMemSerialization, kAllocateOptionNone, "", __LINE__);
    g_FormerFieldNameRegistry = new (storage) FormerFieldNameRegistry();
}

void DestroyFormerFieldNameRegistry()
{
    if (g_FormerFieldNameRegistry == nullptr)
        return;
    g_FormerFieldNameRegistry->~FormerFieldNameRegistry();
    MemoryFree(g_FormerFieldNameRegistry, kMemSerialization);
    g_FormerFieldNameRegistry = nullptr;
}

// Before the classes initialise, which happens after the start-up table has run.
StartupShutdownRegistration s_Registration(&CreateFormerFieldNameRegistry, &DestroyFormerFieldNameRegistry);
} // namespace

FormerFieldNameRegistry* GetFormerFieldNameRegistry()
{
    return g_FormerFieldNameRegistry;
}

void RegisterRenamedField(const char* className, const char* formerName, const char* currentName)
{
    if (g_FormerFieldNameRegistry != nullptr)
        g_FormerFieldNameRegistry->Register(className, formerName, currentName);
}

void RegisterRenamedFieldsOfClass(const char* className)
{
    for (const RenamedField& row : kEngineRenamedFields)
    {
        if (std::strcmp(row.className, className) == 0)
            RegisterRenamedField(row.className, row.formerName, row.currentName);
    }
}
