#pragma once

#include "Modules/Physics/PhysicsClasses.h"
#include "Modules/Terrain/TerrainData.h"
#include "Runtime/Objects/ClassType.h"

// The terrain module's classes. The module registers its class IDs itself; the terrain collider
// and the tree component are still bare.

template <>
struct ClassType<TerrainData::kClassID>
{
    using type = TerrainData;
};

// Fills the module's place in the engine's module table with its class registration.
void InstallTerrainModule();
void RegisterTerrainClasses();
