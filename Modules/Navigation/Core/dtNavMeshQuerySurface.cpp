// Moving along the surface: sliding a point toward a target within a small circle of polygons,
// and the two ray casts (one listing the polygons it crosses, one summing the cost for the
// crowd's shortcut test).

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/dtNavMeshQuery.h"

#include <cmath>

namespace
{
constexpr int kMaxSlideQueue = 48;
constexpr int kMaxEdgeNeighbours = 8;
// A ray crosses at most this many polygons: links that do not match their geometry (a damaged
// tile) could otherwise pass it back and forth for ever.
constexpr int kMaxRaySteps = 65536;
constexpr float kSideTolerance = 0.0001f;
constexpr float kRayEndsHere = 0.9999f;

void EdgeNormal(const float* va, const float* vb, float* normal)
{
    const float dx = vb[0] - va[0];
    const float dz = vb[2] - va[2];
    const float length = std::sqrt(dx * dx + dz * dz);
    NavSet(normal, 0.0f, 0.0f, 0.0f);
    if (length > 0.0f)
        NavSet(normal, dz / length, 0.0f, -dx / length);
}

// A small ring of nodes for the breadth-first walks.
struct NodeQueue
{
    dtSearchNode* nodes[kMaxSlideQueue];
    int head = 0;
    int size = 0;

    bool full() const { return size >= kMaxSlideQueue; }
    void push(dtSearchNode* node) { nodes[(head + size++) % kMaxSlideQueue] = node; }
    dtSearchNode* pop()
    {
        dtSearchNode* node = nodes[head];
        head = (head + 1) % kMaxSlideQueue;
        --size;
        return node;
    }
};
} // namespace

NavStatus dtNavMeshQuery::slideAlongSurface(PolyRef startRef, const float* startPos, const float* endPos,
                                            const dtQueryFilter& filter, float* resultPos, PolyRef* visited,
                                            int* visitedCount, int maxVisited)
{
    *visitedCount = 0;
    const dtMeshTile* tile = nullptr;
    const dtTilePoly* poly = nullptr;
    if (startRef == 0 || NavFailed(m_mesh->resolvePolyRef(startRef, &tile, &poly)))
        return kNavFailure | kNavInvalidParam;
    if (!filter.passes(poly->flags))
        return kNavFailure;

    m_smallPool.clear();
    dtSearchNode* start = m_smallPool.get(startRef);
    start->parentAndFlags = dtSearchNode::kClosed;
    float centre[3];
    NavLerp(centre, startPos, endPos, 0.5f);
    const float radius = NavDist(startPos, endPos) * 0.5f + 0.001f;
    const float radiusSqr = radius * radius;

    NodeQueue queue;
    queue.push(start);
    dtSearchNode* bestNode = start;
    float bestPos[3];
    NavCopy(bestPos, startPos);
    float bestDistSqr = kNavFloatMax;
    float verts[kNavMaxPolyVerts * 3];
    while (queue.size > 0)
    {
        dtSearchNode* current = queue.pop();
        const dtMeshTile* currentTile = nullptr;
        const dtTilePoly* currentPoly = nullptr;
        m_mesh->resolvePolyRefUnchecked(current->ref, &currentTile, &currentPoly);
        const int count = polyVerts(currentTile, currentPoly, verts);
        if (PointInConvexPoly2D(endPos, verts, count))
        {
            bestNode = current;
            NavCopy(bestPos, endPos);
            break;
        }
        const PolyRef base = m_mesh->tileRefOf(currentTile);
        for (int i = 0, j = count - 1; i < count; j = i++)
        {
            PolyRef neighbours[kMaxEdgeNeighbours];
            int neighbourCount = 0;
            const uint16_t code = currentPoly->neis[j];
            if ((code & kNavBorderEdge) != 0)
            {
                for (uint32_t k = currentPoly->firstLink; k != kNavNullLink && neighbourCount < kMaxEdgeNeighbours;
                     k = currentTile->links[k].next)
                {
                    const dtPolyLink& link = currentTile->links[k];
                    if (link.edge != j || link.ref == 0)
                        continue;
                    const dtMeshTile* otherTile = nullptr;
                    const dtTilePoly* otherPoly = nullptr;
                    if (!NavFailed(m_mesh->resolvePolyRef(link.ref, &otherTile, &otherPoly)) &&
                        filter.passes(otherPoly->flags))
                        neighbours[neighbourCount++] = link.ref;
                }
            }
            else if (code != 0)
            {
                if (filter.passes(currentTile->polys[code - 1].flags))
                    neighbours[neighbourCount++] = base | static_cast<PolyRef>(code - 1);
            }
            const float* vj = &verts[j * 3];
            const float* vi = &verts[i * 3];
            if (neighbourCount == 0)
            {
                float t;
                const float distSqr = PointSegmentDistanceSqr2D(endPos, vj, vi, t);
                if (distSqr < bestDistSqr)
                {
                    bestDistSqr = distSqr;
                    NavLerp(bestPos, vj, vi, t);
                    bestNode = current;
                }
                continue;
            }
            for (int n = 0; n < neighbourCount; ++n)
            {
                dtSearchNode* node = m_smallPool.get(neighbours[n]);
                if (node == nullptr || node->isClosed())
                    continue;
                float t;
                if (PointSegmentDistanceSqr2D(centre, vj, vi, t) > radiusSqr)
                    continue;
                if (queue.full())
                    continue;
                node->setParentId(m_smallPool.idOf(current));
                node->setFlag(dtSearchNode::kClosed);
                queue.push(node);
            }
        }
    }

    NavCopy(resultPos, bestPos);
    NavStatus detail = 0;
    *visitedCount = m_smallPool.writeChain(bestNode, visited, maxVisited, detail);
    return kNavSuccess | detail;
}

