#pragma once

#include "Game/Sample/SampleTerrainPlace.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Terrain/TerrainData.h"

// The sample's terrain: in Start it makes a terrain game object of its hills with
// Terrain.CreateTerrainGameObject, stands it where SampleTerrainPlace.h says, and logs the active
// terrain, the terrain's height at two points and where a ray cast straight down at the first
// meets its collider; then it plants a tree of the hills' grove on the meadow with
// Terrain.AddTreeInstance and logs it ("Planted a tree at (-56, 84)").
namespace Sample
{
struct TerrainMaker : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(TerrainMaker, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::TerrainData*, hills)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
};


// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleTerrainMaker();
} // namespace Sample
