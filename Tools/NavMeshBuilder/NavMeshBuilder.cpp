#include "Tools/NavMeshBuilder/NavMeshBuilder.h"

#include "Modules/Navigation/Core/NavGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace navbuilder
{
namespace
{
// Room for the links another tile's connections may end with on this one.
constexpr int32_t kSpareLinks = 16;
// Each border edge links to at most this many polygons of the tile it faces.
constexpr int32_t kLinksPerBorderEdge = 4;
// Quantised tree bounds span at most this many steps across the tile.
constexpr float kTreeSteps = 60000.0f;

template <typename T>
void Append(std::vector<uint8_t>& out, const T& value)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

float SignedAreaXZ(const std::vector<Point>& vertices, const std::vector<uint16_t>& polygon)
{
    float area = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const Point& a = vertices[polygon[i]];
        const Point& b = vertices[polygon[(i + 1) % polygon.size()]];
        area += a[0] * b[2] - b[0] * a[2];
    }
    return area * 0.5f;
}

bool Near(float a, float b)
{
    return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(a));
}

// The border direction of an edge lying on the tile's bounds, -1 for none.
int BorderDirection(const Point& a, const Point& b, const float* bmin, const float* bmax)
{
    if (Near(a[0], bmax[0]) && Near(b[0], bmax[0]))
        return 0;
    if (Near(a[2], bmax[2]) && Near(b[2], bmax[2]))
        return 2;
    if (Near(a[0], bmin[0]) && Near(b[0], bmin[0]))
        return 4;
    if (Near(a[2], bmin[2]) && Near(b[2], bmin[2]))
        return 6;
    return -1;
}

struct TreeItem
{
    uint16_t bmin[3];
    uint16_t bmax[3];
    int32_t poly;
};

void BuildTree(std::vector<TreeItem>& items, size_t begin, size_t end, std::vector<dtTileBoundsNode>& nodes)
{
    const size_t index = nodes.size();
    nodes.push_back({});
    if (end - begin == 1)
    {
        dtTileBoundsNode& leaf = nodes[index];
        std::memcpy(leaf.bmin, items[begin].bmin, sizeof(leaf.bmin));
        std::memcpy(leaf.bmax, items[begin].bmax, sizeof(leaf.bmax));
        leaf.index = items[begin].poly;
        return;
    }
    uint16_t low[3] = {0xFFFF, 0xFFFF, 0xFFFF}, high[3] = {0, 0, 0};
    for (size_t i = begin; i < end; ++i)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            low[axis] = std::min(low[axis], items[i].bmin[axis]);
            high[axis] = std::max(high[axis], items[i].bmax[axis]);
        }
    }
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        axis = (high[a] - low[a]) > (high[axis] - low[axis]) ? a : axis;
    std::sort(items.begin() + static_cast<ptrdiff_t>(begin), items.begin() + static_cast<ptrdiff_t>(end),
              [axis](const TreeItem& a, const TreeItem& b) { return a.bmin[axis] < b.bmin[axis]; });
    const size_t split = begin + (end - begin) / 2;
    BuildTree(items, begin, split, nodes);
    BuildTree(items, split, end, nodes);
    dtTileBoundsNode& node = nodes[index];
    std::memcpy(node.bmin, low, sizeof(node.bmin));
    std::memcpy(node.bmax, high, sizeof(node.bmax));
    node.index = -static_cast<int32_t>(nodes.size() - index);
}

uint16_t Quantise(float value)
{
    return static_cast<uint16_t>(std::clamp(value, 0.0f, 65535.0f));
}
} // namespace

