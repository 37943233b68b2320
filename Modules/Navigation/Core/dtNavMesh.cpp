#include "Modules/Navigation/Core/dtNavMesh.h"

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/NavMemory.h"
#include "Modules/Navigation/Core/NavTileValidation.h"

#include <cmath>
#include <cstring>

namespace
{
// Fewer salt bits would let a reused slot hand out old references again too soon.
constexpr int kMinSaltBits = 10;
// Grid coordinates are clamped here so that any position maps to a location.
constexpr float kMaxTileCoordinate = 16777216.0f;

int Log2(uint32_t value)
{
    int bits = 0;
    while (value > 1)
    {
        value >>= 1;
        ++bits;
    }
    return bits;
}

// Bits of a reference field able to count `count` things (0 or 1 give 0 bits).
int FieldBits(int32_t count)
{
    return count <= 1 ? 0 : Log2(NavNextPowerOfTwo(static_cast<uint32_t>(count)));
}

uint32_t LocationHash(int32_t x, int32_t y, int32_t mask)
{
    const uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u + static_cast<uint32_t>(y) * 0xD8163841u;
    return h & static_cast<uint32_t>(mask);
}

bool ParamsUsable(const dtNavMeshParams& params)
{
    return std::isfinite(params.origin[0]) && std::isfinite(params.origin[1]) && std::isfinite(params.origin[2]) &&
           std::isfinite(params.tileWidth) && std::isfinite(params.tileHeight) && params.tileWidth > 0.0f &&
           params.tileHeight > 0.0f && params.maxTiles >= 0 && params.maxPolys >= 0;
}

void ClearLinkStore(dtTileLinkStore& store)
{
    store = {};
    store.linkFree = -1;
    store.recordFree = -1;
    store.activeHead = -1;
}

// Reads entry headers of a set blob one after another, never beyond its end.
struct SetEntryReader
{
    const uint8_t* data;
    int64_t size;
    int64_t offset = sizeof(dtNavMeshSetHeader);

    // False when the entry or its blob would run past the end.
    bool next(dtNavMeshSetEntry& entry, const uint8_t*& blob)
    {
        if (offset + static_cast<int64_t>(sizeof(entry)) > size)
            return false;
        std::memcpy(&entry, data + offset, sizeof(entry));
        if (entry.dataSize < 0 || offset + static_cast<int64_t>(sizeof(entry)) + entry.dataSize > size)
            return false;
        blob = data + offset + sizeof(entry);
        offset += sizeof(entry) + entry.dataSize;
        return true;
    }
};

NavStatus ReadSetHeader(const uint8_t* data, int32_t dataSize, dtNavMeshSetHeader& header)
{
    if (data == nullptr || dataSize < static_cast<int32_t>(sizeof(header)))
        return kNavFailure | kNavInvalidParam;
    std::memcpy(&header, data, sizeof(header));
    if (header.magic != kNavSetMagic)
        return kNavFailure | kNavWrongMagic;
    if (header.version != kNavSetVersion)
        return kNavFailure | kNavWrongVersion;
    // Every entry takes at least its 8-byte head, so a count the bytes cannot hold is corrupt.
    const int64_t room = (static_cast<int64_t>(dataSize) - static_cast<int64_t>(sizeof(header))) /
                         static_cast<int64_t>(sizeof(dtNavMeshSetEntry));
    if (header.tileCount < 0 || header.tileCount > room)
        return kNavFailure | kNavInvalidParam;
    return kNavSuccess;
}

// The slot's section pointers into a blob that passed the checks.
void PointTileSections(dtMeshTile& tile, uint8_t* data, int32_t dataSize)
{
    auto* header = reinterpret_cast<dtTileHeader*>(data);
    NavTileLayout layout;
    ComputeTileLayout(*header, layout);
    tile.header = header;
    tile.verts = reinterpret_cast<float*>(data + layout.verts);
    tile.polys = reinterpret_cast<dtTilePoly*>(data + layout.polys);
    tile.links = reinterpret_cast<dtPolyLink*>(data + layout.links);
    tile.detailMeshes = reinterpret_cast<dtDetailSubMesh*>(data + layout.detailMeshes);
    tile.detailVerts = reinterpret_cast<float*>(data + layout.detailVerts);
    tile.detailTris = reinterpret_cast<dtDetailTri*>(data + layout.detailTris);
    tile.bvTree = header->bvNodeCount > 0 ? reinterpret_cast<dtTileBoundsNode*>(data + layout.bvNodes) : nullptr;
    tile.offMeshCons = reinterpret_cast<dtBakedOffMeshLink*>(data + layout.offMeshCons);
    tile.data = data;
    tile.dataSize = dataSize;
}

uint8_t* CopyBlob(const uint8_t* blob, int32_t size)
{
    auto* copy = static_cast<uint8_t*>(NavAlloc(size > 0 ? static_cast<size_t>(size) : 1));
    if (copy != nullptr && size > 0)
        std::memcpy(copy, blob, static_cast<size_t>(size));
    return copy;
}
} // namespace

