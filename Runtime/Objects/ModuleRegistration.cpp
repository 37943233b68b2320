#include "Runtime/Objects/ModuleRegistration.h"

#include <cassert>

namespace
{
ModuleRegistration g_Modules[kMaxModuleRegistrations] = {};
int g_ModuleCount = 0;

// The modules' internal calls are part of the core list.
void NoInternalCalls()
{
}

void FillWhenEmpty()
{
    if (g_ModuleCount == 0)
        RegisterAllModules();
}

void RunModules(ModuleRegistrationFunction ModuleRegistration::*member)
{
    // The count is read again each turn: a module may add another.
    for (int i = 0; i < g_ModuleCount; ++i)
    {
        if (const ModuleRegistrationFunction function = g_Modules[i].*member)
            function();
    }
}
} // namespace

void AddModuleRegistration(const ModuleRegistration& registration)
{
    assert(g_ModuleCount < kMaxModuleRegistrations);
    if (g_ModuleCount >= kMaxModuleRegistrations)
        return;
    g_Modules[g_ModuleCount++] = registration;
}

void RegisterAllModules()
{
    // No module library is built yet: each keeps its place in the order, and its classes stay
    // bare (the top-level class registration adds them) until its library fills its entry.
    for (int module = 0; module < kEngineModuleCount; ++module)
        AddModuleRegistration({nullptr, &NoInternalCalls});
}

void RegisterModuleClasses()
{
    FillWhenEmpty();
    RunModules(&ModuleRegistration::registerClasses);
}

void RegisterModuleInternalCalls()
{
    FillWhenEmpty();
    RunModules(&ModuleRegistration::registerInternalCalls);
}

int GetModuleRegistrationCount()
{
    return g_ModuleCount;
}
