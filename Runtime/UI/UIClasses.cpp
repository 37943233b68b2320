#include "Runtime/UI/UIClasses.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ModuleRegistration.h"

void RegisterUIClasses()
{
    // The module's order: renderers, groups, rect transforms, canvases.
    AddClassCallbacksOfAll<CanvasRenderer, CanvasGroup, RectTransform, Canvas>();
}

void InstallUIModule()
{
    // The rect transform's and canvases' internal calls are in the core list of bindings.
    SetEngineModuleRegistration(EngineModule::UI, {&RegisterUIClasses, nullptr});
}
