#pragma once

#include <cstdint>

// What changed in a terrain data, as its users hear it through "OnTerrainChanged" (an int in the
// message, as the managed enum the scripts see has it).
enum TerrainChangedFlags : int32_t
{
    kTerrainNoChange = 0,
    kTerrainHeightmap = 1,
    kTerrainTreeInstances = 2,
    kTerrainDelayedHeightmapUpdate = 4,
    kTerrainFlushEverythingImmediately = 8,
    kTerrainRemoveDirtyDetailsImmediately = 16,
    kTerrainWillBeDestroyed = 256,
};
