#pragma once
// Writes navigation tile blobs and set blobs, in the format the tile store reads, from convex
// polygons with areas and flags. No baked navigation data exists: tests, benchmarks, fuzz seeds
// and the data tool all make theirs here.

#include "Modules/Navigation/Core/NavTileFormat.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace navbuilder
{
using Point = std::array<float, 3>;

struct PolygonDescription
{
    // 3 to 6 indices into the tile's vertices, in either winding (written clockwise seen from above).
    std::vector<uint16_t> verts;
    uint8_t area = 0;
    // Default 1 << area, the mask the engine's layers filter on.
    std::optional<uint32_t> flags;
    // Codes per edge as given (edge j from vertex j to j + 1); empty: shared edges become
    // internal neighbours and edges on the tile's bounds borders.
    std::vector<uint16_t> neighbourCodes;
    // Surface detail beyond the polygon: extra vertices, and triangles whose indices below the
    // polygon's vertex count name its vertices; empty: the polygon as a fan.
    std::vector<Point> detailVerts;
    std::vector<std::array<uint16_t, 3>> detailTris;
};

struct ConnectionDescription
{
    Point start{};
    Point end{};
    float radius = 0.5f;
    bool bothWays = true;
    uint8_t area = 2;
    float costOverride = -1.0f;
    uint32_t userId = 0;
};

struct TileDescription
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t layer = 0;
    int32_t userId = 0;
    std::vector<Point> vertices;
    std::vector<PolygonDescription> polygons;
    std::vector<ConnectionDescription> connections;
    float walkableHeight = 2.0f;
    float walkableRadius = 0.5f;
    float walkableClimb = 0.5f;
    // The tile flag that leaves heights to the query's height provider.
    bool heightsFromProvider = false;
    bool boundsTree = true;
    // Link records reserved in the blob; -1 leaves room for every link the tile can make.
    int32_t linkCapacity = -1;
};

// The tile's bounds are its grid cell (from the parameters' origin and tile size) in x and z and
// the heights of its vertices in y.
std::vector<uint8_t> WriteTileBlob(const TileDescription& tile, const dtNavMeshParams& params);

struct SetEntry
{
    uint32_t tileRef;
    std::vector<uint8_t> blob;
};

// The reference a tile in slot `slot` has with salt `salt` under the parameters.
uint32_t SavedTileRef(const dtNavMeshParams& params, int32_t slot, uint32_t salt = 1);
std::vector<uint8_t> WriteNavMeshSet(const dtNavMeshParams& params, const std::vector<SetEntry>& entries);
// Entry i is slot i with salt 1.
std::vector<uint8_t> WriteNavMeshSet(const dtNavMeshParams& params, const std::vector<std::vector<uint8_t>>& tiles);
} // namespace navbuilder
