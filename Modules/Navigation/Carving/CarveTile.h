#pragma once
// Carving one tile of the loaded store: the obstacles' shapes, grown by the agent the tile was
// built for, are cut out of its ground polygons, and the tile is replaced by a new blob in the
// tile format, in the same slot with the same salt, so every other tile keeps its references.

#include "Modules/Navigation/Carving/CarvePolySet.h"
#include "Modules/Navigation/Carving/CarveShape.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstdint>

class dtNavMesh;
struct dtMeshTile;

// Pieces a tile may hold after carving; more is refused and the tile keeps its baked form.
constexpr int kMaxCarvedPolygons = 4096;

enum class CarveOutcome
{
    NothingCut, // no obstacle touched a ground polygon: the tile stays as it was
    Carved,
    Refused, // too many polygons or vertices, or no memory: the tile stays as it was
    AttachFailed, // the new blob was refused: it is freed and the slot stays empty
};

// What carving one tile works in; kept from tile to tile, it stops allocating once grown.
struct CarveWorkspace
{
    CarvePolySet set;
    DynamicArray<CarveShape> shapes{kMemDynamicArray};
};

// n obstacles as parallel arrays: matrices (16 floats each, column-major, scale included), half
// extents (3 floats each), world bounds (min x, y, z, max x, y, z each).
CarveOutcome CarveTile(dtNavMesh& store, int32_t slot, int obstacleCount, const float* matrices,
                       const float* halfExtents, const float* bounds, CarveWorkspace& workspace);
// The same with `source` carved in place of the slot's tile: a view of the slot's baked blob
// (dtNavMesh::viewTileBlob), so the baked tile need not be attached first only to be replaced.
CarveOutcome CarveTileFrom(dtNavMesh& store, int32_t slot, const dtMeshTile& source, int obstacleCount,
                           const float* matrices, const float* halfExtents, const float* bounds,
                           CarveWorkspace& workspace);
// The slot's tile in a workspace of its own.
CarveOutcome CarveTile(dtNavMesh& store, int32_t slot, int obstacleCount, const float* matrices,
                       const float* halfExtents, const float* bounds);

// The tile blob of the set's polygons (relative to centre) with the tile's header, off-mesh
// connections and detail; null (and an error logged for too many polygons) when it cannot be made.
uint8_t* BuildCarvedTileData(const CarvePolySet& set, const dtMeshTile& tile, const float* centre, int32_t& dataSize);

// "NavMesh carving failed. Too many <what> created (<count> where maximum is <maximum>)".
void ReportCarvingLimit(const char* what, int64_t count, int64_t maximum);
