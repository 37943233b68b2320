#pragma once

#include "Runtime/Foundation/Geometry/AABB.h"

#include <cstdint>

// How one terrain patch is drawn from its vertex buffer: the index range, the topology (1, a
// triangle strip), the vertex range, and the patch's bounds relative to the terrain. The
// heightmap fills it with the patch's vertices and strip.
struct TerrainPatchDrawRecord
{
    int32_t firstIndex = 0;
    int32_t indexCount = 0;
    int32_t topology = 0;
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    AABB bounds;
};
