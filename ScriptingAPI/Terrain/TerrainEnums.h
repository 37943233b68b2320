#pragma once

#include <cstdint>

namespace KestoEngine
{
// What changed in a terrain data, as "OnTerrainChanged" tells its users.
enum class TerrainChangedFlags : int32_t
{
    NoChange = 0,
    Heightmap = 1,
    TreeInstances = 2,
    DelayedHeightmapUpdate = 4,
    FlushEverythingImmediately = 8,
    RemoveDirtyDetailsImmediately = 16,
    WillBeDestroyed = 256,
};

// What a terrain draws.
enum class TerrainRenderFlags : int32_t
{
    heightmap = 1,
    trees = 2,
    details = 4,
    all = 7,
};

// Named by the scripting API's registration so that this file's registrations are linked in.
void LinkTerrainEnumClasses();
} // namespace KestoEngine
