// Spatial questions about the polygons of the store: the polygons in a box, handed over in
// batches of 32 without allocation, and the nearest polygon and point.

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/NearestPolyCollector.h"
#include "Modules/Navigation/Core/dtNavMesh.h"

namespace
{
constexpr int kBatchSize = 32;
// Beyond this many grid locations a box is walked tile by tile instead: hostile parameters
// (tiny tiles far apart) would otherwise make one query visit billions of empty locations.
constexpr int64_t kMaxLocationsWalked = 65536;

class PolyBatch
{
public:
    PolyBatch(const dtMeshTile* tile, dtQueryCallback& callback) : m_tile(tile), m_callback(callback) {}
    ~PolyBatch() { flush(); }

    void add(PolyRef ref, const dtTilePoly* poly)
    {
        if (m_count == kBatchSize)
            flush();
        m_refs[m_count] = ref;
        m_polys[m_count] = poly;
        ++m_count;
    }

private:
    void flush()
    {
        if (m_count > 0)
            m_callback.process(m_tile, m_refs, m_polys, m_count);
        m_count = 0;
    }

    const dtMeshTile* m_tile;
    dtQueryCallback& m_callback;
    PolyRef m_refs[kBatchSize];
    const dtTilePoly* m_polys[kBatchSize];
    int m_count = 0;
};

uint16_t QuantiseLow(float value)
{
    return static_cast<uint16_t>(NavClampToInt(value, 0, 0xFFFF) & 0xFFFE);
}

uint16_t QuantiseHigh(float value)
{
    return static_cast<uint16_t>(NavClampToInt(value + 1.0f, 0, 0xFFFF) | 1);
}

float Clamp(float value, float low, float high)
{
    return value < low ? low : (value > high ? high : value);
}
} // namespace

void dtNavMesh::collectPolysInTile(const dtMeshTile* tile, const float* centre, const float* halfExtents,
                                   dtQueryCallback& callback) const
{
    const dtTileHeader& header = *tile->header;
    const PolyRef base = tileRefOf(tile);
    const float boxMin[3] = {centre[0] - halfExtents[0], centre[1] - halfExtents[1], centre[2] - halfExtents[2]};
    const float boxMax[3] = {centre[0] + halfExtents[0], centre[1] + halfExtents[1], centre[2] + halfExtents[2]};
    PolyBatch batch(tile, callback);
    if (tile->bvTree != nullptr)
    {
        const float factor = header.bvQuantFactor;
        uint16_t low[3], high[3];
        for (int axis = 0; axis < 3; ++axis)
        {
            const float minimum = Clamp(boxMin[axis], header.bmin[axis], header.bmax[axis]);
            const float maximum = Clamp(boxMax[axis], header.bmin[axis], header.bmax[axis]);
            low[axis] = QuantiseLow(factor * (minimum - header.bmin[axis]));
            high[axis] = QuantiseHigh(factor * (maximum - header.bmin[axis]));
        }
        int32_t i = 0;
        while (i < header.bvNodeCount)
        {
            const dtTileBoundsNode& node = tile->bvTree[i];
            const bool overlap = node.bmin[0] <= high[0] && low[0] <= node.bmax[0] && node.bmin[1] <= high[1] &&
                                 low[1] <= node.bmax[1] && node.bmin[2] <= high[2] && low[2] <= node.bmax[2];
            const bool leaf = node.index >= 0;
            if (leaf && overlap)
                batch.add(base | static_cast<PolyRef>(node.index), &tile->polys[node.index]);
            if (overlap || leaf)
                ++i;
            else
                i += -node.index;
        }
        return;
    }
    for (int32_t i = 0; i < header.polyCount; ++i)
    {
        const dtTilePoly& poly = tile->polys[i];
        if (!poly.isGround())
            continue;
        float polyMin[3], polyMax[3];
        NavCopy(polyMin, &tile->verts[poly.verts[0] * 3]);
        NavCopy(polyMax, polyMin);
        for (int j = 1; j < poly.vertCount; ++j)
        {
            const float* v = &tile->verts[poly.verts[j] * 3];
            for (int axis = 0; axis < 3; ++axis)
            {
                polyMin[axis] = v[axis] < polyMin[axis] ? v[axis] : polyMin[axis];
                polyMax[axis] = v[axis] > polyMax[axis] ? v[axis] : polyMax[axis];
            }
        }
        if (polyMin[0] <= boxMax[0] && polyMax[0] >= boxMin[0] && polyMin[1] <= boxMax[1] && polyMax[1] >= boxMin[1] &&
            polyMin[2] <= boxMax[2] && polyMax[2] >= boxMin[2])
            batch.add(base | static_cast<PolyRef>(i), &poly);
    }
}