dtNavMesh* dtNavMesh::create()
{
    return NavNew<dtNavMesh>();
}

void dtNavMesh::destroy(dtNavMesh* mesh)
{
    NavDelete(mesh);
}

dtNavMesh::dtNavMesh() = default;

dtNavMesh::~dtNavMesh()
{
    releaseAll();
}

void dtNavMesh::releaseAll()
{
    for (int32_t i = 0; i < m_slotCount; ++i)
    {
        if (m_slots != nullptr && (m_slots[i].flags & kNavTileFreeData) != 0)
            NavFree(m_slots[i].data);
        if (m_linkStores != nullptr)
        {
            NavFree(m_linkStores[i].polyHeads);
            NavFree(m_linkStores[i].links);
            NavFree(m_linkStores[i].records);
        }
    }
    NavFree(m_linkStores);
    NavFree(m_locationHash);
    NavFree(m_slots);
    m_linkStores = nullptr;
    m_locationHash = nullptr;
    m_slots = nullptr;
    m_freeList = nullptr;
    m_slotCount = 0;
    m_tileCount = 0;
    m_hashSize = 0;
    m_hashMask = 0;
    m_minTileX = m_minTileY = 0x7FFFFFFF;
    m_maxTileX = m_maxTileY = static_cast<int32_t>(0x80000000u);
}

NavStatus dtNavMesh::setupTileStore(const dtNavMeshParams& params, int32_t slotCount)
{
    if (!ParamsUsable(params) || slotCount < 0)
        return kNavFailure | kNavInvalidParam;
    const int tileBits = FieldBits(params.maxTiles);
    const int polyBits = FieldBits(params.maxPolys);
    const int saltBits = 32 - tileBits - polyBits < 31 ? 32 - tileBits - polyBits : 31;
    // Slots past what the tile field can count would share references with other slots.
    if (saltBits < kMinSaltBits || static_cast<uint64_t>(slotCount) > (uint64_t{1} << tileBits))
        return kNavFailure | kNavInvalidParam;

    int32_t hashSize = static_cast<int32_t>(NavNextPowerOfTwo(static_cast<uint32_t>(slotCount / 4)));
    if (hashSize == 0)
        hashSize = 1;
    const size_t slotBytes = static_cast<size_t>(slotCount > 0 ? slotCount : 1);
    auto* stores = static_cast<dtTileLinkStore*>(NavAlloc(sizeof(dtTileLinkStore) * slotBytes));
    auto* slots = static_cast<dtMeshTile*>(NavAlloc(sizeof(dtMeshTile) * slotBytes));
    auto* hash = static_cast<dtMeshTile**>(NavAlloc(sizeof(dtMeshTile*) * static_cast<size_t>(hashSize)));
    if (stores == nullptr || slots == nullptr || hash == nullptr)
    {
        NavFree(stores);
        NavFree(slots);
        NavFree(hash);
        return kNavFailure | kNavOutOfMemory;
    }
    releaseAll();
    m_origin[0] = params.origin[0];
    m_origin[1] = params.origin[1];
    m_origin[2] = params.origin[2];
    m_tileWidth = params.tileWidth;
    m_tileHeight = params.tileHeight;
    m_slotCount = slotCount;
    m_hashSize = hashSize;
    m_hashMask = hashSize - 1;
    m_linkStores = stores;
    m_slots = slots;
    m_locationHash = hash;
    std::memset(slots, 0, sizeof(dtMeshTile) * slotBytes);
    std::memset(hash, 0, sizeof(dtMeshTile*) * static_cast<size_t>(hashSize));
    for (int32_t i = 0; i < slotCount; ++i)
        ClearLinkStore(stores[i]);
    m_freeList = nullptr;
    for (int32_t i = slotCount - 1; i >= 0; --i)
    {
        slots[i].salt = 1;
        slots[i].next = m_freeList;
        m_freeList = &slots[i];
    }
    m_tileBits = tileBits;
    m_polyBits = polyBits;
    m_saltBits = saltBits;
    return kNavSuccess;
}

