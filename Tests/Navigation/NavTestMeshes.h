#pragma once
// Small meshes for the navigation tests, written by the mesh builder and loaded into a store.

#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Modules/Navigation/Core/dtNavMeshQuery.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Tools/NavMeshBuilder/NavMeshBuilder.h"
#include "Tools/NavMeshBuilder/NavMeshGrid.h"

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace navtest
{
struct MeshDeleter
{
    void operator()(dtNavMesh* mesh) const { dtNavMesh::destroy(mesh); }
};
struct QueryDeleter
{
    void operator()(dtNavMeshQuery* query) const { dtNavMeshQuery::destroy(query); }
};
using MeshPtr = std::unique_ptr<dtNavMesh, MeshDeleter>;
using QueryPtr = std::unique_ptr<dtNavMeshQuery, QueryDeleter>;

inline MeshPtr LoadSet(const std::vector<uint8_t>& set, NavStatus* status = nullptr)
{
    MeshPtr mesh(dtNavMesh::create());
    const NavStatus result = mesh->initFromSet(set.data(), static_cast<int32_t>(set.size()));
    if (status != nullptr)
        *status = result;
    return mesh;
}

// A grid of tilesX x tilesY tiles of 4 x 4 cells, 2 units each; `blocked` lists global cells (x, y)
// left out, `area` gives the others' areas (default 0).
inline navbuilder::GridDescription CellGrid(int32_t tilesX, int32_t tilesY, std::set<std::pair<int, int>> blocked = {},
                                            std::function<int(int32_t, int32_t)> area = nullptr)
{
    navbuilder::GridDescription grid = navbuilder::Grid(tilesX, tilesY, 4);
    grid.cellArea = [blocked, area](int32_t x, int32_t y) {
        if (blocked.count({x, y}) != 0)
            return -1;
        return area ? area(x, y) : 0;
    };
    return grid;
}

inline MeshPtr GridMesh(int32_t tilesX, int32_t tilesY, std::set<std::pair<int, int>> blocked = {},
                        std::function<int(int32_t, int32_t)> area = nullptr)
{
    return LoadSet(navbuilder::WriteGridSet(CellGrid(tilesX, tilesY, std::move(blocked), std::move(area))));
}

// One tile whose column x = 2 (x from 4 to 6) is blocked, with a connection across it both ways
// at z = 3, from (3.5, 0, 3) to (6.5, 0, 3).
inline MeshPtr LinkedGridMesh()
{
    navbuilder::GridDescription grid = CellGrid(1, 1, {{2, 0}, {2, 1}, {2, 2}, {2, 3}});
    navbuilder::TileDescription tile = navbuilder::GridTile(grid, 0, 0);
    tile.connections.push_back({{3.5f, 0.0f, 3.0f}, {6.5f, 0.0f, 3.0f}, 0.6f, true, 2});
    const dtNavMeshParams params = navbuilder::GridParams(grid);
    return LoadSet(navbuilder::WriteNavMeshSet(params, {navbuilder::WriteTileBlob(tile, params)}));
}

// Counts the allocations made, on any thread, while it lives.
class AllocationCount
{
public:
    AllocationCount()
    {
        s_count = 0;
        SetAllocationObserver(&Count);
    }
    ~AllocationCount() { SetAllocationObserver(nullptr); }
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;
    int count() const { return s_count.load(); }

private:
    static void Count(size_t, MemoryLabel) { ++s_count; }
    static inline std::atomic<int> s_count{0};
};

// Tile parameters of 8 x 8 tiles at the origin.
inline dtNavMeshParams SmallParams(int32_t maxTiles = 16, int32_t maxPolys = 64)
{
    dtNavMeshParams params{};
    params.tileWidth = 8.0f;
    params.tileHeight = 8.0f;
    params.maxTiles = maxTiles;
    params.maxPolys = maxPolys;
    return params;
}

// One square polygon over the rectangle [x0, x1] x [z0, z1] at height y.
inline navbuilder::TileDescription RectangleTile(int32_t x, int32_t y, float x0, float z0, float x1, float z1,
                                                 float height = 0.0f)
{
    navbuilder::TileDescription tile;
    tile.x = x;
    tile.y = y;
    tile.vertices = {{x0, height, z0}, {x0, height, z1}, {x1, height, z1}, {x1, height, z0}};
    tile.polygons.emplace_back().verts = {0, 1, 2, 3};
    return tile;
}

// The whole cell of tile (x, y) under SmallParams.
inline navbuilder::TileDescription SquareTile(int32_t x, int32_t y, float height = 0.0f)
{
    return RectangleTile(x, y, x * 8.0f, y * 8.0f, x * 8.0f + 8.0f, y * 8.0f + 8.0f, height);
}

// A blob in memory of its own size, so a read past its end is a read past the allocation.
struct Blob
{
    std::unique_ptr<uint8_t[]> bytes;
    int32_t size = 0;

    explicit Blob(const std::vector<uint8_t>& data)
        : bytes(new uint8_t[data.size()]), size(static_cast<int32_t>(data.size()))
    {
        std::copy(data.begin(), data.end(), bytes.get());
    }
    uint8_t* data() const { return bytes.get(); }
};

// The links of one polygon in list order.
inline std::vector<dtPolyLink> LinksOf(const dtMeshTile* tile, int polyIndex)
{
    std::vector<dtPolyLink> links;
    for (uint32_t i = tile->polys[polyIndex].firstLink; i != kNavNullLink; i = tile->links[i].next)
        links.push_back(tile->links[i]);
    return links;
}

inline PolyRef NearestPoly(const dtNavMeshQuery& query, float x, float y, float z, float* point = nullptr)
{
    const float centre[3] = {x, y, z};
    const float extents[3] = {1.0f, 2.0f, 1.0f};
    PolyRef ref = 0;
    float nearest[3];
    query.findNearestPoly(centre, extents, dtQueryFilter(), &ref, point != nullptr ? point : nearest);
    return ref;
}
} // namespace navtest
