#include "Modules/Navigation/Core/dtNavMeshQuery.h"

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/NavMemory.h"
#include "Modules/Navigation/Core/NearestPolyCollector.h"
#include "Modules/Navigation/Core/dtHeightQuery.h"

#include <cmath>

namespace
{
constexpr int kSmallPoolNodes = 64;
constexpr int kSmallPoolBuckets = 32;

} // namespace

dtNavMeshQuery* dtNavMeshQuery::create(const dtNavMesh* mesh, int nodeCount)
{
    dtNavMeshQuery* query = NavNew<dtNavMeshQuery>();
    if (query != nullptr && NavFailed(query->init(mesh, nodeCount)))
    {
        NavDelete(query);
        return nullptr;
    }
    return query;
}

void dtNavMeshQuery::destroy(dtNavMeshQuery* query)
{
    NavDelete(query);
}

NavStatus dtNavMeshQuery::init(const dtNavMesh* mesh, int nodeCount)
{
    if (mesh == nullptr || nodeCount < 0 || (nodeCount > 0 && nodeCount < 4) || nodeCount > dtSearchNodePool::kMaxNodes)
        return kNavFailure | kNavInvalidParam;
    if (m_smallPool.capacity() == 0 && !m_smallPool.init(kSmallPoolNodes, kSmallPoolBuckets))
        return kNavFailure | kNavOutOfMemory;
    if (nodeCount > 0)
    {
        if (m_nodePool.capacity() != nodeCount && !m_nodePool.init(nodeCount, static_cast<int>(NavNextPowerOfTwo(static_cast<uint32_t>(nodeCount / 4)))))
            return kNavFailure | kNavOutOfMemory;
        if (!m_openHeap.init(nodeCount))
            return kNavFailure | kNavOutOfMemory;
    }
    m_hasMainPool = nodeCount > 0;
    m_mesh = mesh;
    m_search = {};
    return kNavSuccess;
}

int dtNavMeshQuery::polyVerts(const dtMeshTile* tile, const dtTilePoly* poly, float* verts) const
{
    for (int i = 0; i < poly->vertCount; ++i)
        NavCopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    return poly->vertCount;
}

NavStatus dtNavMeshQuery::findNearestPoly(const float* centre, const float* halfExtents, const dtQueryFilter& filter,
                                          PolyRef* nearestRef, float* nearestPoint) const
{
    auto nearestPointOf = [this, &filter, centre](const dtMeshTile*, const dtTilePoly* poly, PolyRef ref, float* closest) {
        return filter.passes(poly->flags) && !NavFailed(nearestPointOnPoly(ref, centre, closest));
    };
    NearestPolyCollector<decltype(nearestPointOf)> nearest(centre, nearestPointOf);
    const NavStatus status = m_mesh->collectPolys(centre, halfExtents, nearest);
    if (nearestRef != nullptr)
        *nearestRef = nearest.best();
    if (nearestPoint != nullptr)
        NavCopy(nearestPoint, nearest.best() != 0 ? nearest.bestPoint() : centre);
    return status;
}

NavStatus dtNavMeshQuery::nearestPointOnPolyBoundary(PolyRef ref, const float* position, float* closest) const
{
    const dtMeshTile* tile = nullptr;
    const dtTilePoly* poly = nullptr;
    if (!resolve(ref, tile, poly))
        return kNavFailure | kNavInvalidParam;
    float verts[kNavMaxPolyVerts * 3];
    float edgeDist[kNavMaxPolyVerts], edgeT[kNavMaxPolyVerts];
    const int count = polyVerts(tile, poly, verts);
    if (PointPolyEdgeDistances2D(position, verts, count, edgeDist, edgeT))
    {
        NavCopy(closest, position);
        return kNavSuccess;
    }
    int nearest = 0;
    for (int i = 1; i < count; ++i)
        nearest = edgeDist[i] < edgeDist[nearest] ? i : nearest;
    NavLerp(closest, &verts[nearest * 3], &verts[((nearest + 1) % count) * 3], edgeT[nearest]);
    return kNavSuccess;
}