NavStatus dtNavMesh::initFromSet(const uint8_t* data, int32_t dataSize)
{
    dtNavMeshSetHeader header;
    const NavStatus read = ReadSetHeader(data, dataSize, header);
    if (NavFailed(read))
        return read;
    if (header.tileCount == 0)
    {
        releaseAll();
        return kNavSuccess;
    }
    const NavStatus setup = setupTileStore(header.params, header.tileCount);
    if (NavFailed(setup))
        return setup;
    SetEntryReader reader{data, dataSize};
    for (int32_t i = 0; i < header.tileCount; ++i)
    {
        dtNavMeshSetEntry entry;
        const uint8_t* blob = nullptr;
        if (!reader.next(entry, blob))
            return kNavFailure | kNavInvalidParam;
        if (entry.tileRef == 0 || entry.dataSize == 0)
            continue;
        uint8_t* copy = CopyBlob(blob, entry.dataSize);
        if (copy == nullptr)
            return kNavFailure | kNavOutOfMemory;
        const NavStatus attached = attachTile(copy, entry.dataSize, kNavTileFreeData, entry.tileRef, nullptr);
        if (NavFailed(attached))
        {
            NavFree(copy);
            return attached;
        }
    }
    return kNavSuccess;
}

NavStatus dtNavMesh::findSetEntry(const uint8_t* data, int32_t dataSize, int32_t index, const uint8_t** blob,
                                  int32_t* blobSize)
{
    dtNavMeshSetHeader header;
    const NavStatus read = ReadSetHeader(data, dataSize, header);
    if (NavFailed(read))
        return read;
    if (index < 0 || index >= header.tileCount)
        return kNavFailure;
    SetEntryReader reader{data, dataSize};
    dtNavMeshSetEntry entry{};
    const uint8_t* found = nullptr;
    for (int32_t i = 0; i <= index; ++i)
    {
        if (!reader.next(entry, found))
            return kNavFailure | kNavInvalidParam;
    }
    if (entry.tileRef == 0 || entry.dataSize == 0)
        return kNavFailure;
    *blob = found;
    *blobSize = entry.dataSize;
    return kNavSuccess;
}

NavStatus dtNavMesh::restoreTileFromSet(const uint8_t* data, int32_t dataSize, int32_t slotIndex)
{
    dtNavMeshSetHeader header;
    const NavStatus read = ReadSetHeader(data, dataSize, header);
    if (NavFailed(read))
        return read;
    if (slotIndex >= 0 && slotIndex < m_slotCount && m_slots[slotIndex].header != nullptr)
        detachTile(tileRefOf(&m_slots[slotIndex]), nullptr, nullptr);
    if (slotIndex >= m_slotCount)
        return kNavFailure;
    const uint8_t* blob = nullptr;
    int32_t blobSize = 0;
    const NavStatus found = findSetEntry(data, dataSize, slotIndex, &blob, &blobSize);
    if (NavFailed(found))
        return found;
    uint8_t* copy = CopyBlob(blob, blobSize);
    if (copy == nullptr)
        return kNavFailure | kNavOutOfMemory;
    // Asked for by slot, with the salt detaching gave it: a slot that was already empty need not
    // be at the head of the free list, and the tile must not land in another slot.
    const PolyRef wanted = encodePolyRef(m_slots[slotIndex].salt, static_cast<uint32_t>(slotIndex), 0);
    const NavStatus attached = attachTile(copy, blobSize, kNavTileFreeData, wanted, nullptr);
    if (NavFailed(attached))
        NavFree(copy);
    return attached;
}

bool dtNavMesh::viewTileBlob(const uint8_t* data, int32_t dataSize, dtMeshTile& view)
{
    view = {};
    if (NavFailed(ValidateTileBlob(data, dataSize)))
        return false;
    // Only read through the view: the sections of an attached tile are the same pointers.
    auto* bytes = const_cast<uint8_t*>(data);
    PointTileSections(view, bytes, dataSize);
    return true;
}

