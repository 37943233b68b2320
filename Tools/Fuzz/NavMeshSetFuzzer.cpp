// libFuzzer driver for navigation sets: any bytes go to the tile store's set reader, and on
// whatever attached the queries run as the crowd and agents would run them (nearest polygons,
// paths with their corners, slides, both ray casts, local polygons and walls), with a run-time
// link added and removed and a tile detached and restored; then a small crowd walks between the
// tiles, over a run-time link that goes away under it. Nothing may read past the data, loop
// without end or fail to answer with a status.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Modules/Navigation/Core/dtNavMeshQuery.h"
#include "Modules/Navigation/Crowd/dtCrowdSim.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr int kMaxPath = 32;
constexpr int kMaxTilesVisited = 6;
constexpr int kCrowdUpdates = 24;

// A point of the tile that lies on its surface when the tile is sound: its first vertex, or the
// middle of its bounds.
void PointOnTile(const dtMeshTile& tile, int which, float* point)
{
    const dtTileHeader& header = *tile.header;
    if (which == 0 && header.vertCount > 0)
    {
        NavCopy(point, tile.verts);
        return;
    }
    NavLerp(point, header.bmin, header.bmax, 0.5f);
}

// The first few tiles that hold data.
std::vector<const dtMeshTile*> AttachedTiles(const dtNavMesh& mesh)
{
    std::vector<const dtMeshTile*> tiles;
    for (int32_t i = 0; i < mesh.slotCount() && static_cast<int>(tiles.size()) < kMaxTilesVisited; ++i)
    {
        if (mesh.tileAt(i)->header != nullptr)
            tiles.push_back(mesh.tileAt(i));
    }
    return tiles;
}

