#include "Runtime/Bindings/InternalCallRegistry.h"

#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Objects/ModuleRegistration.h"

void RegisterAllInternalCalls()
{
    for (InternalCallRegistrationFunction family : kBindingFamilies)
        family();
}

void RegisterAllInternalCallsAndModules()
{
    RegisterAllInternalCalls();
    RegisterModuleInternalCalls();
}
