#pragma once
// The tile and set blobs byte for byte (little-endian, as the host), and the records the tile
// store points into them. A tile blob is a header followed by its sections back to back with no
// padding: vertices, polygons, links, detail meshes, detail vertices, detail triangles,
// bounding-volume nodes, baked off-mesh connections. Every record size is a multiple of four,
// so a blob at a 4-byte boundary keeps every field aligned.
//
// Polygons wind clockwise seen from above with x to the right and z up (the signed xz area of
// (v0, v1, v2) is negative), so the inside of an edge from v[j] to v[j + 1] is where
// NavTriArea2D(v[j], v[j + 1], p) >= 0, and crossing edge j outward the edge's start is on the left.

#include "Modules/Navigation/Core/NavStatus.h"

#include <cstdint>

constexpr uint32_t kNavTileMagic = 0x444E4156u; // 'D' 'N' 'A' 'V'
constexpr int32_t kNavTileVersion = 13;
constexpr uint32_t kNavSetMagic = 0x4D534554u; // 'M' 'S' 'E' 'T'
constexpr int32_t kNavSetVersion = 1;

constexpr int kNavMaxPolyVerts = 6;
// A link or list index that names nothing.
constexpr uint32_t kNavNullLink = 0xFFFFFFFFu;
// Side of a link that stays inside its tile.
constexpr uint8_t kNavSideInternal = 0xFF;
// Side of a link made between two layers of one tile location through an off-mesh
// connection: not inside the tile, so detaching the other layer unhooks it.
constexpr uint8_t kNavSideSameLocation = 0xFE;
// Edge index of the link that leads from a ground polygon into an off-mesh connection.
constexpr uint8_t kNavEdgeToOffMesh = 0xFF;

// Neighbour codes of a polygon edge: 0 a border with nothing, 1..0x7FFF an internal neighbour
// (polygon index + 1), kNavBorderEdge | d a border facing the tile in direction d.
constexpr uint16_t kNavBorderEdge = 0x8000;

// Tile header bit: the tile carries no surface detail; heights come from the query's height
// provider or from the polygons themselves.
constexpr uint32_t kNavTileHeightsFromProvider = 0x1;

// Polygon types, the high two bits of the area-and-type byte.
constexpr uint8_t kNavPolyGround = 0;
constexpr uint8_t kNavPolyOffMesh = 1;
// Areas index the filter's 32 costs.
constexpr int kNavMaxAreas = 32;

// Tiles stacked at one location, and neighbours looked at in one direction: fixed arrays of
// this many, no allocation.
constexpr int kNavMaxTilesPerLocation = 32;

// Baked connection flag: usable in both directions.
constexpr uint8_t kNavOffMeshBothWays = 0x1;

// Tile slot flag: the store owns the blob and frees it.
constexpr uint32_t kNavTileFreeData = 0x1;

struct dtNavMeshParams
{
    float origin[3];
    float tileWidth;  // along world x
    float tileHeight; // along world z
    int32_t maxTiles;
    int32_t maxPolys;
};

struct dtNavMeshSetHeader
{
    uint32_t magic;
    int32_t version;
    int32_t tileCount;
    dtNavMeshParams params;
};

// Each set entry: the tile's reference as it was saved, the blob's size, then the blob.
struct dtNavMeshSetEntry
{
    uint32_t tileRef;
    int32_t dataSize;
};

struct dtTileHeader
{
    uint32_t magic;
    int32_t version;
    int32_t x;
    int32_t y; // along world z
    int32_t layer;
    int32_t userId;
    int32_t polyCount; // ground polygons and baked connection polygons
    int32_t vertCount;
    int32_t maxLinkCount;
    int32_t detailMeshCount;
    int32_t detailVertCount;
    int32_t detailTriCount;
    int32_t bvNodeCount;
    int32_t offMeshConCount;
    int32_t offMeshBase; // index of the first connection polygon
    uint32_t flags;
    float walkableHeight;
    float walkableRadius;
    float walkableClimb;
    float bmin[3];
    float bmax[3];
    float bvQuantFactor;
};

struct dtTilePoly
{
    uint32_t firstLink; // written when the tile is attached
    uint16_t verts[kNavMaxPolyVerts];
    uint16_t neis[kNavMaxPolyVerts];
    uint32_t flags; // tested against the filter's include mask
    uint8_t vertCount;
    uint8_t areaAndType;
    uint8_t padding[2];

    uint8_t area() const { return areaAndType & 0x3F; }
    uint8_t type() const { return areaAndType >> 6; }
    bool isGround() const { return type() == kNavPolyGround; }
};

struct dtPolyLink
{
    PolyRef ref;
    uint32_t next;
    uint8_t edge;
    uint8_t side;
    uint8_t portalMin; // 0..255 along the edge
    uint8_t portalMax;
};

struct dtDetailSubMesh
{
    uint32_t vertBase;
    uint32_t triBase;
    uint16_t vertCount;
    uint16_t triCount;
};

// Three vertex indices and one the store does not read. An index below the polygon's vertex
// count names a polygon vertex, a larger one i the detail vertex vertBase + i - vertCount.
struct dtDetailTri
{
    uint16_t verts[3];
    uint16_t unused;
};

struct dtTileBoundsNode
{
    uint16_t bmin[3]; // quantised, relative to the tile bounds' minimum
    uint16_t bmax[3];
    int32_t index; // polygon index for a leaf, minus the escape distance in nodes otherwise
};

struct dtBakedOffMeshLink
{
    float start[3];
    float end[3];
    float radius;
    float costOverride; // -1: the filter's cost of the area
    uint16_t poly;
    uint8_t flags;
    uint8_t side; // direction of the tile holding the end, kNavSideInternal in this tile
    uint32_t userId;
};

static_assert(sizeof(dtNavMeshParams) == 28);
static_assert(sizeof(dtNavMeshSetHeader) == 40);
static_assert(sizeof(dtNavMeshSetEntry) == 8);
static_assert(sizeof(dtTileHeader) == 104);
static_assert(sizeof(dtTilePoly) == 36);
static_assert(sizeof(dtPolyLink) == 12);
static_assert(sizeof(dtDetailSubMesh) == 12);
static_assert(sizeof(dtDetailTri) == 8);
static_assert(sizeof(dtTileBoundsNode) == 16);
static_assert(sizeof(dtBakedOffMeshLink) == 40);

// Sizes of the section records, in blob order.
constexpr int kNavVertexSize = 12;
constexpr int kNavDetailVertexSize = 12;

// Direction codes of the tile grid (y along world z): 0 (+x), 1 (+x, +y), 2 (+y), 3 (-x, +y),
// 4 (-x), 5 (-x, -y), 6 (-y), 7 (+x, -y). Only 0, 2, 4 and 6 carry edge portals.
constexpr int kNavDirectionOffsetX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kNavDirectionOffsetY[8] = {0, 1, 1, 1, 0, -1, -1, -1};

constexpr int NavOppositeDirection(int direction)
{
    return (direction + 4) & 7;
}