void RunQueries(dtNavMesh& mesh, dtNavMeshQuery& query, const float* a, const float* b)
{
    const dtQueryFilter filter;
    const float extents[3] = {2.0f, 4.0f, 2.0f};
    PolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    query.findNearestPoly(a, extents, filter, &startRef, start);
    query.findNearestPoly(b, extents, filter, &endRef, end);
    if (startRef == 0)
        return;
    PolyRef path[kMaxPath];
    int count = 0;
    if (endRef != 0 && NavInProgress(query.beginPathSearch(startRef, endRef, start, end, filter)))
        query.stepPathSearch(512, nullptr);
    query.finishPathSearch(path, &count, kMaxPath);
    float corners[3 * 8];
    uint8_t flags[8];
    PolyRef refs[8];
    int cornerCount = 0;
    if (count > 0)
        query.buildCornerPath(start, end, path, count, corners, flags, refs, &cornerCount, 8);
    float result[3], t = 0.0f, hit[3], normal[3], cost = 0.0f, height = 0.0f;
    uint32_t polyFlags = 0;
    PolyRef visited[16];
    int visitedCount = 0;
    query.slideAlongSurface(startRef, start, end, filter, result, visited, &visitedCount, 16);
    query.castRay(startRef, start, end, filter, &t, hit, normal, visited, &visitedCount, 16);
    query.castCostRay(startRef, start, end, filter, &t, normal, &polyFlags, &cost, &height);
    query.collectLocalPolys(startRef, start, filter, visited, refs, &visitedCount, 8, 3.0f);
    float segments[6 * 12];
    query.collectWallSegments(startRef, filter, segments, visited, &visitedCount, 12);
    query.polyHeight(startRef, start, &height);
    const PolyRef link = mesh.addDynamicOffMeshLink(start, end, 1, true, 1);
    if (link != 0 && endRef != 0 && NavInProgress(query.beginPathSearch(startRef, endRef, start, end, filter)))
    {
        query.stepPathSearch(512, nullptr);
        query.finishPathSearch(path, &count, kMaxPath);
        float linkStart[3], linkEnd[3];
        mesh.offMeshEndPoints(startRef, link, linkStart, linkEnd);
    }
    mesh.removeDynamicOffMeshLink(link);
    mesh.removeDynamicOffMeshLink(link);
}
// Members on each tile walk to the next one; one adjusts its target, one is warped, all are
// placed again after the link they might use is removed.
void StepCrowd(dtNavMesh& mesh, const std::vector<const dtMeshTile*>& tiles)
{
    dtCrowdSim crowd;
    if (!crowd.init(4, 64) || !crowd.setNavMesh(&mesh, 2.0f))
        return;
    dtCrowdMemberParams params{};
    params.radius = 0.4f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.0f;
    params.updateFlags = kCrowdAvoidance | kCrowdTraverseOffMesh | kCrowdBrakeOnArrival;
    params.avoidanceQuality = 3;
    params.walkableMask = 0xFFFFFFFFu;
    std::vector<int> members;
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        float from[3], to[3], nearest[3];
        PointOnTile(*tiles[i], 0, from);
        PointOnTile(*tiles[(i + 1) % tiles.size()], 1, to);
        int index = -1;
        if (!crowd.addMember(index, from, params))
            continue;
        members.push_back(index);
        PolyRef target = 0;
        crowd.query()->findNearestPoly(to, crowd.searchExtents(), *crowd.memberFilter(index), &target, nearest);
        crowd.requestMoveTarget(index, target, nearest);
        params.priority = static_cast<int32_t>(i % 3);
    }
    int obstacle = -1;
    if (crowd.addObstacle(obstacle))
    {
        float middle[3];
        PointOnTile(*tiles[0], 1, middle);
        crowd.setObstaclePosition(obstacle, middle);
        crowd.setObstacleShape(obstacle, 0.5f, 2.0f);
    }
    float a[3], b[3];
    PointOnTile(*tiles[0], 0, a);
    PointOnTile(*tiles[tiles.size() - 1], 1, b);
    const PolyRef link = mesh.addDynamicOffMeshLink(a, b, 2, true, 1);
    for (int update = 0; update < kCrowdUpdates; ++update)
    {
        crowd.update(nullptr, 0.1f);
        if (members.empty())
            continue;
        const int first = members[0];
        if (update == 4)
            crowd.adjustMoveTarget(first, crowd.member(first)->corridor.firstPoly(), b);
        if (update == 8)
            crowd.warpMember(members.back(), a);
        if (update == 12)
        {
            mesh.removeDynamicOffMeshLink(link);
            for (int index : members)
            {
                crowd.resnapMember(index);
                crowd.memberRemainingDistance(index);
            }
        }
    }
    for (int& index : members)
        crowd.removeMember(index);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    dtNavMesh* mesh = dtNavMesh::create();
    if (mesh == nullptr)
        return 0;
    const std::vector<uint8_t> set(data, data + size);
    mesh->initFromSet(set.data(), static_cast<int32_t>(set.size()));
    dtNavMeshQuery* query = dtNavMeshQuery::create(mesh, 256);
    if (query != nullptr && mesh->tileCount() > 0)
    {
        std::vector<const dtMeshTile*> tiles = AttachedTiles(*mesh);
        for (size_t i = 0; i < tiles.size(); ++i)
        {
            float a[3], b[3];
            PointOnTile(*tiles[i], 0, a);
            PointOnTile(*tiles[(i + 1) % tiles.size()], 1, b);
            RunQueries(*mesh, *query, a, b);
        }
        // The first tile goes and comes back from the set; queries run again over the gap.
        const PolyRef first = mesh->tileRefOf(tiles[0]);
        const int32_t slot = static_cast<int32_t>(mesh->slotOf(first));
        float a[3], b[3];
        PointOnTile(*tiles[0], 0, a);
        PointOnTile(*tiles[tiles.size() - 1], 1, b);
        mesh->detachTile(first, nullptr, nullptr);
        RunQueries(*mesh, *query, a, b);
        mesh->restoreTileFromSet(set.data(), static_cast<int32_t>(set.size()), slot);
        RunQueries(*mesh, *query, a, b);
        mesh->clearDynamicOffMeshLinks();
        tiles = AttachedTiles(*mesh);
        if (!tiles.empty())
            StepCrowd(*mesh, tiles);
    }
    dtNavMeshQuery::destroy(query);
    dtNavMesh::destroy(mesh);
    return 0;
}