NavStatus dtNavMeshQuery::castRay(PolyRef startRef, const float* startPos, const float* endPos,
                                  const dtQueryFilter& filter, float* t, float* hitPos, float* hitNormal,
                                  PolyRef* visited, int* visitedCount, int maxVisited) const
{
    *t = 0.0f;
    *visitedCount = 0;
    if (hitNormal != nullptr)
        NavSet(hitNormal, 0.0f, 0.0f, 0.0f);
    if (hitPos != nullptr)
        NavCopy(hitPos, startPos);
    if (startRef == 0 || !m_mesh->isValidPolyRef(startRef))
        return kNavFailure | kNavInvalidParam;

    NavStatus detail = 0;
    int count = 0;
    PolyRef current = startRef;
    float verts[kNavMaxPolyVerts * 3];
    for (int step = 0; step < kMaxRaySteps && current != 0; ++step)
    {
        const dtMeshTile* tile = nullptr;
        const dtTilePoly* poly = nullptr;
        m_mesh->resolvePolyRefUnchecked(current, &tile, &poly);
        const int vertCount = polyVerts(tile, poly, verts);
        float tEnter, tLeave;
        int enterEdge, leaveEdge;
        const bool clipped = ClipSegmentByConvexPoly2D(startPos, endPos, verts, vertCount, tEnter, tLeave, enterEdge,
                                                       leaveEdge);
        if (!clipped && leaveEdge != -1)
            break;
        if (tLeave > *t)
            *t = tLeave;
        if (count < maxVisited)
            visited[count++] = current;
        else
            detail |= kNavBufferTooSmall;
        if (leaveEdge == -1)
        {
            *t = kNavFloatMax;
            if (hitPos != nullptr)
                NavCopy(hitPos, endPos);
            break;
        }

        PolyRef next = 0;
        for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next)
        {
            const dtPolyLink& link = tile->links[k];
            if (link.edge != leaveEdge)
                continue;
            const dtMeshTile* nextTile = nullptr;
            const dtTilePoly* nextPoly = nullptr;
            if (NavFailed(m_mesh->resolvePolyRef(link.ref, &nextTile, &nextPoly)) ||
                nextPoly->type() != kNavPolyGround || !filter.passes(nextPoly->flags))
                continue;
            if (link.side == kNavSideInternal || (link.portalMin == 0 && link.portalMax == 255))
            {
                next = link.ref;
                break;
            }
            // A partial portal: the ray must cross the edge inside the portal's range.
            const int axis = (link.side == 0 || link.side == 4) ? 2 : ((link.side == 2 || link.side == 6) ? 0 : -1);
            if (axis < 0)
                continue;
            const float* left = &verts[link.edge * 3];
            const float* right = &verts[((link.edge + 1) % vertCount) * 3];
            constexpr float kByte = 1.0f / 255.0f;
            float low = left[axis] + (right[axis] - left[axis]) * (link.portalMin * kByte);
            float high = left[axis] + (right[axis] - left[axis]) * (link.portalMax * kByte);
            if (low > high)
            {
                const float swap = low;
                low = high;
                high = swap;
            }
            const float crossing = startPos[axis] + (endPos[axis] - startPos[axis]) * tLeave;
            if (crossing >= low && crossing <= high)
            {
                next = link.ref;
                break;
            }
        }
        if (next == 0)
        {
            const float* va = &verts[leaveEdge * 3];
            const float* vb = &verts[((leaveEdge + 1) % vertCount) * 3];
            if (hitNormal != nullptr)
                EdgeNormal(va, vb, hitNormal);
            if (hitPos != nullptr)
            {
                NavLerp(hitPos, startPos, endPos, *t);
                float s;
                PointSegmentDistanceSqr2D(hitPos, va, vb, s);
                hitPos[1] = va[1] + (vb[1] - va[1]) * s;
            }
            break;
        }
        current = next;
    }
    *visitedCount = count;
    return kNavSuccess | detail;
}

