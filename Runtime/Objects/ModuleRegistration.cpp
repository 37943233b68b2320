#include "Runtime/Objects/ModuleRegistration.h"

#include <cassert>

namespace
{
ModuleRegistration g_Modules[kMaxModuleRegistrations] = {};
int g_ModuleCount = 0;
ModuleRegistration g_EngineModules[kEngineModuleCount] = {};
bool g_InternalCallsRegistered = false;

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

void SetEngineModuleRegistration(EngineModule module, const ModuleRegistration& registration)
{
    const int index = static_cast<int>(module);
    assert(index >= 0 && index < kEngineModuleCount);
    g_EngineModules[index] = registration;
    if (g_EngineModules[index].registerInternalCalls == nullptr)
        g_EngineModules[index].registerInternalCalls = &NoInternalCalls;
    if (index < g_ModuleCount)
        g_Modules[index] = g_EngineModules[index];
    // The runtime may have started (and the internal-call step run) before the module was
    // installed: its calls are entered now, which callers still find on their first call.
    if (g_InternalCallsRegistered && registration.registerInternalCalls != nullptr)
        registration.registerInternalCalls();
}

void RegisterAllModules()
{
    // A module whose library is not built keeps its place in the order, and its classes stay
    // bare (the top-level class registration adds them).
    for (int module = 0; module < kEngineModuleCount; ++module)
    {
        const ModuleRegistration& filled = g_EngineModules[module];
        AddModuleRegistration(filled.registerClasses != nullptr ? filled : ModuleRegistration{nullptr, &NoInternalCalls});
    }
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
    g_InternalCallsRegistered = true;
}

int GetModuleRegistrationCount()
{
    return g_ModuleCount;
}
