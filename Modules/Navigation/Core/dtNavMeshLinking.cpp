// How the store joins polygons: inside a tile, across tile borders, between layers of one
// location, and through the tile's baked off-mesh connections. Every link comes from the front
// of the tile's free list of link records; when the list is empty the link is not made and the
// tile works with fewer connections.

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/dtNavMesh.h"

#include <cmath>

namespace
{
// Tolerances of matching two border edges: the fixed coordinate may differ by this much, and
// both edges are shortened by it at each end before their ranges are compared.
constexpr float kEdgeMatchTolerance = 0.01f;
constexpr int kMaxEdgeMatches = 4;

// The coordinate that runs along an edge facing the given direction (z for 0 and 4, x for 2
// and 6), and the fixed one across it; -1 for a diagonal direction, which carries no portals.
int AlongAxis(int direction)
{
    if (direction == 0 || direction == 4)
        return 2;
    if (direction == 2 || direction == 6)
        return 0;
    return -1;
}

// An edge as a slab (u, y) with u increasing from the first end to the second.
struct Slab
{
    float u0, y0, u1, y1;
};

Slab MakeSlab(const float* va, const float* vb, int along)
{
    if (va[along] <= vb[along])
        return {va[along], va[1], vb[along], vb[1]};
    return {vb[along], vb[1], va[along], va[1]};
}

float SlabHeightAt(const Slab& slab, float u)
{
    const float length = slab.u1 - slab.u0;
    return length > 0.0f ? slab.y0 + (slab.y1 - slab.y0) * (u - slab.u0) / length : slab.y0;
}

bool SlabsOverlap(const Slab& a, const Slab& b, float climb)
{
    const float low = std::fmax(a.u0 + kEdgeMatchTolerance, b.u0 + kEdgeMatchTolerance);
    const float high = std::fmin(a.u1 - kEdgeMatchTolerance, b.u1 - kEdgeMatchTolerance);
    if (!(low <= high))
        return false;
    const float dLow = SlabHeightAt(b, low) - SlabHeightAt(a, low);
    const float dHigh = SlabHeightAt(b, high) - SlabHeightAt(a, high);
    if (dLow * dHigh < 0.0f)
        return true;
    const float limit = 2.0f * climb;
    return std::fabs(dLow) <= limit || std::fabs(dHigh) <= limit;
}

// A portal parameter along the edge as 0..255, truncated; NaN (an edge of no length) gives 0.
uint8_t PortalByte(float t)
{
    if (!(t > 0.0f))
        return 0;
    if (t >= 1.0f)
        return 255;
    return static_cast<uint8_t>(t * 255.0f);
}
} // namespace

uint32_t dtNavMesh::allocLink(dtMeshTile* tile)
{
    const uint32_t link = tile->linksFreeList;
    if (link != kNavNullLink)
        tile->linksFreeList = tile->links[link].next;
    return link;
}

void dtNavMesh::freeLink(dtMeshTile* tile, uint32_t link)
{
    tile->links[link].next = tile->linksFreeList;
    tile->linksFreeList = link;
}

void dtNavMesh::pushLink(dtMeshTile* tile, dtTilePoly& poly, PolyRef ref, uint8_t edge, uint8_t side,
                         uint8_t portalMin, uint8_t portalMax, uint32_t link)
{
    dtPolyLink& record = tile->links[link];
    record.ref = ref;
    record.edge = edge;
    record.side = side;
    record.portalMin = portalMin;
    record.portalMax = portalMax;
    record.next = poly.firstLink;
    poly.firstLink = link;
}

void dtNavMesh::linkInternalEdges(dtMeshTile* tile)
{
    const dtTileHeader& header = *tile->header;
    const PolyRef base = tileRefOf(tile);
    for (int32_t i = 0; i < header.polyCount; ++i)
        tile->polys[i].firstLink = kNavNullLink;
    for (int32_t i = 0; i < header.polyCount; ++i)
    {
        dtTilePoly& poly = tile->polys[i];
        if (!poly.isGround())
            continue;
        // From the last edge to the first, pushing on the front, so the list ends in edge order.
        for (int j = poly.vertCount - 1; j >= 0; --j)
        {
            const uint16_t code = poly.neis[j];
            if (code == 0 || (code & kNavBorderEdge) != 0)
                continue;
            const uint32_t link = allocLink(tile);
            if (link != kNavNullLink)
                pushLink(tile, poly, base | static_cast<PolyRef>(code - 1), static_cast<uint8_t>(j), kNavSideInternal, 0, 0, link);
        }
    }
}

