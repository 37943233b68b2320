#include "Modules/Terrain/TerrainClasses.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ModuleRegistration.h"

void RegisterTerrainClasses()
{
    AddClassCallbacksOfAll<TerrainData, TerrainCollider, Tree>();
}

void InstallTerrainModule()
{
    SetEngineModuleRegistration(EngineModule::Terrain, {&RegisterTerrainClasses, &RegisterTerrainBindings});
}
