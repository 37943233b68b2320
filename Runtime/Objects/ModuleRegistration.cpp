#include "Runtime/Objects/ModuleRegistration.h"

#include "Runtime/Objects/ClassTable.h"

#include <cassert>

namespace
{
ModuleRegistration g_Modules[kMaxModuleRegistrations] = {};
int g_ModuleCount = 0;

template <ClassModule Module>
void RegisterClassesOf()
{
    RegisterClassesOfModule(Module);
}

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
    AddModuleRegistration({&RegisterClassesOf<ClassModule::Navigation>, &NoInternalCalls});
    AddModuleRegistration({&RegisterClassesOf<ClassModule::Animation>, &NoInternalCalls});
    AddModuleRegistration({&RegisterClassesOf<ClassModule::Physics>, &NoInternalCalls});
    AddModuleRegistration({&RegisterClassesOf<ClassModule::Terrain>, &NoInternalCalls});
    AddModuleRegistration({&RegisterClassesOf<ClassModule::Physics2D>, &NoInternalCalls});
    AddModuleRegistration({&RegisterClassesOf<ClassModule::Audio>, &NoInternalCalls});
    AddModuleRegistration({&RegisterClassesOf<ClassModule::UI>, &NoInternalCalls});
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