void dtNavMesh::linkOffMeshStarts(dtMeshTile* tile)
{
    const dtTileHeader& header = *tile->header;
    const PolyRef base = tileRefOf(tile);
    for (int32_t i = 0; i < header.offMeshConCount; ++i)
    {
        dtBakedOffMeshLink& con = tile->offMeshCons[i];
        dtTilePoly& conPoly = tile->polys[con.poly];
        for (int end = 0; end < 2; ++end)
        {
            if (end == 1 && con.side != kNavSideInternal)
                continue;
            const float* point = end == 0 ? con.start : con.end;
            const float halfExtents[3] = {con.radius, header.walkableClimb, con.radius};
            float nearest[3];
            const PolyRef found = findNearestPolyInTile(tile, point, halfExtents, nearest);
            if (found == 0 || NavDist2DSqr(nearest, point) > con.radius * con.radius)
                continue;
            NavCopy(&tile->verts[conPoly.verts[end] * 3], nearest);
            const uint32_t link = allocLink(tile);
            if (link == kNavNullLink)
                continue;
            pushLink(tile, conPoly, found, static_cast<uint8_t>(end), kNavSideInternal, 0, 0, link);
            if (end == 1 && (con.flags & kNavOffMeshBothWays) == 0)
                continue;
            const uint32_t back = allocLink(tile);
            if (back != kNavNullLink)
                pushLink(tile, tile->polys[polyOf(found)], base | con.poly, kNavEdgeToOffMesh, kNavSideInternal, 0, 0,
                         back);
        }
    }
}

int dtNavMesh::matchEdgePolys(const float* va, const float* vb, const dtMeshTile* target, int direction, PolyRef* refs,
                              float* ranges, int maxMatches) const
{
    const int along = AlongAxis(direction);
    if (along < 0)
        return 0;
    const int across = along == 0 ? 2 : 0;
    const Slab edge = MakeSlab(va, vb, along);
    const dtTileHeader& header = *target->header;
    const PolyRef base = tileRefOf(target);
    const uint16_t wanted = static_cast<uint16_t>(kNavBorderEdge | direction);
    int count = 0;
    for (int32_t i = 0; i < header.polyCount && count < maxMatches; ++i)
    {
        const dtTilePoly& poly = target->polys[i];
        if (!poly.isGround())
            continue;
        for (int j = 0; j < poly.vertCount && count < maxMatches; ++j)
        {
            if (poly.neis[j] != wanted)
                continue;
            const float* vc = &target->verts[poly.verts[j] * 3];
            const float* vd = &target->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
            if (!(std::fabs(vc[across] - va[across]) <= kEdgeMatchTolerance))
                continue;
            const Slab other = MakeSlab(vc, vd, along);
            if (!SlabsOverlap(edge, other, header.walkableClimb))
                continue;
            refs[count] = base | static_cast<PolyRef>(i);
            ranges[count * 2] = std::fmax(edge.u0, other.u0);
            ranges[count * 2 + 1] = std::fmin(edge.u1, other.u1);
            ++count;
        }
    }
    return count;
}

