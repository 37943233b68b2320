#pragma once
// The tile store: the walkable surface of a scene as a grid of tiles, each one blob in the tile
// format used in place. The store places tiles in slots, joins their polygons into one graph
// through links (inside a tile, across tile borders, between layers of one location and
// through off-mesh connections), hands out polygon references and answers spatial questions.
// Beside the tiles it keeps run-time off-mesh links that components add and remove while the
// game runs. Queries, the crowd and the path queue only read it; every change happens on the
// main thread while no reader runs.

#include "Modules/Navigation/Core/NavStatus.h"
#include "Modules/Navigation/Core/NavTileFormat.h"

#include <cstdint>

// One tile slot: the header and sections point into the blob, which must stay alive and
// writable while attached (links are written into its link section).
struct dtMeshTile
{
    uint32_t salt;
    uint32_t linksFreeList;
    dtTileHeader* header; // null while the slot is free
    dtTilePoly* polys;
    float* verts;
    dtPolyLink* links;
    dtDetailSubMesh* detailMeshes;
    float* detailVerts;
    dtDetailTri* detailTris;
    dtTileBoundsNode* bvTree; // null when the tile has no tree
    dtBakedOffMeshLink* offMeshCons;
    uint8_t* data;
    int32_t dataSize;
    uint32_t flags; // kNavTileFreeData: the store owns the blob
    dtMeshTile* next; // in a hash bucket or the free list
};

// Position of vertex `index` of a polygon of the tile.
inline const float* PolyVertex(const dtMeshTile& tile, const dtTilePoly& poly, int index)
{
    return &tile.verts[poly.verts[index] * 3];
}

// The corners of triangle t of a polygon's detail mesh (polygon or detail vertices).
inline void DetailTriangleCorners(const dtMeshTile& tile, const dtTilePoly& poly, const dtDetailSubMesh& detail,
                                  uint32_t t, const float* corners[3])
{
    const dtDetailTri& tri = tile.detailTris[detail.triBase + t];
    for (int k = 0; k < 3; ++k)
    {
        const uint16_t index = tri.verts[k];
        corners[k] = index < poly.vertCount ? PolyVertex(tile, poly, index)
                                            : &tile.detailVerts[(detail.vertBase + index - poly.vertCount) * 3];
    }
}

// A run-time off-mesh link; its first fields mirror dtBakedOffMeshLink.
struct dtDynamicOffMeshLink
{
    float start[3];
    float end[3];
    float radius; // the start tile's walkable radius
    float costOverride; // -1: the filter's cost of the area
    uint16_t poly;
    uint8_t bothWays;
    uint8_t side; // direction of the end tile from the start tile, kNavSideInternal for the same tile
    uint32_t userId;
    int32_t firstLink; // into the start tile's link pool
    float snappedStart[3]; // the surface points found when the link was made
    float snappedEnd[3];
    uint16_t unused;
    uint32_t polyFlags; // 1 << area
    uint8_t area;
    uint8_t active; // on the active list rather than the free list
    int32_t next; // in the active list or the free list
};

// The run-time links of one slot: a list head per polygon of the attached tile and two pools
// (links, link records) that grow to 4 records and then double.
struct dtTileLinkStore
{
    uint32_t polyCount;
    int32_t* polyHeads; // -1: empty
    int32_t linkFree;
    int32_t linkCapacity;
    dtPolyLink* links;
    int32_t recordFree;
    int32_t recordCapacity;
    dtDynamicOffMeshLink* records;
    int32_t activeHead;
};

// Receives the polygons found in a box, in batches of 1 to 32.
class dtQueryCallback
{
public:
    virtual ~dtQueryCallback() = default;
    virtual void process(const dtMeshTile* tile, const PolyRef* refs, const dtTilePoly* const* polys, int count) = 0;
};

class dtNavMesh
{
public:
    // A new empty store, null when memory runs out; destroy frees everything it owns.
    static dtNavMesh* create();
    static void destroy(dtNavMesh* mesh);

    dtNavMesh();
    ~dtNavMesh();
    dtNavMesh(const dtNavMesh&) = delete;
    dtNavMesh& operator=(const dtNavMesh&) = delete;

