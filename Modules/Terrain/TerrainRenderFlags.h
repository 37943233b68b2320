#pragma once

#include <cstdint>

// What a terrain draws: its patches, its trees, its details.
enum TerrainRenderFlags : int32_t
{
    kTerrainDrawHeightmap = 1,
    kTerrainDrawTrees = 2,
    kTerrainDrawDetails = 4,
    kTerrainDrawAll = 7,
};