void dtNavMesh::linkExternalEdges(dtMeshTile* tile, dtMeshTile* target, int direction)
{
    const dtTileHeader& header = *tile->header;
    for (int32_t i = 0; i < header.polyCount; ++i)
    {
        dtTilePoly& poly = tile->polys[i];
        if (!poly.isGround())
            continue;
        for (int j = 0; j < poly.vertCount; ++j)
        {
            const uint16_t code = poly.neis[j];
            if ((code & kNavBorderEdge) == 0)
                continue;
            const int edgeDirection = code & 7;
            if (direction != -1 && edgeDirection != direction)
                continue;
            const float* va = &tile->verts[poly.verts[j] * 3];
            const float* vb = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
            PolyRef matches[kMaxEdgeMatches];
            float ranges[kMaxEdgeMatches * 2];
            const int count = matchEdgePolys(va, vb, target, NavOppositeDirection(edgeDirection), matches, ranges,
                                             kMaxEdgeMatches);
            const int along = AlongAxis(edgeDirection);
            for (int k = 0; k < count; ++k)
            {
                const uint32_t link = allocLink(tile);
                if (link == kNavNullLink)
                    break;
                const float length = vb[along] - va[along];
                const float t0 = (ranges[k * 2] - va[along]) / length;
                const float t1 = (ranges[k * 2 + 1] - va[along]) / length;
                pushLink(tile, poly, matches[k], static_cast<uint8_t>(j), static_cast<uint8_t>(edgeDirection),
                         PortalByte(std::fmin(t0, t1)), PortalByte(std::fmax(t0, t1)), link);
            }
        }
    }
}

// Connections of the target whose end lies in this tile. Toward a neighbour that is the side
// pointing here; between layers of one location (direction -1) it is a connection whose end
// lies in its own location but found no polygon of its own tile, which then lands on this layer.
void dtNavMesh::linkOffMeshEnds(dtMeshTile* tile, dtMeshTile* target, int direction)
{
    const dtTileHeader& targetHeader = *target->header;
    const PolyRef targetBase = tileRefOf(target);
    const uint8_t wantedSide = direction == -1 ? kNavSideInternal : static_cast<uint8_t>(NavOppositeDirection(direction));
    const uint8_t targetSide = direction == -1 ? kNavSideSameLocation : wantedSide;
    const uint8_t tileSide = direction == -1 ? kNavSideSameLocation : static_cast<uint8_t>(direction);
    for (int32_t i = 0; i < targetHeader.offMeshConCount; ++i)
    {
        dtBakedOffMeshLink& con = target->offMeshCons[i];
        if (con.side != wantedSide)
            continue;
        dtTilePoly& conPoly = target->polys[con.poly];
        if (direction == -1)
        {
            bool endLinked = false;
            for (uint32_t k = conPoly.firstLink; k != kNavNullLink; k = target->links[k].next)
                endLinked = endLinked || target->links[k].edge == 1;
            if (endLinked)
                continue;
        }
        const float halfExtents[3] = {con.radius, targetHeader.walkableClimb, con.radius};
        float nearest[3];
        const PolyRef found = findNearestPolyInTile(tile, con.end, halfExtents, nearest);
        if (found == 0 || NavDist2DSqr(nearest, con.end) > con.radius * con.radius)
            continue;
        NavCopy(&target->verts[conPoly.verts[1] * 3], nearest);
        const uint32_t link = allocLink(target);
        if (link == kNavNullLink)
            continue;
        pushLink(target, conPoly, found, 1, targetSide, 0, 0, link);
        if ((con.flags & kNavOffMeshBothWays) == 0)
            continue;
        const uint32_t back = allocLink(tile);
        if (back != kNavNullLink)
            pushLink(tile, tile->polys[polyOf(found)], targetBase | con.poly, kNavEdgeToOffMesh, tileSide, 0, 0, back);
    }
}

void dtNavMesh::unlinkExternalEdges(dtMeshTile* tile, dtMeshTile* target)
{
    const uint32_t targetSlot = static_cast<uint32_t>(target - m_slots);
    const dtTileHeader& header = *tile->header;
    for (int32_t i = 0; i < header.polyCount; ++i)
    {
        dtTilePoly& poly = tile->polys[i];
        uint32_t* previous = &poly.firstLink;
        uint32_t link = poly.firstLink;
        while (link != kNavNullLink)
        {
            dtPolyLink& record = tile->links[link];
            const uint32_t next = record.next;
            if (record.side != kNavSideInternal && slotOf(record.ref) == targetSlot)
            {
                *previous = next;
                freeLink(tile, link);
            }
            else
            {
                previous = &record.next;
            }
            link = next;
        }
    }
}