std::vector<uint8_t> WriteTileBlob(const TileDescription& tile, const dtNavMeshParams& params)
{
    // Repeated positions become one vertex, so polygons that meet share their edges.
    std::vector<Point> vertices;
    std::vector<uint16_t> remap(tile.vertices.size());
    std::map<Point, uint16_t> welded;
    for (size_t i = 0; i < tile.vertices.size(); ++i)
    {
        auto [it, inserted] = welded.emplace(tile.vertices[i], static_cast<uint16_t>(vertices.size()));
        if (inserted)
            vertices.push_back(tile.vertices[i]);
        remap[i] = it->second;
    }
    std::vector<PolygonDescription> polygons = tile.polygons;
    for (PolygonDescription& polygon : polygons)
    {
        for (uint16_t& v : polygon.verts)
            v = remap[v];
        if (SignedAreaXZ(vertices, polygon.verts) > 0.0f)
        {
            std::reverse(polygon.verts.begin(), polygon.verts.end());
            // Codes and detail indices name edges and vertices by position: mirror them too.
            // Reversed edge i runs over the given edge n - 2 - i backwards.
            const auto count = static_cast<uint16_t>(polygon.verts.size());
            if (!polygon.neighbourCodes.empty())
            {
                std::vector<uint16_t> codes(count, 0);
                for (uint16_t i = 0; i < count; ++i)
                {
                    const size_t given = (2u * count - 2u - i) % count;
                    codes[i] = given < polygon.neighbourCodes.size() ? polygon.neighbourCodes[given] : 0;
                }
                polygon.neighbourCodes = codes;
            }
            for (auto& tri : polygon.detailTris)
            {
                for (uint16_t& index : tri)
                    index = index < count ? static_cast<uint16_t>(count - 1 - index) : index;
            }
        }
    }

    dtTileHeader header{};
    header.magic = kNavTileMagic;
    header.version = kNavTileVersion;
    header.x = tile.x;
    header.y = tile.y;
    header.layer = tile.layer;
    header.userId = tile.userId;
    header.walkableHeight = tile.walkableHeight;
    header.walkableRadius = tile.walkableRadius;
    header.walkableClimb = tile.walkableClimb;
    header.flags = tile.heightsFromProvider ? kNavTileHeightsFromProvider : 0;
    header.bmin[0] = params.origin[0] + static_cast<float>(tile.x) * params.tileWidth;
    header.bmin[2] = params.origin[2] + static_cast<float>(tile.y) * params.tileHeight;
    header.bmax[0] = header.bmin[0] + params.tileWidth;
    header.bmax[2] = header.bmin[2] + params.tileHeight;
    header.bmin[1] = vertices.empty() ? 0.0f : vertices[0][1];
    header.bmax[1] = header.bmin[1];
    auto widenHeight = [&header](float y) {
        header.bmin[1] = std::min(header.bmin[1], y);
        header.bmax[1] = std::max(header.bmax[1], y);
    };
    for (const Point& v : vertices)
        widenHeight(v[1]);
    for (const PolygonDescription& polygon : polygons)
        for (const Point& v : polygon.detailVerts)
            widenHeight(v[1]);

    // Edge key (from, to) -> polygon, so each edge finds the polygon that walks it backwards.
    std::map<std::pair<uint16_t, uint16_t>, int32_t> edgeOwner;
    for (size_t p = 0; p < polygons.size(); ++p)
    {
        const auto& v = polygons[p].verts;
        for (size_t j = 0; j < v.size(); ++j)
            edgeOwner[{v[j], v[(j + 1) % v.size()]}] = static_cast<int32_t>(p);
    }
    const auto groundCount = static_cast<int32_t>(polygons.size());
    const auto connectionCount = static_cast<int32_t>(tile.connections.size());
    std::vector<dtTilePoly> polys(static_cast<size_t>(groundCount + connectionCount));
    int32_t internalEdges = 0, borderEdges = 0;
    for (int32_t p = 0; p < groundCount; ++p)
    {
        const PolygonDescription& polygon = polygons[static_cast<size_t>(p)];
        dtTilePoly& poly = polys[static_cast<size_t>(p)];
        poly.firstLink = kNavNullLink;
        poly.vertCount = static_cast<uint8_t>(polygon.verts.size());
        poly.areaAndType = static_cast<uint8_t>((polygon.area & 0x3F) | (kNavPolyGround << 6));
        poly.flags = polygon.flags.value_or(1u << (polygon.area & 31));
        for (size_t j = 0; j < polygon.verts.size(); ++j)
        {
            poly.verts[j] = polygon.verts[j];
            const uint16_t a = polygon.verts[j];
            const uint16_t b = polygon.verts[(j + 1) % polygon.verts.size()];
            uint16_t code = 0;
            if (!polygon.neighbourCodes.empty())
            {
                code = j < polygon.neighbourCodes.size() ? polygon.neighbourCodes[j] : 0;
            }
            else if (auto it = edgeOwner.find({b, a}); it != edgeOwner.end())
            {
                code = static_cast<uint16_t>(it->second + 1);
            }
            else if (const int direction = BorderDirection(vertices[a], vertices[b], header.bmin, header.bmax);
                     direction >= 0)
            {
                code = static_cast<uint16_t>(kNavBorderEdge | direction);
            }
            poly.neis[j] = code;
            internalEdges += (code != 0 && (code & kNavBorderEdge) == 0) ? 1 : 0;
            borderEdges += (code & kNavBorderEdge) != 0 ? 1 : 0;
        }
    }

    std::vector<dtBakedOffMeshLink> connections;
    for (int32_t c = 0; c < connectionCount; ++c)
    {
        const ConnectionDescription& description = tile.connections[static_cast<size_t>(c)];
        dtTilePoly& poly = polys[static_cast<size_t>(groundCount + c)];
        poly.firstLink = kNavNullLink;
        poly.vertCount = 2;
        poly.areaAndType = static_cast<uint8_t>((description.area & 0x3F) | (kNavPolyOffMesh << 6));
        poly.flags = 1u << (description.area & 31);
        poly.verts[0] = static_cast<uint16_t>(vertices.size());
        poly.verts[1] = static_cast<uint16_t>(vertices.size() + 1);
        vertices.push_back(description.start);
        vertices.push_back(description.end);
        dtBakedOffMeshLink link{};
        std::memcpy(link.start, description.start.data(), sizeof(link.start));
        std::memcpy(link.end, description.end.data(), sizeof(link.end));
        link.radius = description.radius;
        link.costOverride = description.costOverride;
        link.poly = static_cast<uint16_t>(groundCount + c);
        link.flags = description.bothWays ? kNavOffMeshBothWays : 0;
        link.side = ClassifyPointOutsideBounds(link.end, header.bmin, header.bmax);
        link.userId = description.userId;
        connections.push_back(link);
    }

    std::vector<dtDetailSubMesh> detailMeshes;
    std::vector<Point> detailVerts;
    std::vector<dtDetailTri> detailTris;
    for (const PolygonDescription& polygon : polygons)
    {
        dtDetailSubMesh mesh{};
        mesh.vertBase = static_cast<uint32_t>(detailVerts.size());
        mesh.triBase = static_cast<uint32_t>(detailTris.size());
        detailVerts.insert(detailVerts.end(), polygon.detailVerts.begin(), polygon.detailVerts.end());
        if (polygon.detailTris.empty())
        {
            for (size_t i = 1; i + 1 < polygon.verts.size(); ++i)
                detailTris.push_back({{0, static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1)}, 0});
        }
        for (const auto& tri : polygon.detailTris)
            detailTris.push_back({{tri[0], tri[1], tri[2]}, 0});
        mesh.vertCount = static_cast<uint16_t>(detailVerts.size() - mesh.vertBase);
        mesh.triCount = static_cast<uint16_t>(detailTris.size() - mesh.triBase);
        detailMeshes.push_back(mesh);
    }

    std::vector<dtTileBoundsNode> tree;
    const float extent = std::max({header.bmax[0] - header.bmin[0], header.bmax[1] - header.bmin[1],
                                   header.bmax[2] - header.bmin[2], 1e-3f});
    header.bvQuantFactor = kTreeSteps / extent;
    if (tile.boundsTree && groundCount > 0)
    {
        std::vector<TreeItem> items;
        for (int32_t p = 0; p < groundCount; ++p)
        {
            TreeItem item{};
            item.poly = p;
            const dtTilePoly& poly = polys[static_cast<size_t>(p)];
            for (int axis = 0; axis < 3; ++axis)
            {
                float low = vertices[poly.verts[0]][static_cast<size_t>(axis)];
                float high = low;
                for (int j = 1; j < poly.vertCount; ++j)
                {
                    low = std::min(low, vertices[poly.verts[j]][static_cast<size_t>(axis)]);
                    high = std::max(high, vertices[poly.verts[j]][static_cast<size_t>(axis)]);
                }
                item.bmin[axis] = Quantise((low - header.bmin[axis]) * header.bvQuantFactor);
                item.bmax[axis] = Quantise((high - header.bmin[axis]) * header.bvQuantFactor + 1.0f);
            }
            items.push_back(item);
        }
        BuildTree(items, 0, items.size(), tree);
    }

    header.polyCount = groundCount + connectionCount;
    header.vertCount = static_cast<int32_t>(vertices.size());
    header.maxLinkCount = tile.linkCapacity >= 0
                              ? tile.linkCapacity
                              : internalEdges + kLinksPerBorderEdge * borderEdges + 4 * connectionCount + kSpareLinks;
    header.detailMeshCount = static_cast<int32_t>(detailMeshes.size());
    header.detailVertCount = static_cast<int32_t>(detailVerts.size());
    header.detailTriCount = static_cast<int32_t>(detailTris.size());
    header.bvNodeCount = static_cast<int32_t>(tree.size());
    header.offMeshConCount = connectionCount;
    header.offMeshBase = groundCount;

    std::vector<uint8_t> blob;
    Append(blob, header);
    for (const Point& v : vertices)
        Append(blob, v);
    for (const dtTilePoly& poly : polys)
        Append(blob, poly);
    const dtPolyLink emptyLink{0, kNavNullLink, 0, 0, 0, 0};
    for (int32_t i = 0; i < header.maxLinkCount; ++i)
        Append(blob, emptyLink);
    for (const dtDetailSubMesh& mesh : detailMeshes)
        Append(blob, mesh);
    for (const Point& v : detailVerts)
        Append(blob, v);
    for (const dtDetailTri& tri : detailTris)
        Append(blob, tri);
    for (const dtTileBoundsNode& node : tree)
        Append(blob, node);
    for (const dtBakedOffMeshLink& link : connections)
        Append(blob, link);
    return blob;
}

