#pragma once

#include "Modules/Terrain/TerrainPatchDrawRecord.h"

#include "Runtime/Foundation/Geometry/AABB.h"

#include <cstdint>

class VBO;

// What a patch is doing this frame: not drawn (an ancestor is), split (its children decide), or
// drawn.
enum TerrainPatchState : int32_t
{
    kPatchHidden = 0,
    kPatchSplit = 1,
    kPatchDrawn = 2,
};

// Bits of TerrainPatch::flags.
enum TerrainPatchFlags : uint8_t
{
    // Nearer than the basemap distance: drawn with the splat materials, else with the base map.
    kPatchNearerThanBasemap = 1,
    kPatchRefillVertices = 2,
    kPatchReuploadIndices = 4,
};

// One node of a terrain renderer's complete patch quadtree. The draw record's bounds are the
// patch's heightmap bounds relative to the terrain, which its renderers are culled by; the world
// bounds are what the level of detail measures distances to.
struct TerrainPatch
{
    VBO* vbo = nullptr;
    TerrainPatchDrawRecord record;
    // The stitching the index strip in the buffer was made for; -1 before the first.
    int32_t edgeMask = -1;
    float error = 1.0f;
    int32_t state = kPatchHidden;
    int32_t previousState = kPatchHidden;
    // Position in its level's grid (y runs along the terrain's z) and level, 0 the finest.
    int32_t x = 0;
    int32_t y = 0;
    int32_t level = 0;
    AABB worldBounds = AABB::zero;
    uint8_t flags = 0;
};
