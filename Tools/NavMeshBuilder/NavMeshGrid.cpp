#include "Tools/NavMeshBuilder/NavMeshGrid.h"

namespace navbuilder
{
namespace
{
constexpr int32_t kRunTimeLinkRoom = 64;
}

GridDescription Grid(int32_t tilesX, int32_t tilesY, int32_t cellsPerTile, float tileSize)
{
    GridDescription grid;
    grid.tilesX = tilesX;
    grid.tilesY = tilesY;
    grid.cellsPerTile = cellsPerTile;
    grid.tileSize = tileSize;
    return grid;
}

dtNavMeshParams GridParams(const GridDescription& grid)
{
    dtNavMeshParams params{};
    params.origin[0] = grid.origin[0];
    params.origin[1] = grid.origin[1];
    params.origin[2] = grid.origin[2];
    params.tileWidth = grid.tileSize;
    params.tileHeight = grid.tileSize;
    params.maxTiles = grid.tilesX * grid.tilesY;
    // Room past the cells for the run-time links a tile may carry.
    params.maxPolys = grid.cellsPerTile * grid.cellsPerTile + kRunTimeLinkRoom;
    return params;
}

TileDescription GridTile(const GridDescription& grid, int32_t tileX, int32_t tileY)
{
    TileDescription tile;
    tile.x = tileX;
    tile.y = tileY;
    const int32_t n = grid.cellsPerTile;
    const float cell = grid.tileSize / static_cast<float>(n);
    for (int32_t j = 0; j <= n; ++j)
    {
        for (int32_t i = 0; i <= n; ++i)
        {
            const float x = grid.origin[0] + static_cast<float>(tileX) * grid.tileSize + static_cast<float>(i) * cell;
            const float z = grid.origin[2] + static_cast<float>(tileY) * grid.tileSize + static_cast<float>(j) * cell;
            // Corners on the tile's sides take exact side coordinates so neighbours match them.
            const float xs = i == n ? grid.origin[0] + static_cast<float>(tileX + 1) * grid.tileSize : x;
            const float zs = j == n ? grid.origin[2] + static_cast<float>(tileY + 1) * grid.tileSize : z;
            const float y = grid.heightAt ? grid.heightAt(xs, zs) : grid.origin[1];
            tile.vertices.push_back({xs, y, zs});
        }
    }
    auto corner = [n](int32_t i, int32_t j) { return static_cast<uint16_t>(j * (n + 1) + i); };
    for (int32_t j = 0; j < n; ++j)
    {
        for (int32_t i = 0; i < n; ++i)
        {
            const int area = grid.cellArea ? grid.cellArea(tileX * n + i, tileY * n + j) : 0;
            if (area < 0)
                continue;
            PolygonDescription polygon;
            polygon.verts = {corner(i, j), corner(i, j + 1), corner(i + 1, j + 1), corner(i + 1, j)};
            polygon.area = static_cast<uint8_t>(area);
            tile.polygons.push_back(polygon);
        }
    }
    return tile;
}

std::vector<uint8_t> WriteGridSet(const GridDescription& grid)
{
    const dtNavMeshParams params = GridParams(grid);
    std::vector<std::vector<uint8_t>> tiles;
    for (int32_t y = 0; y < grid.tilesY; ++y)
        for (int32_t x = 0; x < grid.tilesX; ++x)
            tiles.push_back(WriteTileBlob(GridTile(grid, x, y), params));
    return WriteNavMeshSet(params, tiles);
}
} // namespace navbuilder