uint32_t SavedTileRef(const dtNavMeshParams& params, int32_t slot, uint32_t salt)
{
    auto bits = [](int32_t count) {
        int b = 0;
        while (count > 1 && (1 << b) < count)
            ++b;
        return b;
    };
    const int tileBits = bits(params.maxTiles);
    const int polyBits = bits(params.maxPolys);
    return (salt << (tileBits + polyBits)) | (static_cast<uint32_t>(slot) << polyBits);
}

std::vector<uint8_t> WriteNavMeshSet(const dtNavMeshParams& params, const std::vector<SetEntry>& entries)
{
    dtNavMeshSetHeader header{};
    header.magic = kNavSetMagic;
    header.version = kNavSetVersion;
    header.tileCount = static_cast<int32_t>(entries.size());
    header.params = params;
    std::vector<uint8_t> set;
    Append(set, header);
    for (const SetEntry& entry : entries)
    {
        Append(set, dtNavMeshSetEntry{entry.tileRef, static_cast<int32_t>(entry.blob.size())});
        set.insert(set.end(), entry.blob.begin(), entry.blob.end());
    }
    return set;
}

std::vector<uint8_t> WriteNavMeshSet(const dtNavMeshParams& params, const std::vector<std::vector<uint8_t>>& tiles)
{
    std::vector<SetEntry> entries;
    for (size_t i = 0; i < tiles.size(); ++i)
        entries.push_back({SavedTileRef(params, static_cast<int32_t>(i)), tiles[i]});
    return WriteNavMeshSet(params, entries);
}
} // namespace navbuilder
