#include "Modules/Terrain/TerrainClasses.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ModuleRegistration.h"

void RegisterTerrainClasses()
{
    AddClassCallbacksOfAll<TerrainData, TerrainCollider>();
    ClassRegistration<BareClass<193>>::RegisterClassCallbacks();
}

void InstallTerrainModule()
{
    SetEngineModuleRegistration(EngineModule::Terrain, {&RegisterTerrainClasses, &RegisterTerrainBindings});
}
