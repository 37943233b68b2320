#include "Modules/Navigation/Scene/NavigationClasses.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ModuleRegistration.h"

void RegisterNavigationClasses()
{
    AddClassCallbacksOfAll<NavMeshLayers, NavMesh, NavMeshAgent, NavMeshSettings, OffMeshLink, NavMeshObstacle>();
}

void InstallNavigationModule()
{
    // Navigation registers no internal call: scenes reach it through components and managers.
    SetEngineModuleRegistration(EngineModule::Navigation, {&RegisterNavigationClasses, nullptr});
}
