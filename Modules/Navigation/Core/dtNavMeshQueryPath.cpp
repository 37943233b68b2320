// The time-sliced A* over polygons: begin, steps under an iteration budget, and the finished or
// partial path. Node positions lie on the portals crossed, so costs follow the surface.

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/dtNavMeshQuery.h"

namespace
{
// Heuristics are scaled just below the distance so that they never overestimate.
constexpr float kHeuristicScale = 0.999f;
// Portals shorter than this (squared, 3D) are crossed at their left end.
constexpr float kShortPortalSqr = 0.0001f;
constexpr float kPortalMargin = 0.05f;
} // namespace

NavStatus dtNavMeshQuery::beginPathSearch(PolyRef startRef, PolyRef endRef, const float* startPos, const float* endPos,
                                          const dtQueryFilter& filter)
{
    m_search = {};
    m_search.startRef = startRef;
    m_search.endRef = endRef;
    NavCopy(m_search.startPos, startPos);
    NavCopy(m_search.endPos, endPos);
    m_search.filter = &filter;
    if (startRef == 0 || endRef == 0 || !m_mesh->isValidPolyRef(startRef) || !m_mesh->isValidPolyRef(endRef))
        return kNavFailure | kNavInvalidParam;
    const dtMeshTile* tile = nullptr;
    const dtTilePoly* poly = nullptr;
    m_mesh->resolvePolyRefUnchecked(startRef, &tile, &poly);
    if (!filter.passes(poly->flags))
        return kNavFailure;
    if (startRef == endRef)
    {
        m_search.status = kNavSuccess;
        return kNavSuccess;
    }
    if (!m_hasMainPool)
        return kNavFailure | kNavInvalidParam;
    m_nodePool.clear();
    m_openHeap.clear();
    float nearest[3];
    nearestPointOnPoly(startRef, endPos, nearest);
    dtSearchNode* start = m_nodePool.get(startRef);
    NavCopy(start->pos, startPos);
    start->cost = 0.0f;
    start->total = NavDist(endPos, nearest) * kHeuristicScale;
    start->heuristic = start->total;
    start->parentAndFlags = dtSearchNode::kOpen;
    m_openHeap.push(start);
    m_search.lastBest = start;
    m_search.lastBestHeuristic = start->total;
    m_search.status = kNavInProgress;
    return kNavInProgress;
}

NavStatus dtNavMeshQuery::stepPathSearch(int maxIterations, int* iterationsDone)
{
    int iterations = 0;
    if (iterationsDone != nullptr)
        *iterationsDone = 0;
    if (!NavInProgress(m_search.status))
        return m_search.status;
    if (!m_mesh->isValidPolyRef(m_search.startRef) || !m_mesh->isValidPolyRef(m_search.endRef))
    {
        m_search.status = kNavFailure;
        return m_search.status;
    }
    while (iterations < maxIterations && !m_openHeap.empty())
    {
        dtSearchNode* best = m_openHeap.pop();
        best->clearFlag(dtSearchNode::kOpen);
        best->setFlag(dtSearchNode::kClosed);
        ++iterations;
        if (best->ref == m_search.endRef)
        {
            m_search.lastBest = best;
            m_search.status = kNavSuccess | (m_search.status & kNavDetailMask);
            if (iterationsDone != nullptr)
                *iterationsDone = iterations;
            return m_search.status;
        }
        const dtMeshTile* tile = m_mesh->tileFromRef(best->ref);
        if (tile == nullptr)
        {
            m_search.status = kNavFailure;
            break;
        }
        const dtSearchNode* parent = m_nodePool.nodeAt(best->parentId());
        const PolyRef parentRef = parent != nullptr ? parent->ref : 0;
        if (parentRef != 0 && (m_mesh->tileFromRef(parentRef) == nullptr ||
                               (!m_mesh->isDynamicLinkRef(parentRef) && !m_mesh->isValidPolyRef(parentRef))))
        {
            m_search.status = kNavFailure;
            break;
        }
        for (const dtPolyLink* link = m_mesh->firstDynamicLink(tile, best->ref); link != nullptr;
             link = m_mesh->nextDynamicLink(tile, link))
            expandNeighbour(best, parentRef, link->ref);
        if (!m_mesh->isDynamicLinkRef(best->ref))
        {
            const dtTilePoly& poly = tile->polys[m_mesh->polyOf(best->ref)];
            for (uint32_t i = poly.firstLink; i != kNavNullLink; i = tile->links[i].next)
                expandNeighbour(best, parentRef, tile->links[i].ref);
        }
    }
    if (NavInProgress(m_search.status) && m_openHeap.empty())
        m_search.status = kNavSuccess | (m_search.status & kNavDetailMask);
    if (iterationsDone != nullptr)
        *iterationsDone = iterations;
    return m_search.status;
}

