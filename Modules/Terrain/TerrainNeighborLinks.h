#pragma once

#include "Runtime/Objects/PPtr.h"

class TerrainData;

// What a terrain's renderer knows of the terrains beside it: its own terrain data and the
// renderers of its neighbours (null where there is none). Neighbouring terrains share their
// border samples, so a patch's border normals are taken across into the neighbour's heights.
struct TerrainNeighborLinks
{
    PPtr<TerrainData> terrainData;
    const TerrainNeighborLinks* left = nullptr;
    const TerrainNeighborLinks* right = nullptr;
    const TerrainNeighborLinks* bottom = nullptr;
    const TerrainNeighborLinks* top = nullptr;
};
