#pragma once

#include "Modules/Physics/PhysicsClasses.h"
#include "Modules/Terrain/TerrainCollider.h"
#include "Modules/Terrain/TerrainData.h"
#include "Modules/Terrain/Tree.h"
#include "Runtime/Objects/ClassType.h"

// The terrain module's classes. The module registers its class IDs itself.

template <>
struct ClassType<TerrainData::kClassID>
{
    using type = TerrainData;
};

template <>
struct ClassType<TerrainCollider::kClassID>
{
    using type = TerrainCollider;
};

template <>
struct ClassType<Tree::kClassID>
{
    using type = Tree;
};

// Fills the module's place in the engine's module table with its class registration.
void InstallTerrainModule();
void RegisterTerrainClasses();
// The terrain component's internal calls, the terrain data's and the terrain collider's.
void RegisterTerrainBindings();
