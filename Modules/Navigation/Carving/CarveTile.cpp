#include "Modules/Navigation/Carving/CarveTile.h"

#include "Modules/Navigation/Carving/CarvePolySet.h"
#include "Modules/Navigation/Core/NavMemory.h"
#include "Modules/Navigation/Core/dtNavMesh.h"

CarveOutcome CarveTile(dtNavMesh& store, int32_t slot, int obstacleCount, const float* matrices,
                       const float* halfExtents, const float* bounds)
{
    CarveWorkspace workspace;
    return CarveTile(store, slot, obstacleCount, matrices, halfExtents, bounds, workspace);
}

CarveOutcome CarveTile(dtNavMesh& store, int32_t slot, int obstacleCount, const float* matrices,
                       const float* halfExtents, const float* bounds, CarveWorkspace& workspace)
{
    const dtMeshTile* tile = store.tileAt(slot);
    if (tile == nullptr || tile->header == nullptr)
        return CarveOutcome::NothingCut;
    return CarveTileFrom(store, slot, *tile, obstacleCount, matrices, halfExtents, bounds, workspace);
}

CarveOutcome CarveTileFrom(dtNavMesh& store, int32_t slot, const dtMeshTile& source, int obstacleCount,
                           const float* matrices, const float* halfExtents, const float* bounds,
                           CarveWorkspace& workspace)
{
    const dtMeshTile* tile = &source;
    if (obstacleCount <= 0 || store.tileAt(slot) == nullptr || tile->header == nullptr)
        return CarveOutcome::NothingCut;
    const dtTileHeader& header = *tile->header;
    const float centre[3] = {(header.bmin[0] + header.bmax[0]) * 0.5f, (header.bmin[1] + header.bmax[1]) * 0.5f,
                             (header.bmin[2] + header.bmax[2]) * 0.5f};
    DynamicArray<CarveShape>& shapes = workspace.shapes;
    shapes.ResizeUninitialized(0);
    if (!shapes.Reserve(static_cast<size_t>(obstacleCount)))
        return CarveOutcome::Refused;
    for (int i = 0; i < obstacleCount; ++i)
    {
        CarveShape shape;
        if (BuildCarveShape(&matrices[i * 16], &halfExtents[i * 3], &bounds[i * 6], &bounds[i * 6 + 3],
                            header.walkableHeight, header.walkableRadius, centre, shape))
            shapes.push_back(shape);
    }

    CarvePolySet& set = workspace.set;
    // Room for the tile and the pieces a few holes add.
    const auto vertexRoom = static_cast<size_t>(header.vertCount > 0 ? header.vertCount : 0) * 2 + 64;
    const auto polygonRoom = static_cast<size_t>(header.polyCount > 0 ? header.polyCount : 0) * 2 + 32;
    if (!set.Init(header.bmin[0], header.bmax[0], vertexRoom < 0x20000 ? vertexRoom : 0x20000,
                  polygonRoom < 0x4000 ? polygonRoom : 0x4000))
        return CarveOutcome::Refused;
    for (int32_t v = 0; v < header.vertCount; ++v)
    {
        const float* p = &tile->verts[v * 3];
        const float relative[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
        set.AddVertex(relative); // past the limit only counted, for the error
    }
    for (int32_t p = 0; p < header.polyCount && !set.Overflowed(); ++p)
    {
        const dtTilePoly& poly = tile->polys[p];
        if (poly.areaAndType <= 63)
            set.AddPolygon(poly.verts, poly.vertCount, p);
    }
    const bool cut = !set.Overflowed() && set.CarveByShapes(shapes.data(), static_cast<int>(shapes.size()));
    if (set.Overflowed())
    {
        if (!set.OutOfMemory())
            ReportCarvingLimit("vertices", set.WantedVertices(), CarvePolySet::kMaxVertices);
        return CarveOutcome::Refused;
    }
    if (!cut)
        return CarveOutcome::NothingCut;
    set.CompactVertices();
    set.BuildNeighbours();
    if (set.OutOfMemory())
        return CarveOutcome::Refused;
    // A tile with more polygons than the store's references can name would be refused on
    // attach and leave a hole in the mesh: it keeps its baked form instead.
    const int64_t polygons = static_cast<int64_t>(set.PolygonCount()) + header.offMeshConCount;
    const int64_t nameable = int64_t{1} << store.polyBits();
    if (polygons > nameable && polygons <= kMaxCarvedPolygons)
    {
        ReportCarvingLimit("polygons", polygons, nameable);
        return CarveOutcome::Refused;
    }
    int32_t size = 0;
    uint8_t* blob = BuildCarvedTileData(set, *tile, centre, size);
    if (blob == nullptr)
        return CarveOutcome::Refused;
    // The carved tile takes the slot with the salt a restore gives it: the restored tile's when
    // that is the source, else the one detaching what the slot holds leaves.
    const dtMeshTile* current = store.tileAt(slot);
    uint32_t salt = current->salt;
    if (current->header != nullptr)
    {
        store.detachTile(store.tileRefOf(current), nullptr, nullptr);
        if (current != &source)
            salt = current->salt;
    }
    const PolyRef ref = store.encodePolyRef(salt, static_cast<uint32_t>(slot), 0);
    if (NavFailed(store.attachTile(blob, size, kNavTileFreeData, ref, nullptr)))
    {
        NavFree(blob);
        return CarveOutcome::AttachFailed;
    }
    return CarveOutcome::Carved;
}