NavStatus dtNavMesh::attachTile(uint8_t* data, int32_t dataSize, uint32_t flags, PolyRef wantedRef, PolyRef* outRef)
{
    const NavStatus valid = ValidateTileBlob(data, dataSize);
    if (NavFailed(valid))
        return valid;
    const auto& header = *reinterpret_cast<const dtTileHeader*>(data);
    if (findTileAtLayer(header.x, header.y, header.layer) != nullptr)
        return kNavFailure;
    // Polygons and run-time links past the polygon field would name other tiles.
    if (static_cast<uint64_t>(header.polyCount) > (uint64_t{1} << m_polyBits))
        return kNavFailure | kNavInvalidParam;

    dtMeshTile* tile = nullptr;
    dtMeshTile* previous = nullptr;
    if (wantedRef == 0)
    {
        tile = m_freeList;
    }
    else
    {
        const uint32_t slot = slotOf(wantedRef);
        if (saltOf(wantedRef) == 0)
            return kNavFailure | kNavInvalidParam;
        if (slot < static_cast<uint32_t>(m_slotCount))
        {
            for (dtMeshTile* free = m_freeList; free != nullptr; previous = free, free = free->next)
            {
                if (free == &m_slots[slot])
                {
                    tile = free;
                    break;
                }
            }
        }
    }
    if (tile == nullptr)
        return kNavFailure | kNavOutOfMemory;
    auto* polyHeads = static_cast<int32_t*>(NavAlloc(sizeof(int32_t) * static_cast<size_t>(header.polyCount > 0 ? header.polyCount : 1)));
    if (polyHeads == nullptr)
        return kNavFailure | kNavOutOfMemory;

    if (previous != nullptr)
        previous->next = tile->next;
    else
        m_freeList = tile->next;
    tile->next = nullptr;
    if (wantedRef != 0)
        tile->salt = saltOf(wantedRef);
    const NavStatus linked = attachAndLink(tile, data, dataSize, flags, polyHeads);
    if (outRef != nullptr)
        *outRef = tileRefOf(tile);
    return linked;
}

NavStatus dtNavMesh::attachAndLink(dtMeshTile* tile, uint8_t* data, int32_t dataSize, uint32_t flags, int32_t* polyHeads)
{
    auto* header = reinterpret_cast<dtTileHeader*>(data);
    dtMeshTile*& bucket = m_locationHash[LocationHash(header->x, header->y, m_hashMask)];
    tile->next = bucket;
    bucket = tile;

    PointTileSections(*tile, data, dataSize);

    tile->linksFreeList = header->maxLinkCount > 0 ? 0 : kNavNullLink;
    for (int32_t i = 0; i < header->maxLinkCount; ++i)
        tile->links[i].next = i + 1 < header->maxLinkCount ? static_cast<uint32_t>(i + 1) : kNavNullLink;
    tile->data = data;
    tile->dataSize = dataSize;
    tile->flags = flags;

    linkInternalEdges(tile);
    linkOffMeshStarts(tile);

    dtMeshTile* neighbours[kNavMaxTilesPerLocation];
    int count = findTilesAt(header->x, header->y, neighbours, kNavMaxTilesPerLocation);
    for (int i = 0; i < count; ++i)
    {
        if (neighbours[i] == tile)
            continue;
        linkExternalEdges(tile, neighbours[i], -1);
        linkExternalEdges(neighbours[i], tile, -1);
        linkOffMeshEnds(tile, neighbours[i], -1);
        linkOffMeshEnds(neighbours[i], tile, -1);
    }
    for (int direction = 0; direction < 8; ++direction)
    {
        count = findNeighbours(header->x, header->y, direction, neighbours, kNavMaxTilesPerLocation);
        for (int i = 0; i < count; ++i)
        {
            linkExternalEdges(tile, neighbours[i], direction);
            linkExternalEdges(neighbours[i], tile, NavOppositeDirection(direction));
            linkOffMeshEnds(tile, neighbours[i], direction);
            linkOffMeshEnds(neighbours[i], tile, NavOppositeDirection(direction));
        }
    }

    dtTileLinkStore& store = storeOf(tile);
    store.polyCount = static_cast<uint32_t>(header->polyCount);
    store.polyHeads = polyHeads;
    for (int32_t i = 0; i < header->polyCount; ++i)
        polyHeads[i] = -1;
    for (int32_t i = 0; i < store.linkCapacity; ++i)
        store.links[i].next = i + 1 < store.linkCapacity ? static_cast<uint32_t>(i + 1) : kNavNullLink;
    store.linkFree = store.linkCapacity > 0 ? 0 : -1;
    for (int32_t i = 0; i < store.recordCapacity; ++i)
    {
        store.records[i].active = 0;
        store.records[i].next = i + 1 < store.recordCapacity ? i + 1 : -1;
    }
    store.recordFree = store.recordCapacity > 0 ? 0 : -1;
    store.activeHead = -1;

    ++m_tileCount;
    m_minTileX = header->x < m_minTileX ? header->x : m_minTileX;
    m_minTileY = header->y < m_minTileY ? header->y : m_minTileY;
    m_maxTileX = header->x > m_maxTileX ? header->x : m_maxTileX;
    m_maxTileY = header->y > m_maxTileY ? header->y : m_maxTileY;
    return kNavSuccess;
}

