#include "Modules/Navigation/Carving/CarvePolySet.h"
#include "Modules/Navigation/Carving/CarveTile.h"
#include "Modules/Navigation/Core/NavMemory.h"
#include "Modules/Navigation/Core/NavTileValidation.h"
#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Edges this close to a side of the tile's bounds face the next tile that way.
constexpr float kBorderTolerance = 0.01f;
// Detail triangle edge flags: an inner edge of the fan, and its boundary edges.
constexpr uint16_t kFanInnerEdge = 4;
constexpr uint16_t kFanFirstEdge = 1;
constexpr uint16_t kFanLastEdge = 16;

struct SourceDetail
{
    uint32_t vertCount = 0;
    uint32_t triCount = 0;
    const dtDetailSubMesh* mesh = nullptr;
};

SourceDetail DetailOf(const dtMeshTile& tile, int32_t source)
{
    SourceDetail detail;
    if (source >= 0 && source < tile.header->detailMeshCount)
    {
        detail.mesh = &tile.detailMeshes[source];
        detail.vertCount = detail.mesh->vertCount;
        detail.triCount = detail.mesh->triCount;
    }
    return detail;
}

bool Near(float a, float b, float side)
{
    return std::fabs(a - side) < kBorderTolerance && std::fabs(b - side) < kBorderTolerance;
}

uint16_t BorderCode(const float* a, const float* b, const dtTileHeader& header)
{
    if (Near(a[0], b[0], header.bmax[0]))
        return kNavBorderEdge | 0;
    if (Near(a[2], b[2], header.bmax[2]))
        return kNavBorderEdge | 2;
    if (Near(a[0], b[0], header.bmin[0]))
        return kNavBorderEdge | 4;
    if (Near(a[2], b[2], header.bmin[2]))
        return kNavBorderEdge | 6;
    return 0;
}
} // namespace

void ReportCarvingLimit(const char* what, int64_t count, int64_t maximum)
{
    char message[160];
    std::snprintf(message, sizeof(message), "NavMesh carving failed. Too many %s created (%lld where maximum is %lld)",
                  what, static_cast<long long>(count), static_cast<long long>(maximum));
    ReportLogMessage(message, 0, "", 0, kLogModeError, 0);
}

