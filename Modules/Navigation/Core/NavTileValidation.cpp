#include "Modules/Navigation/Core/NavTileValidation.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr NavStatus kRefused = kNavFailure | kNavInvalidParam;

bool CheckPolygons(const dtTileHeader& header, const dtTilePoly* polys)
{
    const int32_t offMeshEnd = header.offMeshBase + header.offMeshConCount;
    for (int32_t i = 0; i < header.polyCount; ++i)
    {
        const dtTilePoly& poly = polys[i];
        const bool connection = i >= header.offMeshBase && i < offMeshEnd;
        if (poly.area() >= kNavMaxAreas || poly.vertCount > kNavMaxPolyVerts)
            return false;
        if (connection ? (poly.type() != kNavPolyOffMesh || poly.vertCount != 2)
                       : (poly.type() != kNavPolyGround || poly.vertCount < 3))
            return false;
        for (int j = 0; j < poly.vertCount; ++j)
        {
            if (poly.verts[j] >= header.vertCount)
                return false;
            const uint16_t code = poly.neis[j];
            if (connection)
                continue;
            if ((code & kNavBorderEdge) != 0)
            {
                if ((code & ~kNavBorderEdge) > 7)
                    return false;
            }
            else if (code != 0 && (code - 1 >= header.polyCount || !polys[code - 1].isGround()))
                return false;
        }
    }
    return true;
}

bool CheckDetail(const dtTileHeader& header, const dtTilePoly* polys, const dtDetailSubMesh* meshes,
                 const dtDetailTri* tris)
{
    const bool detailNeeded = (header.flags & kNavTileHeightsFromProvider) == 0;
    for (int32_t i = 0; i < header.polyCount; ++i)
    {
        if (detailNeeded && polys[i].isGround() && i >= header.detailMeshCount)
            return false;
    }
    for (int32_t d = 0; d < header.detailMeshCount; ++d)
    {
        const dtDetailSubMesh& mesh = meshes[d];
        if (static_cast<uint64_t>(mesh.vertBase) + mesh.vertCount > static_cast<uint64_t>(header.detailVertCount) ||
            static_cast<uint64_t>(mesh.triBase) + mesh.triCount > static_cast<uint64_t>(header.detailTriCount))
            return false;
        if (d >= header.polyCount || !polys[d].isGround())
            continue;
        const uint32_t vertexLimit = polys[d].vertCount + mesh.vertCount;
        for (uint32_t t = 0; t < mesh.triCount; ++t)
        {
            const dtDetailTri& tri = tris[mesh.triBase + t];
            if (tri.verts[0] >= vertexLimit || tri.verts[1] >= vertexLimit || tri.verts[2] >= vertexLimit)
                return false;
        }
    }
    return true;
}

bool CheckBoundsTree(const dtTileHeader& header, const dtTilePoly* polys, const dtTileBoundsNode* nodes)
{
    if (header.bvNodeCount > 0 && !(std::isfinite(header.bvQuantFactor) && header.bvQuantFactor >= 0.0f))
        return false;
    for (int32_t i = 0; i < header.bvNodeCount; ++i)
    {
        const int32_t index = nodes[i].index;
        if (index >= 0)
        {
            if (index >= header.polyCount || !polys[index].isGround())
                return false;
        }
        else
        {
            // The walk jumps by the escape distance: it must move forward and stay in the tree.
            const int64_t escape = -static_cast<int64_t>(index);
            if (i + escape > header.bvNodeCount)
                return false;
        }
    }
    return true;
}

bool CheckConnections(const dtTileHeader& header, const dtBakedOffMeshLink* cons)
{
    for (int32_t i = 0; i < header.offMeshConCount; ++i)
    {
        if (cons[i].poly != header.offMeshBase + i)
            return false;
        if (cons[i].side > 7 && cons[i].side != kNavSideInternal)
            return false;
    }
    return true;
}
} // namespace

bool ComputeTileLayout(const dtTileHeader& header, NavTileLayout& layout)
{
    const int32_t counts[] = {header.vertCount,       header.polyCount,      header.maxLinkCount,
                              header.detailMeshCount, header.detailVertCount, header.detailTriCount,
                              header.bvNodeCount,     header.offMeshConCount};
    for (int32_t count : counts)
    {
        if (count < 0)
            return false;
    }
    uint64_t offset = sizeof(dtTileHeader);
    auto take = [&offset](uint64_t count, uint64_t recordSize) {
        const uint64_t start = offset;
        offset += count * recordSize;
        return start;
    };
    layout.verts = take(static_cast<uint64_t>(header.vertCount), kNavVertexSize);
    layout.polys = take(static_cast<uint64_t>(header.polyCount), sizeof(dtTilePoly));
    layout.links = take(static_cast<uint64_t>(header.maxLinkCount), sizeof(dtPolyLink));
    layout.detailMeshes = take(static_cast<uint64_t>(header.detailMeshCount), sizeof(dtDetailSubMesh));
    layout.detailVerts = take(static_cast<uint64_t>(header.detailVertCount), kNavDetailVertexSize);
    layout.detailTris = take(static_cast<uint64_t>(header.detailTriCount), sizeof(dtDetailTri));
    layout.bvNodes = take(static_cast<uint64_t>(header.bvNodeCount), sizeof(dtTileBoundsNode));
    layout.offMeshCons = take(static_cast<uint64_t>(header.offMeshConCount), sizeof(dtBakedOffMeshLink));
    layout.end = offset;
    return true;
}

NavStatus ValidateTileBlob(const uint8_t* data, int32_t dataSize)
{
    if (data == nullptr || dataSize < 8 || reinterpret_cast<uintptr_t>(data) % 4 != 0)
        return kRefused;
    uint32_t magic;
    int32_t version;
    std::memcpy(&magic, data, sizeof(magic));
    std::memcpy(&version, data + 4, sizeof(version));
    if (magic != kNavTileMagic)
        return kNavFailure | kNavWrongMagic;
    if (version != kNavTileVersion)
        return kNavFailure | kNavWrongVersion;
    if (dataSize < static_cast<int32_t>(sizeof(dtTileHeader)))
        return kRefused;
    const auto& header = *reinterpret_cast<const dtTileHeader*>(data);
    NavTileLayout layout;
    if (!ComputeTileLayout(header, layout) || layout.end > static_cast<uint64_t>(dataSize))
        return kRefused;
    // Polygon indices travel in 16 bits (neighbour codes, connection polygons, tree leaves).
    if (header.polyCount > 0xFFFF || header.offMeshBase < 0 || header.offMeshBase > header.polyCount ||
        header.offMeshConCount > header.polyCount - header.offMeshBase)
        return kRefused;
    const auto* polys = reinterpret_cast<const dtTilePoly*>(data + layout.polys);
    if (!CheckPolygons(header, polys) ||
        !CheckDetail(header, polys, reinterpret_cast<const dtDetailSubMesh*>(data + layout.detailMeshes),
                     reinterpret_cast<const dtDetailTri*>(data + layout.detailTris)) ||
        !CheckBoundsTree(header, polys, reinterpret_cast<const dtTileBoundsNode*>(data + layout.bvNodes)) ||
        !CheckConnections(header, reinterpret_cast<const dtBakedOffMeshLink*>(data + layout.offMeshCons)))
        return kRefused;
    return kNavSuccess;
}