NavStatus dtNavMesh::collectPolys(const float* centre, const float* halfExtents, dtQueryCallback& callback) const
{
    if (m_tileCount == 0)
        return kNavSuccess;
    const float boxMin[3] = {centre[0] - halfExtents[0], centre[1] - halfExtents[1], centre[2] - halfExtents[2]};
    const float boxMax[3] = {centre[0] + halfExtents[0], centre[1] + halfExtents[1], centre[2] + halfExtents[2]};
    int32_t minX, minY, maxX, maxY;
    tileLocationOf(boxMin, minX, minY);
    tileLocationOf(boxMax, maxX, maxY);
    const int64_t x0 = minX < m_minTileX ? m_minTileX : minX;
    const int64_t y0 = minY < m_minTileY ? m_minTileY : minY;
    const int64_t x1 = maxX > m_maxTileX ? m_maxTileX : maxX;
    const int64_t y1 = maxY > m_maxTileY ? m_maxTileY : maxY;
    if (x0 > x1 || y0 > y1)
        return kNavSuccess;
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxLocationsWalked)
    {
        for (int32_t i = 0; i < m_slotCount; ++i)
        {
            const dtMeshTile& tile = m_slots[i];
            if (tile.header != nullptr && tile.header->x >= x0 && tile.header->x <= x1 && tile.header->y >= y0 &&
                tile.header->y <= y1)
                collectPolysInTile(&tile, centre, halfExtents, callback);
        }
        return kNavSuccess;
    }
    const dtMeshTile* tiles[kNavMaxTilesPerLocation];
    for (int64_t y = y0; y <= y1; ++y)
    {
        for (int64_t x = x0; x <= x1; ++x)
        {
            const int count = findTilesAtLocation(static_cast<int32_t>(x), static_cast<int32_t>(y), tiles,
                                                  kNavMaxTilesPerLocation);
            for (int i = 0; i < count; ++i)
                collectPolysInTile(tiles[i], centre, halfExtents, callback);
        }
    }
    return kNavSuccess;
}

PolyRef dtNavMesh::findNearestPolyInTile(const dtMeshTile* tile, const float* centre, const float* halfExtents,
                                         float* nearest) const
{
    auto nearestPointOf = [this, centre](const dtMeshTile* polyTile, const dtTilePoly* poly, PolyRef, float* closest) {
        nearestPointOnPolyInTile(polyTile, poly, centre, closest);
        return true;
    };
    NearestPolyCollector<decltype(nearestPointOf)> query(centre, nearestPointOf);
    collectPolysInTile(tile, centre, halfExtents, query);
    if (query.best() != 0 && nearest != nullptr)
        NavCopy(nearest, query.bestPoint());
    return query.best();
}

void dtNavMesh::nearestPointOnPolyInTile(const dtMeshTile* tile, const dtTilePoly* poly, const float* position,
                                         float* closest) const
{
    float bestDistSqr = kNavFloatMax;
    NavCopy(closest, position);
    auto consider = [&](const float* a, const float* b, const float* c) {
        float point[3];
        ClosestPointOnTriangle(position, a, b, c, point);
        const float distSqr = NavDistSqr(position, point);
        if (distSqr < bestDistSqr)
        {
            bestDistSqr = distSqr;
            NavCopy(closest, point);
        }
    };
    if ((tile->header->flags & kNavTileHeightsFromProvider) != 0)
    {
        for (int i = 1; i + 1 < poly->vertCount; ++i)
            consider(PolyVertex(*tile, *poly, 0), PolyVertex(*tile, *poly, i), PolyVertex(*tile, *poly, i + 1));
        return;
    }
    const dtDetailSubMesh& detail = tile->detailMeshes[poly - tile->polys];
    for (uint32_t t = 0; t < detail.triCount; ++t)
    {
        const float* corners[3];
        DetailTriangleCorners(*tile, *poly, detail, t, corners);
        consider(corners[0], corners[1], corners[2]);
    }
}