uint8_t* BuildCarvedTileData(const CarvePolySet& set, const dtMeshTile& tile, const float* centre, int32_t& dataSize)
{
    dataSize = 0;
    const dtTileHeader& source = *tile.header;
    const int64_t N = static_cast<int64_t>(set.PolygonCount());
    const int64_t V = static_cast<int64_t>(set.VertexCount());
    const int64_t D = source.offMeshConCount;
    if (N > kMaxCarvedPolygons)
    {
        ReportCarvingLimit("polygons", N, kMaxCarvedPolygons);
        return nullptr;
    }
    // Connection ends follow the ground vertices and must stay nameable by 16-bit indices.
    if (V + 2 * D > CarvePolySet::kMaxVertices)
    {
        ReportCarvingLimit("vertices", V + 2 * D, CarvePolySet::kMaxVertices);
        return nullptr;
    }
    // Carved pieces get a fan of their own vertices: the source's detail triangles name the
    // source polygon's corners, which the piece no longer has.
    int64_t L = 0, G = 0, F = 0;
    for (int64_t i = 0; i < N; ++i)
    {
        const CarvePolygon& polygon = set.Polygon(static_cast<size_t>(i));
        L += polygon.vertCount;
        if (polygon.carved != 0)
        {
            F += polygon.vertCount - 2;
            continue;
        }
        const SourceDetail detail = DetailOf(tile, set.Source(static_cast<size_t>(i)));
        G += detail.vertCount;
        F += detail.triCount;
    }
    const int64_t size = static_cast<int64_t>(sizeof(dtTileHeader)) + (V + 2 * D) * kNavVertexSize +
                         (N + D) * static_cast<int64_t>(sizeof(dtTilePoly)) +
                         (L + 4 * D) * static_cast<int64_t>(sizeof(dtPolyLink)) +
                         N * static_cast<int64_t>(sizeof(dtDetailSubMesh)) + G * kNavDetailVertexSize +
                         F * static_cast<int64_t>(sizeof(dtDetailTri)) + D * static_cast<int64_t>(sizeof(dtBakedOffMeshLink));
    if (size > 0x7FFFFFFF)
        return nullptr;
    auto* data = static_cast<uint8_t*>(NavAlloc(static_cast<size_t>(size)));
    if (data == nullptr)
        return nullptr;
    std::memset(data, 0, static_cast<size_t>(size));

    auto* header = reinterpret_cast<dtTileHeader*>(data);
    *header = source;
    header->polyCount = static_cast<int32_t>(N + D);
    header->vertCount = static_cast<int32_t>(V + 2 * D);
    header->maxLinkCount = static_cast<int32_t>(L + 4 * D);
    header->detailMeshCount = static_cast<int32_t>(N);
    header->detailVertCount = static_cast<int32_t>(G);
    header->detailTriCount = static_cast<int32_t>(F);
    header->bvNodeCount = 0;
    header->offMeshConCount = static_cast<int32_t>(D);
    header->offMeshBase = static_cast<int32_t>(N);
    NavTileLayout layout;
    ComputeTileLayout(*header, layout);
    auto* verts = reinterpret_cast<float*>(data + layout.verts);
    auto* polys = reinterpret_cast<dtTilePoly*>(data + layout.polys);
    auto* detailMeshes = reinterpret_cast<dtDetailSubMesh*>(data + layout.detailMeshes);
    auto* detailVerts = reinterpret_cast<float*>(data + layout.detailVerts);
    auto* detailTris = reinterpret_cast<dtDetailTri*>(data + layout.detailTris);
    auto* connections = reinterpret_cast<dtBakedOffMeshLink*>(data + layout.offMeshCons);

    for (int64_t v = 0; v < V; ++v)
    {
        const float* p = set.Vertex(static_cast<size_t>(v));
        for (int k = 0; k < 3; ++k)
            verts[v * 3 + k] = p[k] + centre[k];
    }
    uint32_t vertBase = 0, triBase = 0;
    for (int64_t i = 0; i < N; ++i)
    {
        const CarvePolygon& from = set.Polygon(static_cast<size_t>(i));
        const int32_t sourceIndex = set.Source(static_cast<size_t>(i));
        dtTilePoly& poly = polys[i];
        const uint8_t area = tile.polys[sourceIndex].areaAndType & 0x3F;
        poly.flags = 1u << area;
        poly.areaAndType = area;
        poly.vertCount = from.vertCount;
        for (int k = 0; k < from.vertCount; ++k)
        {
            poly.verts[k] = from.verts[k];
            poly.neis[k] = from.neis[k];
        }
        for (int k = 0; k < from.vertCount; ++k)
        {
            if (poly.neis[k] != 0)
                continue;
            const float* a = &verts[poly.verts[k] * 3];
            const float* b = &verts[poly.verts[k + 1 == from.vertCount ? 0 : k + 1] * 3];
            poly.neis[k] = BorderCode(a, b, source);
        }

        dtDetailSubMesh& detail = detailMeshes[i];
        detail.vertBase = vertBase;
        detail.triBase = triBase;
        if (from.carved != 0)
        {
            const int fanCount = from.vertCount - 2;
            detail.triCount = static_cast<uint16_t>(fanCount);
            for (int t = 0; t < fanCount; ++t)
            {
                dtDetailTri& tri = detailTris[triBase + static_cast<uint32_t>(t)];
                tri.verts[0] = 0;
                tri.verts[1] = static_cast<uint16_t>(t + 1);
                tri.verts[2] = static_cast<uint16_t>(t + 2);
                tri.unused = kFanInnerEdge | (t == 0 ? kFanFirstEdge : 0) | (t == fanCount - 1 ? kFanLastEdge : 0);
            }
            triBase += static_cast<uint32_t>(fanCount);
            continue;
        }
        const SourceDetail sourceDetail = DetailOf(tile, sourceIndex);
        detail.vertCount = static_cast<uint16_t>(sourceDetail.vertCount);
        detail.triCount = static_cast<uint16_t>(sourceDetail.triCount);
        if (sourceDetail.mesh != nullptr)
        {
            std::memcpy(&detailVerts[vertBase * 3], &tile.detailVerts[sourceDetail.mesh->vertBase * 3],
                        sourceDetail.vertCount * 3 * sizeof(float));
            std::memcpy(&detailTris[triBase], &tile.detailTris[sourceDetail.mesh->triBase],
                        sourceDetail.triCount * sizeof(dtDetailTri));
        }
        vertBase += sourceDetail.vertCount;
        triBase += sourceDetail.triCount;
    }

    for (int64_t i = 0; i < D; ++i)
    {
        const dtTilePoly& from = tile.polys[source.offMeshBase + i];
        for (int end = 0; end < 2; ++end)
            std::memcpy(&verts[(V + 2 * i + end) * 3], &tile.verts[from.verts[end] * 3], sizeof(float) * 3);
        dtTilePoly& poly = polys[N + i];
        poly = from;
        poly.firstLink = 0;
        poly.verts[0] = static_cast<uint16_t>(V + 2 * i);
        poly.verts[1] = static_cast<uint16_t>(V + 2 * i + 1);
        connections[i] = tile.offMeshCons[i];
        connections[i].poly = static_cast<uint16_t>(N + i);
    }
    dataSize = static_cast<int32_t>(size);
    return data;
}