    // Loads a set blob: one slot per entry, each tile in the slot and with the salt its saved
    // reference names, so references saved elsewhere stay valid. A failing tile leaves the
    // earlier ones attached.
    NavStatus initFromSet(const uint8_t* data, int32_t dataSize);
    // An empty store of slotCount slots (not the parameters' maximum tiles).
    NavStatus setupTileStore(const dtNavMeshParams& params, int32_t slotCount);
    // wantedRef 0 takes the first free slot; otherwise the slot and salt wantedRef names.
    NavStatus attachTile(uint8_t* data, int32_t dataSize, uint32_t flags, PolyRef wantedRef, PolyRef* outRef);
    // Data the store does not own is handed back; owned data is freed and null reported.
    NavStatus detachTile(PolyRef tileRef, uint8_t** outData, int32_t* outSize);
    // Puts back entry slotIndex of a set (carving restores baked tiles so), into the slot freed
    // by detaching what that slot holds.
    NavStatus restoreTileFromSet(const uint8_t* data, int32_t dataSize, int32_t slotIndex);
    // Where entry `index` of a set keeps its blob; a failure when the set or the entry is
    // damaged or empty.
    static NavStatus findSetEntry(const uint8_t* data, int32_t dataSize, int32_t index, const uint8_t** blob,
                                  int32_t* blobSize);
    // A tile's sections over a blob that passes the checks, not attached (no links, salt 0);
    // false for a blob that does not.
    static bool viewTileBlob(const uint8_t* data, int32_t dataSize, dtMeshTile& view);

    const dtMeshTile* tileAt(int32_t slotIndex) const;
    PolyRef tileRefOf(const dtMeshTile* tile) const;
    void tileLocationOf(const float* position, int32_t& x, int32_t& y) const;
    const dtMeshTile* findTileAtLayer(int32_t x, int32_t y, int32_t layer) const;
    int findTilesAtLocation(int32_t x, int32_t y, const dtMeshTile** tiles, int maxTiles) const;
    int findNeighbourTiles(int32_t x, int32_t y, int direction, const dtMeshTile** tiles, int maxTiles) const;

    const dtMeshTile* tileFromRef(PolyRef ref) const;
    NavStatus resolvePolyRef(PolyRef ref, const dtMeshTile** tile, const dtTilePoly** poly) const;
    // Only for references already validated.
    void resolvePolyRefUnchecked(PolyRef ref, const dtMeshTile** tile, const dtTilePoly** poly) const;
    bool isValidPolyRef(PolyRef ref) const;

    void collectPolysInTile(const dtMeshTile* tile, const float* centre, const float* halfExtents,
                            dtQueryCallback& callback) const;
    NavStatus collectPolys(const float* centre, const float* halfExtents, dtQueryCallback& callback) const;
    // The ground polygon of the tile nearest to the centre in 3D within the box, 0 for none.
    PolyRef findNearestPolyInTile(const dtMeshTile* tile, const float* centre, const float* halfExtents,
                                  float* nearest) const;
    void nearestPointOnPolyInTile(const dtMeshTile* tile, const dtTilePoly* poly, const float* position,
                                  float* closest) const;

    // The ends of an off-mesh link as seen when entering it from prevRef.
    NavStatus offMeshEndPoints(PolyRef prevRef, PolyRef linkRef, float* start, float* end) const;

    // A run-time link from start to end, snapped onto the nearest polygons of layer-0 tiles;
    // 0 when either end is too far from the surface or memory runs out (nothing changes then).
    PolyRef addDynamicOffMeshLink(const float* start, const float* end, uint32_t userId, bool bothWays, uint8_t area);
    // A reference that names no run-time link changes nothing.
    void removeDynamicOffMeshLink(PolyRef linkRef);
    const dtDynamicOffMeshLink* dynamicOffMeshLink(PolyRef ref) const;
    bool bakedOffMeshLink(PolyRef ref, const dtBakedOffMeshLink** link, const dtTilePoly** poly) const;
    NavStatus setOffMeshLinkUserId(PolyRef ref, uint32_t userId);
    NavStatus setOffMeshLinkActive(PolyRef ref, bool active);
    // A negative cost clears the override.
    NavStatus setOffMeshLinkCost(PolyRef ref, float cost);
    NavStatus offMeshLinkUserId(PolyRef ref, uint32_t* userId) const;
    // The connection index of a baked connection polygon, -1 for any other reference.
    int offMeshLinkIndex(PolyRef ref) const;
    PolyRef bakedOffMeshLinkRef(int32_t slotIndex, int32_t connection) const;
    // False only when stepping from a polygon onto a run-time link its list no longer holds.
    bool isDynamicStepValid(PolyRef from, PolyRef to) const;
    void clearDynamicOffMeshLinks();
    // The run-time links of a polygon (or, for a run-time link, of the link itself) in the pool of
    // the tile that holds it.
    const dtPolyLink* firstDynamicLink(const dtMeshTile* tile, PolyRef ref) const;
    const dtPolyLink* nextDynamicLink(const dtMeshTile* tile, const dtPolyLink* link) const;

