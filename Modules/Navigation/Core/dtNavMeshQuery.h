#pragma once
// Questions about a tile store that never change it: nearest polygon and point, heights, a
// time-sliced A* search over the polygon graph, the corner path through a corridor of polygons,
// sliding along the surface, ray casts, the polygons around a point and a polygon's walls.
// A query is used by one thread at a time and allocates nothing after init. Its small pool
// (64 nodes) serves the local searches, so they can run between steps of a sliced search.

#include "Modules/Navigation/Core/NavStatus.h"
#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Modules/Navigation/Core/dtQueryFilter.h"
#include "Modules/Navigation/Core/dtSearchNodePool.h"

class dtHeightQuery;

// Flags of the points of a corner path.
constexpr uint8_t kNavCornerStart = 1;
constexpr uint8_t kNavCornerEnd = 2;
constexpr uint8_t kNavCornerOffMesh = 4;

class dtNavMeshQuery
{
public:
    // Null when memory runs out or the node count is refused (the half-made query is destroyed).
    static dtNavMeshQuery* create(const dtNavMesh* mesh, int nodeCount);
    static void destroy(dtNavMeshQuery* query);

    dtNavMeshQuery() = default;
    ~dtNavMeshQuery() = default;
    dtNavMeshQuery(const dtNavMeshQuery&) = delete;
    dtNavMeshQuery& operator=(const dtNavMeshQuery&) = delete;

    // nodeCount 0 gives no main pool (no path search); 1 to 3 would give a hash of size 0 and
    // more than 65535 do not fit the 16-bit node indices, so both are refused.
    NavStatus init(const dtNavMesh* mesh, int nodeCount);

    const dtNavMesh* mesh() const { return m_mesh; }
    void setHeightProvider(const dtHeightQuery* provider) { m_heightProvider = provider; }
    const dtHeightQuery* heightProvider() const { return m_heightProvider; }
    // The main pool as the last search left it (search snapshots read it).
    const dtSearchNodePool& nodePool() const { return m_nodePool; }

    NavStatus findNearestPoly(const float* centre, const float* halfExtents, const dtQueryFilter& filter,
                              PolyRef* nearestRef, float* nearestPoint) const;
    NavStatus nearestPointOnPoly(PolyRef ref, const float* position, float* closest) const;
    // The same projection in xz, heights untouched.
    NavStatus nearestPointOnPolyBoundary(PolyRef ref, const float* position, float* closest) const;
    NavStatus polyHeight(PolyRef ref, const float* position, float* height) const;

    // The search keeps a pointer to the filter: it must live until the search is finished.
    NavStatus beginPathSearch(PolyRef startRef, PolyRef endRef, const float* startPos, const float* endPos,
                              const dtQueryFilter& filter);
    NavStatus stepPathSearch(int maxIterations, int* iterationsDone);
    NavStatus finishPathSearch(PolyRef* path, int* pathCount, int maxPath);
    // The path to the furthest polygon of an existing path that the search reached.
    NavStatus finishPartialPathSearch(const PolyRef* existing, int existingCount, PolyRef* path, int* pathCount,
                                      int maxPath);

    NavStatus buildCornerPath(const float* startPos, const float* endPos, const PolyRef* path, int pathCount,
                              float* points, uint8_t* pointFlags, PolyRef* pointRefs, int* pointCount,
                              int maxPoints) const;
    NavStatus slideAlongSurface(PolyRef startRef, const float* startPos, const float* endPos,
                                const dtQueryFilter& filter, float* resultPos, PolyRef* visited, int* visitedCount,
                                int maxVisited);
    // t = 3.4028235e38 when the ray ends inside a polygon.
    NavStatus castRay(PolyRef startRef, const float* startPos, const float* endPos, const dtQueryFilter& filter,
                      float* t, float* hitPos, float* hitNormal, PolyRef* visited, int* visitedCount,
                      int maxVisited) const;
    NavStatus castCostRay(PolyRef startRef, const float* startPos, const float* endPos, const dtQueryFilter& filter,
                          float* t, float* hitNormal, uint32_t* polyFlags, float* cost, float* hitHeight) const;
    NavStatus collectLocalPolys(PolyRef startRef, const float* centre, const dtQueryFilter& filter, PolyRef* refs,
                                PolyRef* parents, int* count, int maxCount, float radius);
    // Six floats per segment (start, end); with segmentRefs, portals are given with their
    // neighbour and walls with 0.
    NavStatus collectWallSegments(PolyRef ref, const dtQueryFilter& filter, float* segments, PolyRef* segmentRefs,
                                  int* count, int maxSegments) const;

    // Types are kNavPolyGround or kNavPolyOffMesh (a run-time link counts as off-mesh).
    NavStatus portalBetweenRefs(PolyRef from, PolyRef to, float* left, float* right, uint8_t* fromType,
                                uint8_t* toType) const;
    float traversalCost(const dtQueryFilter& filter, PolyRef ref) const;
    bool passesFilter(PolyRef ref, const dtQueryFilter& filter) const;

private:
    struct SearchState
    {
        NavStatus status = kNavFailure;
        dtSearchNode* lastBest = nullptr;
        float lastBestHeuristic = 0.0f;
        PolyRef startRef = 0;
        PolyRef endRef = 0;
        float startPos[3] = {0.0f, 0.0f, 0.0f};
        float endPos[3] = {0.0f, 0.0f, 0.0f};
        const dtQueryFilter* filter = nullptr;
    };

    // The tile and polygon a reference names; false for none.
    bool resolve(PolyRef ref, const dtMeshTile*& tile, const dtTilePoly*& poly) const
    {
        return !NavFailed(m_mesh->resolvePolyRef(ref, &tile, &poly));
    }
    void expandNeighbour(dtSearchNode* best, PolyRef parentRef, PolyRef neighbourRef);
    NavStatus finishFrom(const dtSearchNode* last, PolyRef* path, int* pathCount, int maxPath);
    int polyVerts(const dtMeshTile* tile, const dtTilePoly* poly, float* verts) const;

    const dtNavMesh* m_mesh = nullptr;
    const dtHeightQuery* m_heightProvider = nullptr;
    SearchState m_search;
    dtSearchNodePool m_smallPool;
    dtSearchNodePool m_nodePool;
    dtSearchHeap m_openHeap;
    bool m_hasMainPool = false;
};
