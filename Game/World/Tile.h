#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace Game
{
struct WorldManager;

// On every tile object of the world map: which square of the grid it stands on, and its centre
// as the camera's ray and the tutorial marker need it.
struct Tile : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Tile, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, WorldManager*, worldManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, col)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, row)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector3, realCenter)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Start)
    // The centre of the tile's box collider in world space; the object's position without one.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Vector3, getRealCenter)
    // The length of the renderer bounds' extents; 0 without a renderer.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, float, GetRendererSize)
};
} // namespace Game

// The world controller of the field above, complete for every file that includes this one.
#include "Game/World/WorldManager.h"
