#include "Runtime/UI/UIClasses.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ModuleRegistration.h"

void RegisterUIClasses()
{
    AddClassCallbacksOfAll<RectTransform>();
}

void InstallUIModule()
{
    // The rect transform's internal calls are in the core list of bindings.
    SetEngineModuleRegistration(EngineModule::UI, {&RegisterUIClasses, nullptr});
}