    // True for a reference whose polygon index lies past the tile's polygons.
    bool isDynamicLinkRef(PolyRef ref) const;

    int32_t slotCount() const { return m_slotCount; }
    int32_t tileCount() const { return m_tileCount; }
    // Raised by every change to off-mesh links; never 0.
    uint32_t linkVersion() const { return m_linkVersion; }
    const float* origin() const { return m_origin; }
    float tileWidth() const { return m_tileWidth; }
    float tileHeight() const { return m_tileHeight; }
    int saltBits() const { return m_saltBits; }
    int tileBits() const { return m_tileBits; }
    int polyBits() const { return m_polyBits; }

    PolyRef encodePolyRef(uint32_t salt, uint32_t slotIndex, uint32_t polyIndex) const
    {
        return (salt << (m_polyBits + m_tileBits)) | (slotIndex << m_polyBits) | polyIndex;
    }
    uint32_t saltOf(PolyRef ref) const { return (ref >> (m_polyBits + m_tileBits)) & saltMask(); }
    uint32_t slotOf(PolyRef ref) const { return (ref >> m_polyBits) & tileMask(); }
    uint32_t polyOf(PolyRef ref) const { return ref & polyMask(); }

private:
    uint32_t saltMask() const { return (1u << m_saltBits) - 1u; }
    uint32_t tileMask() const { return (1u << m_tileBits) - 1u; }
    uint32_t polyMask() const { return (1u << m_polyBits) - 1u; }

    void releaseAll();
    dtMeshTile* mutableTile(PolyRef ref);
    dtMeshTile* locationBucket(int32_t x, int32_t y) const;
    int findTilesAt(int32_t x, int32_t y, dtMeshTile** tiles, int maxTiles) const;
    int findNeighbours(int32_t x, int32_t y, int direction, dtMeshTile** tiles, int maxTiles) const;
    NavStatus attachAndLink(dtMeshTile* tile, uint8_t* data, int32_t dataSize, uint32_t flags, int32_t* polyHeads);
    void raiseLinkVersion();

    // Linking, in dtNavMeshLinking.cpp.
    uint32_t allocLink(dtMeshTile* tile);
    void freeLink(dtMeshTile* tile, uint32_t link);
    void pushLink(dtMeshTile* tile, dtTilePoly& poly, PolyRef ref, uint8_t edge, uint8_t side, uint8_t portalMin,
                  uint8_t portalMax, uint32_t link);
    void linkInternalEdges(dtMeshTile* tile);
    void linkOffMeshStarts(dtMeshTile* tile);
    void linkExternalEdges(dtMeshTile* tile, dtMeshTile* target, int direction);
    void linkOffMeshEnds(dtMeshTile* tile, dtMeshTile* target, int direction);
    void unlinkExternalEdges(dtMeshTile* tile, dtMeshTile* target);
    int matchEdgePolys(const float* va, const float* vb, const dtMeshTile* target, int direction, PolyRef* refs,
                       float* ranges, int maxMatches) const;

    // Run-time links, in dtNavMeshDynamicLinks.cpp.
    dtTileLinkStore& storeOf(const dtMeshTile* tile) const;
    dtDynamicOffMeshLink* mutableDynamicLink(PolyRef ref);
    void removeDynamicLinksOnDetach(dtMeshTile* tile);

    dtTileLinkStore* m_linkStores = nullptr;
    float m_origin[3] = {0.0f, 0.0f, 0.0f};
    float m_tileWidth = 0.0f;
    float m_tileHeight = 0.0f;
    int32_t m_slotCount = 0;
    int32_t m_hashSize = 0;
    int32_t m_hashMask = 0;
    int32_t m_tileCount = 0;
    dtMeshTile** m_locationHash = nullptr;
    dtMeshTile* m_freeList = nullptr;
    dtMeshTile* m_slots = nullptr;
    int m_saltBits = 0;
    int m_tileBits = 0;
    int m_polyBits = 0;
    uint32_t m_linkVersion = 1;
    int32_t m_minTileX = 0x7FFFFFFF;
    int32_t m_minTileY = 0x7FFFFFFF;
    int32_t m_maxTileX = static_cast<int32_t>(0x80000000u);
    int32_t m_maxTileY = static_cast<int32_t>(0x80000000u);
};