NavStatus dtNavMeshQuery::nearestPointOnPoly(PolyRef ref, const float* position, float* closest) const
{
    const dtMeshTile* tile = nullptr;
    const dtTilePoly* poly = nullptr;
    if (!resolve(ref, tile, poly))
        return kNavFailure | kNavInvalidParam;
    if (poly->type() == kNavPolyOffMesh)
    {
        // The nearer end, the first on a tie.
        const float* start = PolyVertex(*tile, *poly, 0);
        const float* end = PolyVertex(*tile, *poly, 1);
        NavCopy(closest, NavDistSqr(position, start) < NavDistSqr(position, end) ? start : end);
        return kNavSuccess;
    }
    nearestPointOnPolyBoundary(ref, position, closest);
    float height;
    if (!NavFailed(polyHeight(ref, closest, &height)))
    {
        closest[1] = height;
    }
    else if ((tile->header->flags & kNavTileHeightsFromProvider) != 0)
    {
        for (int i = 0; i + 2 < poly->vertCount; ++i)
        {
            if (HeightOnTriangle(closest, PolyVertex(*tile, *poly, 0), PolyVertex(*tile, *poly, i + 1),
                                 PolyVertex(*tile, *poly, i + 2), height))
            {
                closest[1] = height;
                break;
            }
        }
    }
    return kNavSuccess;
}

NavStatus dtNavMeshQuery::polyHeight(PolyRef ref, const float* position, float* height) const
{
    const dtMeshTile* tile = nullptr;
    const dtTilePoly* poly = nullptr;
    if (!resolve(ref, tile, poly))
        return kNavFailure | kNavInvalidParam;
    if (poly->type() == kNavPolyOffMesh)
    {
        const float* v0 = PolyVertex(*tile, *poly, 0);
        const float* v1 = PolyVertex(*tile, *poly, 1);
        const float d0 = NavDist(position, v0);
        const float d1 = NavDist(position, v1);
        const float sum = d0 + d1;
        *height = sum > 0.0f ? v0[1] + d0 / sum * (v1[1] - v0[1]) : v0[1];
        return kNavSuccess;
    }
    if (m_heightProvider != nullptr)
        return m_heightProvider->getHeight(tile, poly, position, height);
    if ((tile->header->flags & kNavTileHeightsFromProvider) != 0)
        return kNavFailure;
    const dtDetailSubMesh& detail = tile->detailMeshes[poly - tile->polys];
    for (uint32_t t = 0; t < detail.triCount; ++t)
    {
        const float* corners[3];
        DetailTriangleCorners(*tile, *poly, detail, t, corners);
        if (HeightOnTriangle(position, corners[0], corners[1], corners[2], *height))
            return kNavSuccess;
    }
    return kNavFailure | kNavInvalidParam;
}

bool dtNavMeshQuery::passesFilter(PolyRef ref, const dtQueryFilter& filter) const
{
    if (m_mesh->isDynamicLinkRef(ref))
    {
        const dtDynamicOffMeshLink* link = m_mesh->dynamicOffMeshLink(ref);
        return link != nullptr && filter.passes(1u << link->area) && link->firstLink != -1;
    }
    const dtMeshTile* tile = nullptr;
    const dtTilePoly* poly = nullptr;
    return resolve(ref, tile, poly) && filter.passes(poly->flags);
}

float dtNavMeshQuery::traversalCost(const dtQueryFilter& filter, PolyRef ref) const
{
    if (const dtDynamicOffMeshLink* link = m_mesh->dynamicOffMeshLink(ref))
        return link->costOverride != -1.0f ? link->costOverride : filter.areaCosts[link->area];
    const dtMeshTile* tile = nullptr;
    const dtTilePoly* poly = nullptr;
    if (NavFailed(m_mesh->resolvePolyRef(ref, &tile, &poly)))
        return kNavFloatMax;
    if (poly->type() == kNavPolyOffMesh)
    {
        const int index = m_mesh->offMeshLinkIndex(ref);
        if (index >= 0 && tile->offMeshCons[index].costOverride != -1.0f)
            return tile->offMeshCons[index].costOverride;
    }
    return filter.areaCosts[poly->area()];
}