NavStatus dtNavMesh::detachTile(PolyRef tileRef, uint8_t** outData, int32_t* outSize)
{
    if (tileRef == 0)
        return kNavFailure | kNavInvalidParam;
    const uint32_t slot = slotOf(tileRef);
    if (slot >= static_cast<uint32_t>(m_slotCount) || m_slots[slot].salt != saltOf(tileRef) ||
        m_slots[slot].header == nullptr)
        return kNavFailure | kNavInvalidParam;
    dtMeshTile* tile = &m_slots[slot];
    const dtTileHeader& header = *tile->header;

    removeDynamicLinksOnDetach(tile);

    dtMeshTile** link = &m_locationHash[LocationHash(header.x, header.y, m_hashMask)];
    while (*link != nullptr && *link != tile)
        link = &(*link)->next;
    if (*link == tile)
        *link = tile->next;

    dtMeshTile* neighbours[kNavMaxTilesPerLocation];
    int count = findTilesAt(header.x, header.y, neighbours, kNavMaxTilesPerLocation);
    for (int i = 0; i < count; ++i)
    {
        if (neighbours[i] != tile)
            unlinkExternalEdges(neighbours[i], tile);
    }
    for (int direction = 0; direction < 8; ++direction)
    {
        count = findNeighbours(header.x, header.y, direction, neighbours, kNavMaxTilesPerLocation);
        for (int i = 0; i < count; ++i)
            unlinkExternalEdges(neighbours[i], tile);
    }

    if ((tile->flags & kNavTileFreeData) != 0)
    {
        NavFree(tile->data);
        if (outData != nullptr)
            *outData = nullptr;
        if (outSize != nullptr)
            *outSize = 0;
    }
    else
    {
        if (outData != nullptr)
            *outData = tile->data;
        if (outSize != nullptr)
            *outSize = tile->dataSize;
    }

    const uint32_t salt = tile->salt;
    *tile = {};
    tile->salt = (salt + 1) & saltMask();
    if (tile->salt == 0)
        tile->salt = 1;
    tile->next = m_freeList;
    m_freeList = tile;
    --m_tileCount;
    return kNavSuccess;
}

const dtMeshTile* dtNavMesh::tileAt(int32_t slotIndex) const
{
    return slotIndex >= 0 && slotIndex < m_slotCount ? &m_slots[slotIndex] : nullptr;
}

PolyRef dtNavMesh::tileRefOf(const dtMeshTile* tile) const
{
    if (tile == nullptr)
        return 0;
    return encodePolyRef(tile->salt, static_cast<uint32_t>(tile - m_slots), 0);
}

void dtNavMesh::tileLocationOf(const float* position, int32_t& x, int32_t& y) const
{
    const float qx = std::floor((position[0] - m_origin[0]) / m_tileWidth);
    const float qy = std::floor((position[2] - m_origin[2]) / m_tileHeight);
    constexpr int32_t kLimit = static_cast<int32_t>(kMaxTileCoordinate);
    x = NavClampToInt(qx, -kLimit, kLimit);
    y = NavClampToInt(qy, -kLimit, kLimit);
}