NavStatus dtNavMeshQuery::castCostRay(PolyRef startRef, const float* startPos, const float* endPos,
                                      const dtQueryFilter& filter, float* t, float* hitNormal, uint32_t* polyFlags,
                                      float* cost, float* hitHeight) const
{
    *t = 0.0f;
    *cost = 0.0f;
    *polyFlags = 0;
    if (hitNormal != nullptr)
        NavSet(hitNormal, 0.0f, 0.0f, 0.0f);
    if (hitHeight != nullptr)
        *hitHeight = startPos[1];
    if (startRef == 0 || !m_mesh->isValidPolyRef(startRef))
        return kNavFailure | kNavInvalidParam;

    const float rayX = endPos[0] - startPos[0];
    const float rayZ = endPos[2] - startPos[2];
    const float rayLength = std::sqrt(rayX * rayX + rayZ * rayZ);
    float entry = 0.0f;
    float edgeA[3] = {0.0f, 0.0f, 0.0f}, edgeB[3] = {0.0f, 0.0f, 0.0f};
    bool haveEdge = false;
    PolyRef current = startRef;
    PolyRef last = startRef;
    float verts[kNavMaxPolyVerts * 3];
    for (int step = 0; step < kMaxRaySteps; ++step)
    {
        const dtMeshTile* tile = nullptr;
        const dtTilePoly* poly = nullptr;
        m_mesh->resolvePolyRefUnchecked(current, &tile, &poly);
        last = current;
        if (!filter.passes(poly->flags))
        {
            *cost = kNavFloatMax;
            *polyFlags = poly->flags;
            break;
        }
        const int vertCount = polyVerts(tile, poly, verts);
        // The edge the ray leaves through: its ends on either side of the ray, left to right.
        int leave = -1;
        float crossing = kNavFloatMax;
        PolyRef next = 0;
        for (int j = 0; j < vertCount; ++j)
        {
            const float* va = &verts[j * 3];
            const float* vb = &verts[((j + 1) % vertCount) * 3];
            const float sideA = NavTriArea2D(startPos, endPos, va);
            const float sideB = NavTriArea2D(startPos, endPos, vb);
            const bool crosses = (sideA < -kSideTolerance && sideB >= 0.0f) || (sideA <= 0.0f && sideB > kSideTolerance);
            if (!crosses)
                continue;
            const float edgeX = vb[0] - va[0];
            const float edgeZ = vb[2] - va[2];
            const float denominator = rayX * edgeZ - rayZ * edgeX;
            if (denominator == 0.0f)
                continue;
            const float s = ((va[0] - startPos[0]) * edgeZ - (va[2] - startPos[2]) * edgeX) / denominator;
            PolyRef neighbour = 0;
            for (uint32_t k = poly->firstLink; k != kNavNullLink && neighbour == 0; k = tile->links[k].next)
            {
                const dtPolyLink& link = tile->links[k];
                if (link.edge == j && m_mesh->isValidPolyRef(link.ref))
                    neighbour = link.ref;
            }
            if (s < crossing || (s == crossing && next == 0 && neighbour != 0))
            {
                crossing = s;
                leave = j;
                next = neighbour;
            }
        }
        if (leave == -1)
        {
            // No edge crosses the ray line (a ray of no length): it ends here.
            *t = 1.0f;
            *polyFlags = poly->flags;
            break;
        }
        const float exitT = crossing < 1.0f ? crossing : 1.0f;
        if (exitT > entry)
            *cost += rayLength * (exitT - entry) * filter.areaCosts[poly->area()];
        NavCopy(edgeA, &verts[leave * 3]);
        NavCopy(edgeB, &verts[((leave + 1) % vertCount) * 3]);
        haveEdge = true;
        if (crossing > kRayEndsHere)
        {
            *t = 1.0f;
            *polyFlags = poly->flags;
            break;
        }
        if (next == 0)
        {
            *t = crossing > 0.0f ? crossing : 0.0f;
            *polyFlags = 0;
            break;
        }
        *t = crossing > *t ? crossing : *t;
        entry = crossing > entry ? crossing : entry;
        current = next;
    }
    if (hitNormal != nullptr && *t != 1.0f && haveEdge)
        EdgeNormal(edgeA, edgeB, hitNormal);
    if (hitHeight != nullptr)
    {
        float point[3];
        NavLerp(point, startPos, endPos, *t);
        float height;
        *hitHeight = NavFailed(polyHeight(last, point, &height)) ? point[1] : height;
    }
    return kNavSuccess;
}
