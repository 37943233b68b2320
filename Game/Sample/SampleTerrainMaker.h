#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Terrain/TerrainData.h"

// The sample's terrain: in Start it makes a terrain game object of its hills with
// Terrain.CreateTerrainGameObject, stands it out of the other objects' way, and logs the active
// terrain, the terrain's height at two points and where a ray cast straight down at the first
// meets its collider.
namespace Sample
{
struct TerrainMaker : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(TerrainMaker, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::TerrainData*, hills)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
};

// Where the terrain stands, and the two points (x, z) its heights are logged at.
inline constexpr float kSampleTerrainPosition[3] = {1000.0f, -30.0f, 1000.0f};
inline constexpr float kSampleTerrainPoints[2][2] = {{1040.5f, 1100.25f}, {1200.0f, 1030.0f}};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleTerrainMaker();
} // namespace Sample