NavStatus dtNavMesh::offMeshEndPoints(PolyRef prevRef, PolyRef linkRef, float* start, float* end) const
{
    const dtMeshTile* tile = tileFromRef(linkRef);
    if (tile == nullptr)
        return kNavFailure | kNavInvalidParam;
    if (isDynamicLinkRef(linkRef))
    {
        const dtDynamicOffMeshLink* link = dynamicOffMeshLink(linkRef);
        if (link == nullptr)
            return kNavFailure | kNavInvalidParam;
        for (const dtPolyLink* l = firstDynamicLink(tile, linkRef); l != nullptr; l = nextDynamicLink(tile, l))
        {
            if (l->ref != prevRef)
                continue;
            NavCopy(start, l->edge == 0 ? link->snappedStart : link->snappedEnd);
            NavCopy(end, l->edge == 0 ? link->snappedEnd : link->snappedStart);
            return kNavSuccess;
        }
        return kNavFailure;
    }
    const dtTilePoly* poly = &tile->polys[polyOf(linkRef)];
    if (poly->type() != kNavPolyOffMesh)
        return kNavFailure;
    int first = 0, second = 1;
    for (uint32_t i = poly->firstLink; i != kNavNullLink; i = tile->links[i].next)
    {
        if (tile->links[i].edge == 0)
        {
            if (tile->links[i].ref != prevRef)
            {
                first = 1;
                second = 0;
            }
            break;
        }
    }
    NavCopy(start, PolyVertex(*tile, *poly, first));
    NavCopy(end, PolyVertex(*tile, *poly, second));
    return kNavSuccess;
}

bool dtNavMesh::bakedOffMeshLink(PolyRef ref, const dtBakedOffMeshLink** link, const dtTilePoly** poly) const
{
    const int index = offMeshLinkIndex(ref);
    if (index < 0)
        return false;
    const dtMeshTile* tile = tileFromRef(ref);
    if (link != nullptr)
        *link = &tile->offMeshCons[index];
    if (poly != nullptr)
        *poly = &tile->polys[polyOf(ref)];
    return true;
}

int dtNavMesh::offMeshLinkIndex(PolyRef ref) const
{
    const dtMeshTile* tile = tileFromRef(ref);
    if (tile == nullptr)
        return -1;
    const uint32_t index = polyOf(ref);
    const dtTileHeader& header = *tile->header;
    if (index >= static_cast<uint32_t>(header.polyCount) || tile->polys[index].type() != kNavPolyOffMesh)
        return -1;
    const int64_t connection = static_cast<int64_t>(index) - header.offMeshBase;
    return connection >= 0 && connection < header.offMeshConCount ? static_cast<int>(connection) : -1;
}

PolyRef dtNavMesh::bakedOffMeshLinkRef(int32_t slotIndex, int32_t connection) const
{
    if (slotIndex < 0 || slotIndex >= m_slotCount)
        return 0;
    const dtMeshTile& tile = m_slots[slotIndex];
    if (tile.header == nullptr || connection < 0 || connection >= tile.header->offMeshConCount)
        return 0;
    return encodePolyRef(tile.salt, static_cast<uint32_t>(slotIndex),
                         static_cast<uint32_t>(tile.header->offMeshBase + connection));
}

NavStatus dtNavMesh::setOffMeshLinkUserId(PolyRef ref, uint32_t userId)
{
    const int index = offMeshLinkIndex(ref);
    if (index < 0)
        return kNavFailure;
    mutableTile(ref)->offMeshCons[index].userId = userId;
    return kNavSuccess;
}

NavStatus dtNavMesh::setOffMeshLinkActive(PolyRef ref, bool active)
{
    if (offMeshLinkIndex(ref) < 0)
        return kNavFailure;
    dtTilePoly& poly = mutableTile(ref)->polys[polyOf(ref)];
    poly.flags = active ? 1u << poly.area() : 0u;
    raiseLinkVersion();
    return kNavSuccess;
}

NavStatus dtNavMesh::setOffMeshLinkCost(PolyRef ref, float cost)
{
    const float stored = cost >= 0.0f ? cost : -1.0f;
    if (dtDynamicOffMeshLink* link = mutableDynamicLink(ref))
    {
        link->costOverride = stored;
        raiseLinkVersion();
        return kNavSuccess;
    }
    const int index = offMeshLinkIndex(ref);
    if (index < 0)
        return kNavFailure;
    mutableTile(ref)->offMeshCons[index].costOverride = stored;
    raiseLinkVersion();
    return kNavSuccess;
}

NavStatus dtNavMesh::offMeshLinkUserId(PolyRef ref, uint32_t* userId) const
{
    if (const dtDynamicOffMeshLink* link = dynamicOffMeshLink(ref))
    {
        *userId = link->userId;
        return kNavSuccess;
    }
    const dtBakedOffMeshLink* baked = nullptr;
    if (!bakedOffMeshLink(ref, &baked, nullptr))
        return kNavFailure;
    *userId = baked->userId;
    return kNavSuccess;
}