void dtNavMeshQuery::expandNeighbour(dtSearchNode* best, PolyRef parentRef, PolyRef neighbourRef)
{
    const dtQueryFilter& filter = *m_search.filter;
    if (neighbourRef == 0 || neighbourRef == parentRef || !passesFilter(neighbourRef, filter))
        return;
    dtSearchNode* node = m_nodePool.get(neighbourRef);
    if (node == nullptr)
    {
        m_search.status |= kNavOutOfNodes;
        return;
    }
    if (!node->isOpen() && !node->isClosed())
    {
        float left[3], right[3];
        if (NavFailed(portalBetweenRefs(best->ref, neighbourRef, left, right, nullptr, nullptr)))
            return;
        if (NavDistSqr(left, right) > kShortPortalSqr)
        {
            float t;
            PointSegmentDistanceSqr2D(best->pos, left, right, t);
            t = t < kPortalMargin ? kPortalMargin : (t > 1.0f - kPortalMargin ? 1.0f - kPortalMargin : t);
            NavLerp(node->pos, left, right, t);
        }
        else
        {
            NavCopy(node->pos, left);
        }
    }

    const bool reached = node->isOpen() || node->isClosed();
    float cost = best->cost + NavDist(best->pos, node->pos) * traversalCost(filter, best->ref);
    float heuristic = 0.0f;
    if (neighbourRef == m_search.endRef)
    {
        cost += NavDist(node->pos, m_search.endPos) * traversalCost(filter, neighbourRef);
    }
    else if (reached)
    {
        // Its heuristic was weighed against the best one when the node was first reached.
        heuristic = node->heuristic;
    }
    else
    {
        float nearest[3];
        if (!NavFailed(nearestPointOnPoly(neighbourRef, m_search.endPos, nearest)))
        {
            heuristic = NavDist(m_search.endPos, nearest) * kHeuristicScale;
        }
        else if (const dtDynamicOffMeshLink* link = m_mesh->dynamicOffMeshLink(neighbourRef))
        {
            const float toStart = NavDist(m_search.endPos, link->snappedStart);
            const float toEnd = NavDist(m_search.endPos, link->snappedEnd);
            heuristic = toStart < toEnd ? toStart : toEnd;
        }
    }
    if (heuristic < m_search.lastBestHeuristic)
    {
        m_search.lastBestHeuristic = heuristic;
        m_search.lastBest = node;
    }
    const float total = cost + heuristic;
    if (reached && total >= node->total)
        return;
    node->setParentId(m_nodePool.idOf(best));
    node->ref = neighbourRef;
    node->cost = cost;
    node->total = total;
    node->heuristic = heuristic;
    node->clearFlag(dtSearchNode::kClosed);
    if (node->isOpen())
    {
        m_openHeap.modify(node);
    }
    else
    {
        node->setFlag(dtSearchNode::kOpen);
        m_openHeap.push(node);
    }
}

NavStatus dtNavMeshQuery::finishFrom(const dtSearchNode* last, PolyRef* path, int* pathCount, int maxPath)
{
    NavStatus detail = m_search.status & kNavDetailMask;
    if (last->ref != m_search.endRef)
        detail |= kNavPartialResult;
    *pathCount = m_nodePool.writeChain(last, path, maxPath, detail);
    m_search = {};
    return kNavSuccess | detail;
}

NavStatus dtNavMeshQuery::finishPathSearch(PolyRef* path, int* pathCount, int maxPath)
{
    *pathCount = 0;
    if (NavFailed(m_search.status))
    {
        m_search = {};
        return kNavFailure;
    }
    if (m_search.startRef == m_search.endRef)
    {
        NavStatus detail = 0;
        if (maxPath > 0)
        {
            path[0] = m_search.startRef;
            *pathCount = 1;
        }
        if (maxPath <= 1)
            detail |= kNavBufferTooSmall;
        m_search = {};
        return kNavSuccess | detail;
    }
    return finishFrom(m_search.lastBest, path, pathCount, maxPath);
}

NavStatus dtNavMeshQuery::finishPartialPathSearch(const PolyRef* existing, int existingCount, PolyRef* path,
                                                  int* pathCount, int maxPath)
{
    *pathCount = 0;
    if (existingCount <= 0)
        return kNavFailure;
    if (NavFailed(m_search.status))
    {
        m_search = {};
        return kNavFailure;
    }
    if (m_search.startRef == m_search.endRef)
        return finishPathSearch(path, pathCount, maxPath);
    // Only nodes the search reached carry a parent chain back to the start.
    const dtSearchNode* reached = nullptr;
    for (int i = existingCount - 1; i >= 0 && reached == nullptr; --i)
    {
        const dtSearchNode* node = m_nodePool.find(existing[i]);
        if (node != nullptr && (node->isOpen() || node->isClosed()))
            reached = node;
    }
    if (reached == nullptr)
        return kNavFailure;
    return finishFrom(reached, path, pathCount, maxPath);
}