dtMeshTile* dtNavMesh::locationBucket(int32_t x, int32_t y) const
{
    if (m_locationHash == nullptr)
        return nullptr;
    return m_locationHash[LocationHash(x, y, m_hashMask)];
}

int dtNavMesh::findTilesAt(int32_t x, int32_t y, dtMeshTile** tiles, int maxTiles) const
{
    int count = 0;
    for (dtMeshTile* tile = locationBucket(x, y); tile != nullptr && count < maxTiles; tile = tile->next)
    {
        if (tile->header != nullptr && tile->header->x == x && tile->header->y == y)
            tiles[count++] = tile;
    }
    return count;
}

int dtNavMesh::findNeighbours(int32_t x, int32_t y, int direction, dtMeshTile** tiles, int maxTiles) const
{
    if (direction < 0 || direction > 7)
        return 0;
    // Wrapping keeps hostile coordinates defined; such neighbours are never found anyway.
    const auto nx = static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(kNavDirectionOffsetX[direction]));
    const auto ny = static_cast<int32_t>(static_cast<uint32_t>(y) + static_cast<uint32_t>(kNavDirectionOffsetY[direction]));
    return findTilesAt(nx, ny, tiles, maxTiles);
}

int dtNavMesh::findTilesAtLocation(int32_t x, int32_t y, const dtMeshTile** tiles, int maxTiles) const
{
    return findTilesAt(x, y, const_cast<dtMeshTile**>(tiles), maxTiles);
}

int dtNavMesh::findNeighbourTiles(int32_t x, int32_t y, int direction, const dtMeshTile** tiles, int maxTiles) const
{
    return findNeighbours(x, y, direction, const_cast<dtMeshTile**>(tiles), maxTiles);
}

const dtMeshTile* dtNavMesh::findTileAtLayer(int32_t x, int32_t y, int32_t layer) const
{
    for (dtMeshTile* tile = locationBucket(x, y); tile != nullptr; tile = tile->next)
    {
        if (tile->header != nullptr && tile->header->x == x && tile->header->y == y && tile->header->layer == layer)
            return tile;
    }
    return nullptr;
}

const dtMeshTile* dtNavMesh::tileFromRef(PolyRef ref) const
{
    if (ref == 0)
        return nullptr;
    const uint32_t slot = slotOf(ref);
    if (slot >= static_cast<uint32_t>(m_slotCount))
        return nullptr;
    const dtMeshTile* tile = &m_slots[slot];
    if (tile->salt != saltOf(ref) || tile->header == nullptr)
        return nullptr;
    return tile;
}

dtMeshTile* dtNavMesh::mutableTile(PolyRef ref)
{
    return const_cast<dtMeshTile*>(tileFromRef(ref));
}

NavStatus dtNavMesh::resolvePolyRef(PolyRef ref, const dtMeshTile** tile, const dtTilePoly** poly) const
{
    if (ref == 0)
        return kNavFailure;
    const dtMeshTile* found = tileFromRef(ref);
    const uint32_t index = polyOf(ref);
    if (found == nullptr || index >= static_cast<uint32_t>(found->header->polyCount))
        return kNavFailure | kNavInvalidParam;
    *tile = found;
    *poly = &found->polys[index];
    return kNavSuccess;
}

void dtNavMesh::resolvePolyRefUnchecked(PolyRef ref, const dtMeshTile** tile, const dtTilePoly** poly) const
{
    const dtMeshTile* found = &m_slots[slotOf(ref)];
    *tile = found;
    *poly = &found->polys[polyOf(ref)];
}

bool dtNavMesh::isValidPolyRef(PolyRef ref) const
{
    const dtMeshTile* tile = nullptr;
    const dtTilePoly* poly = nullptr;
    return !NavFailed(resolvePolyRef(ref, &tile, &poly));
}

bool dtNavMesh::isDynamicLinkRef(PolyRef ref) const
{
    const dtMeshTile* tile = tileFromRef(ref);
    return tile != nullptr && polyOf(ref) >= static_cast<uint32_t>(tile->header->polyCount);
}

void dtNavMesh::raiseLinkVersion()
{
    ++m_linkVersion;
    if (m_linkVersion == 0)
        m_linkVersion = 1;
}
