#pragma once
// Meshes of square cells laid out in tiles: each open cell one square polygon, cells that meet
// sharing their edges, cells on a tile's side facing the next tile. The shared fixture of the
// navigation tests, benchmarks and fuzz seeds.

#include "Tools/NavMeshBuilder/NavMeshBuilder.h"

#include <functional>

namespace navbuilder
{
struct GridDescription
{
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    int32_t cellsPerTile = 4;
    float tileSize = 8.0f;
    float origin[3] = {0.0f, 0.0f, 0.0f};
    // The area of the cell at global cell coordinates (x, y along z), -1 for a blocked cell;
    // none: every cell open with area 0.
    std::function<int(int32_t x, int32_t y)> cellArea;
    // The surface height at a world point; none: flat at the origin's height.
    std::function<float(float x, float z)> heightAt;
};

GridDescription Grid(int32_t tilesX, int32_t tilesY, int32_t cellsPerTile, float tileSize = 8.0f);
// Maximum polygons leave room past the cells for run-time off-mesh links.
dtNavMeshParams GridParams(const GridDescription& grid);
TileDescription GridTile(const GridDescription& grid, int32_t tileX, int32_t tileY);
// Every tile of the grid, slot i holding tile (i % tilesX, i / tilesX).
std::vector<uint8_t> WriteGridSet(const GridDescription& grid);
} // namespace navbuilder
