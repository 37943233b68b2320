// What lies around a point: the polygons reachable within a radius that do not overlap one
// another (the crowd's wall boundary reads their walls), and a polygon's wall and portal
// segments.

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/dtNavMeshQuery.h"

namespace
{
constexpr int kMaxLocalQueue = 48;
constexpr int kMaxIntervals = 16;

struct PortalInterval
{
    PolyRef ref;
    int16_t tMin;
    int16_t tMax;
};

// Keeps the intervals ordered: inserted before the first one starting at or after its end; a
// full list takes nothing.
void InsertPortalInterval(PortalInterval* intervals, int& count, int16_t tMin, int16_t tMax, PolyRef ref)
{
    if (count + 1 > kMaxIntervals)
        return;
    int index = 0;
    while (index < count && tMax > intervals[index].tMin)
        ++index;
    for (int i = count; i > index; --i)
        intervals[i] = intervals[i - 1];
    intervals[index] = {ref, tMin, tMax};
    ++count;
}

class SegmentWriter
{
public:
    SegmentWriter(float* segments, PolyRef* refs, int maxSegments) : m_segments(segments), m_refs(refs), m_max(maxSegments)
    {
    }

    void add(const float* va, const float* vb, float tMin, float tMax, PolyRef ref)
    {
        if (m_count >= m_max)
        {
            m_full = true;
            return;
        }
        float* segment = &m_segments[m_count * 6];
        NavLerp(segment, va, vb, tMin);
        NavLerp(segment + 3, va, vb, tMax);
        if (m_refs != nullptr)
            m_refs[m_count] = ref;
        ++m_count;
    }

    int count() const { return m_count; }
    bool full() const { return m_full; }

private:
    float* m_segments;
    PolyRef* m_refs;
    int m_max;
    int m_count = 0;
    bool m_full = false;
};
} // namespace

NavStatus dtNavMeshQuery::collectLocalPolys(PolyRef startRef, const float* centre, const dtQueryFilter& filter,
                                            PolyRef* refs, PolyRef* parents, int* count, int maxCount, float radius)
{
    *count = 0;
    if (startRef == 0 || !m_mesh->isValidPolyRef(startRef))
        return kNavFailure | kNavInvalidParam;
    m_smallPool.clear();
    dtSearchNode* start = m_smallPool.get(startRef);
    start->parentAndFlags = dtSearchNode::kClosed;
    if (maxCount < 1)
        return kNavSuccess | kNavBufferTooSmall;
    refs[0] = startRef;
    if (parents != nullptr)
        parents[0] = 0;
    int found = 1;
    NavStatus detail = 0;
    const float radiusSqr = radius * radius;

    dtSearchNode* queue[kMaxLocalQueue];
    int head = 0, size = 0;
    queue[size++] = start;
    float neighbourVerts[kNavMaxPolyVerts * 3];
    float pastVerts[kNavMaxPolyVerts * 3];
    while (size > 0)
    {
        dtSearchNode* current = queue[head];
        head = (head + 1) % kMaxLocalQueue;
        --size;
        const dtMeshTile* tile = nullptr;
        const dtTilePoly* poly = nullptr;
        m_mesh->resolvePolyRefUnchecked(current->ref, &tile, &poly);
        for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next)
        {
            const PolyRef neighbourRef = tile->links[k].ref;
            if (neighbourRef == 0)
                continue;
            dtSearchNode* node = m_smallPool.get(neighbourRef);
            if (node == nullptr || node->isClosed())
                continue;
            const dtMeshTile* neighbourTile = nullptr;
            const dtTilePoly* neighbourPoly = nullptr;
            if (NavFailed(m_mesh->resolvePolyRef(neighbourRef, &neighbourTile, &neighbourPoly)) ||
                neighbourPoly->type() != kNavPolyGround || !filter.passes(neighbourPoly->flags))
                continue;
            float left[3], right[3];
            if (NavFailed(portalBetweenRefs(current->ref, neighbourRef, left, right, nullptr, nullptr)))
                continue;
            float t;
            if (PointSegmentDistanceSqr2D(centre, left, right, t) > radiusSqr)
                continue;
            node->parentAndFlags = dtSearchNode::kClosed;
            node->setParentId(m_smallPool.idOf(current));

            // Polygons of other layers may lie over the ones already taken; the first taken wins.
            const int neighbourCount = polyVerts(neighbourTile, neighbourPoly, neighbourVerts);
            bool overlaps = false;
            for (int r = 0; r < found && !overlaps; ++r)
            {
                bool linked = false;
                for (uint32_t l = poly->firstLink; l != kNavNullLink && !linked; l = tile->links[l].next)
                    linked = tile->links[l].ref == refs[r];
                if (linked)
                    continue;
                const dtMeshTile* pastTile = nullptr;
                const dtTilePoly* pastPoly = nullptr;
                m_mesh->resolvePolyRefUnchecked(refs[r], &pastTile, &pastPoly);
                const int pastCount = polyVerts(pastTile, pastPoly, pastVerts);
                overlaps = ConvexPolysOverlap2D(neighbourVerts, neighbourCount, pastVerts, pastCount);
            }
            if (overlaps)
                continue;
            if (found < maxCount)
            {
                refs[found] = neighbourRef;
                if (parents != nullptr)
                    parents[found] = current->ref;
                ++found;
            }
            else
            {
                detail |= kNavBufferTooSmall;
            }
            if (size < kMaxLocalQueue)
                queue[(head + size++) % kMaxLocalQueue] = node;
        }
    }
    *count = found;
    return kNavSuccess | detail;
}