NavStatus dtNavMeshQuery::portalBetweenRefs(PolyRef from, PolyRef to, float* left, float* right, uint8_t* fromType,
                                            uint8_t* toType) const
{
    const bool fromDynamic = m_mesh->isDynamicLinkRef(from);
    const bool toDynamic = m_mesh->isDynamicLinkRef(to);
    if (fromDynamic || toDynamic)
    {
        const dtMeshTile* tile = m_mesh->tileFromRef(from);
        const dtDynamicOffMeshLink* record = m_mesh->dynamicOffMeshLink(fromDynamic ? from : to);
        if (tile == nullptr || record == nullptr)
            return kNavFailure | kNavInvalidParam;
        if (!fromDynamic && !m_mesh->isValidPolyRef(from))
            return kNavFailure | kNavInvalidParam;
        for (const dtPolyLink* link = m_mesh->firstDynamicLink(tile, from); link != nullptr;
             link = m_mesh->nextDynamicLink(tile, link))
        {
            if (link->ref != to)
                continue;
            const float* point = link->edge == 0 ? record->snappedStart : record->snappedEnd;
            NavCopy(left, point);
            NavCopy(right, point);
            if (fromType != nullptr)
                *fromType = fromDynamic ? kNavPolyOffMesh : m_mesh->tileFromRef(from)->polys[m_mesh->polyOf(from)].type();
            if (toType != nullptr)
            {
                const dtMeshTile* toTile = m_mesh->tileFromRef(to);
                *toType = toDynamic || toTile == nullptr ? kNavPolyOffMesh : toTile->polys[m_mesh->polyOf(to)].type();
            }
            return kNavSuccess;
        }
        return kNavFailure;
    }

    const dtMeshTile* fromTile = nullptr;
    const dtTilePoly* fromPoly = nullptr;
    const dtMeshTile* toTile = nullptr;
    const dtTilePoly* toPoly = nullptr;
    if (NavFailed(m_mesh->resolvePolyRef(from, &fromTile, &fromPoly)) ||
        NavFailed(m_mesh->resolvePolyRef(to, &toTile, &toPoly)))
        return kNavFailure | kNavInvalidParam;
    const dtPolyLink* link = nullptr;
    for (uint32_t i = fromPoly->firstLink; i != kNavNullLink; i = fromTile->links[i].next)
    {
        if (fromTile->links[i].ref == to)
        {
            link = &fromTile->links[i];
            break;
        }
    }
    if (link == nullptr)
        return kNavFailure | kNavInvalidParam;
    if (fromType != nullptr)
        *fromType = fromPoly->type();
    if (toType != nullptr)
        *toType = toPoly->type();

    if (fromPoly->type() == kNavPolyOffMesh)
    {
        const float* v = &fromTile->verts[fromPoly->verts[link->edge < 2 ? link->edge : 0] * 3];
        NavCopy(left, v);
        NavCopy(right, v);
        return kNavSuccess;
    }
    if (toPoly->type() == kNavPolyOffMesh)
    {
        for (uint32_t i = toPoly->firstLink; i != kNavNullLink; i = toTile->links[i].next)
        {
            if (toTile->links[i].ref != from)
                continue;
            const float* v = &toTile->verts[toPoly->verts[toTile->links[i].edge < 2 ? toTile->links[i].edge : 0] * 3];
            NavCopy(left, v);
            NavCopy(right, v);
            return kNavSuccess;
        }
        return kNavFailure | kNavInvalidParam;
    }
    if (link->edge >= fromPoly->vertCount)
        return kNavFailure | kNavInvalidParam;
    const float* v0 = &fromTile->verts[fromPoly->verts[link->edge] * 3];
    const float* v1 = &fromTile->verts[fromPoly->verts[(link->edge + 1) % fromPoly->vertCount] * 3];
    NavCopy(left, v0);
    NavCopy(right, v1);
    if (link->side != kNavSideInternal && (link->portalMin != 0 || link->portalMax != 255))
    {
        constexpr float kByte = 1.0f / 255.0f;
        const float tMin = std::fmax(link->portalMin * kByte, 0.0f);
        const float tMax = std::fmin(link->portalMax * kByte, 1.0f);
        NavLerp(left, v0, v1, tMin);
        NavLerp(right, v0, v1, tMax);
    }
    return kNavSuccess;
}
