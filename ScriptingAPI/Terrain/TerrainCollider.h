#pragma once

#include "ScriptingAPI/Physics/Collider.h"

namespace KestoEngine
{
struct TerrainData;

// KestoEngine.TerrainCollider: the terrain's collider, a height field of its terrain data.
struct TerrainCollider : Collider
{
    LINTRA_OBJECT(TerrainCollider, Collider)
    void ctor();
    // Builds the collider on the asset; the same asset again changes nothing.
    void set_terrainData(TerrainData* value);
};

// Named by the scripting API's registration so that this file's registrations are linked in.
void LinkTerrainColliderClasses();
} // namespace KestoEngine