NavStatus dtNavMeshQuery::collectWallSegments(PolyRef ref, const dtQueryFilter& filter, float* segments,
                                              PolyRef* segmentRefs, int* count, int maxSegments) const
{
    *count = 0;
    const dtMeshTile* tile = nullptr;
    const dtTilePoly* poly = nullptr;
    if (NavFailed(m_mesh->resolvePolyRef(ref, &tile, &poly)))
        return kNavFailure | kNavInvalidParam;
    const bool withRefs = segmentRefs != nullptr;
    SegmentWriter writer(segments, segmentRefs, maxSegments);
    const PolyRef base = m_mesh->tileRefOf(tile);
    constexpr float kByte = 1.0f / 255.0f;
    for (int i = 0, j = poly->vertCount - 1; i < poly->vertCount; j = i++)
    {
        const float* vj = &tile->verts[poly->verts[j] * 3];
        const float* vi = &tile->verts[poly->verts[i] * 3];
        const uint16_t code = poly->neis[j];
        if ((code & kNavBorderEdge) != 0)
        {
            PortalInterval intervals[kMaxIntervals];
            int intervalCount = 0;
            for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next)
            {
                const dtPolyLink& link = tile->links[k];
                if (link.edge != j)
                    continue;
                const dtMeshTile* otherTile = nullptr;
                const dtTilePoly* otherPoly = nullptr;
                if (link.ref != 0 && !NavFailed(m_mesh->resolvePolyRef(link.ref, &otherTile, &otherPoly)) &&
                    filter.passes(otherPoly->flags))
                    InsertPortalInterval(intervals, intervalCount, link.portalMin, link.portalMax, link.ref);
            }
            InsertPortalInterval(intervals, intervalCount, -1, 0, 0);
            InsertPortalInterval(intervals, intervalCount, 255, 256, 0);
            for (int k = 1; k < intervalCount; ++k)
            {
                if (withRefs && intervals[k].ref != 0)
                    writer.add(vj, vi, intervals[k].tMin * kByte, intervals[k].tMax * kByte, intervals[k].ref);
                const int16_t wallMin = intervals[k - 1].tMax;
                const int16_t wallMax = intervals[k].tMin;
                if (wallMin != wallMax)
                    writer.add(vj, vi, wallMin * kByte, wallMax * kByte, 0);
            }
            continue;
        }
        PolyRef neighbour = 0;
        if (code != 0)
        {
            const dtTilePoly& other = tile->polys[code - 1];
            if (filter.passes(other.flags))
                neighbour = base | static_cast<PolyRef>(code - 1);
        }
        if (!withRefs && neighbour != 0)
            continue;
        writer.add(vj, vi, 0.0f, 1.0f, neighbour);
    }
    *count = writer.count();
    return kNavSuccess | (writer.full() ? kNavBufferTooSmall : 0);
}
