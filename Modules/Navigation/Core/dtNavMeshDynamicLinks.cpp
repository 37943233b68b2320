// Run-time off-mesh links: records and links kept beside the tiles in one store per slot, so
// they come and go without touching tile blobs. A link's reference names the start tile with
// a polygon index past the tile's polygons (index - polygon count = record index).

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/NavMemory.h"
#include "Modules/Navigation/Core/dtNavMesh.h"

#include <cmath>

namespace
{
constexpr int32_t kFirstPoolCapacity = 4;

// Grows a pool so that `needed` more records are free, threading new records onto its free
// list; false (nothing changed) when memory runs out.
template <typename Record>
bool ReservePool(Record*& records, int32_t& capacity, int32_t& freeHead, int needed)
{
    int free = 0;
    for (int32_t i = freeHead; i != -1 && free < needed; i = static_cast<int32_t>(records[i].next))
        ++free;
    if (free >= needed)
        return true;
    int64_t grown = capacity;
    while (grown - capacity < needed - free)
        grown = grown == 0 ? kFirstPoolCapacity : grown * 2;
    if (grown > 0x3FFFFFFF)
        return false;
    auto* moved = static_cast<Record*>(NavRealloc(records, sizeof(Record) * static_cast<size_t>(grown)));
    if (moved == nullptr)
        return false;
    records = moved;
    for (int64_t i = grown - 1; i >= capacity; --i)
    {
        records[i] = {};
        records[i].next = static_cast<decltype(records[i].next)>(freeHead);
        freeHead = static_cast<int32_t>(i);
    }
    capacity = static_cast<int32_t>(grown);
    return true;
}

template <typename Record>
int32_t TakeRecord(Record* records, int32_t& freeHead)
{
    const int32_t index = freeHead;
    freeHead = static_cast<int32_t>(records[index].next);
    return index;
}

void ReturnLink(dtTileLinkStore& store, int32_t index)
{
    store.links[index].next = static_cast<uint32_t>(store.linkFree);
    store.linkFree = index;
}

void PushDynamicLink(dtTileLinkStore& store, int32_t& head, PolyRef ref, uint8_t edge, uint8_t side)
{
    const int32_t index = TakeRecord(store.links, store.linkFree);
    dtPolyLink& link = store.links[index];
    link = {};
    link.ref = ref;
    link.edge = edge;
    link.side = side;
    link.next = static_cast<uint32_t>(head);
    head = index;
}

// Unhooks every link of a list whose reference is `ref`, back into the pool.
void RemoveLinksTo(dtTileLinkStore& store, int32_t& head, PolyRef ref)
{
    int32_t* previous = &head;
    int32_t index = head;
    while (index != -1)
    {
        const int32_t next = static_cast<int32_t>(store.links[index].next);
        if (store.links[index].ref == ref)
        {
            *previous = next;
            ReturnLink(store, index);
        }
        else
        {
            previous = reinterpret_cast<int32_t*>(&store.links[index].next);
        }
        index = next;
    }
}
} // namespace

dtTileLinkStore& dtNavMesh::storeOf(const dtMeshTile* tile) const
{
    return m_linkStores[tile - m_slots];
}

const dtDynamicOffMeshLink* dtNavMesh::dynamicOffMeshLink(PolyRef ref) const
{
    const dtMeshTile* tile = tileFromRef(ref);
    if (tile == nullptr)
        return nullptr;
    const dtTileLinkStore& store = storeOf(tile);
    const int64_t index = static_cast<int64_t>(polyOf(ref)) - static_cast<int64_t>(store.polyCount);
    if (index < 0 || index >= store.recordCapacity || store.records[index].active == 0)
        return nullptr;
    return &store.records[index];
}

dtDynamicOffMeshLink* dtNavMesh::mutableDynamicLink(PolyRef ref)
{
    return const_cast<dtDynamicOffMeshLink*>(dynamicOffMeshLink(ref));
}

const dtPolyLink* dtNavMesh::firstDynamicLink(const dtMeshTile* tile, PolyRef ref) const
{
    if (tile == nullptr)
        return nullptr;
    const dtTileLinkStore& store = storeOf(tile);
    const uint32_t index = polyOf(ref);
    int32_t head = -1;
    if (index < store.polyCount)
        head = store.polyHeads[index];
    else if (const dtDynamicOffMeshLink* link = dynamicOffMeshLink(ref))
        head = link->firstLink;
    return head != -1 ? &store.links[head] : nullptr;
}

const dtPolyLink* dtNavMesh::nextDynamicLink(const dtMeshTile* tile, const dtPolyLink* link) const
{
    if (tile == nullptr || link == nullptr || link->next == kNavNullLink)
        return nullptr;
    return &storeOf(tile).links[link->next];
}

PolyRef dtNavMesh::addDynamicOffMeshLink(const float* start, const float* end, uint32_t userId, bool bothWays,
                                         uint8_t area)
{
    if (m_tileCount == 0 || area >= kNavMaxAreas)
        return 0;
    int32_t x, y;
    tileLocationOf(start, x, y);
    dtMeshTile* startTile = const_cast<dtMeshTile*>(findTileAtLayer(x, y, 0));
    if (startTile == nullptr)
        return 0;
    const dtTileHeader& header = *startTile->header;
    const uint8_t direction = ClassifyPointOutsideBounds(end, header.bmin, header.bmax);
    dtMeshTile* endTile = startTile;
    if (direction != 0xFF)
    {
        dtMeshTile* neighbours[kNavMaxTilesPerLocation];
        const int count = findNeighbours(x, y, direction, neighbours, kNavMaxTilesPerLocation);
        endTile = nullptr;
        for (int i = 0; i < count && endTile == nullptr; ++i)
            endTile = neighbours[i]->header->layer == 0 ? neighbours[i] : nullptr;
        if (endTile == nullptr)
            return 0;
    }

    const float radius = header.walkableRadius;
    const float climb = header.walkableClimb;
    const float halfExtents[3] = {radius, climb, radius};
    float snappedStart[3], snappedEnd[3];
    const PolyRef startPoly = findNearestPolyInTile(startTile, start, halfExtents, snappedStart);
    const PolyRef endPoly = findNearestPolyInTile(endTile, end, halfExtents, snappedEnd);
    auto closeEnough = [&](const float* point, const float* snapped) {
        return NavDist2DSqr(point, snapped) <= radius * radius && std::fabs(point[1] - snapped[1]) <= climb;
    };
    if (startPoly == 0 || endPoly == 0 || !closeEnough(start, snappedStart) || !closeEnough(end, snappedEnd))
        return 0;

    // Everything the link takes is reserved first, so running out of memory changes nothing.
    dtTileLinkStore& startStore = storeOf(startTile);
    dtTileLinkStore& endStore = storeOf(endTile);
    const bool backInStartStore = bothWays && endTile == startTile;
    if (!ReservePool(startStore.records, startStore.recordCapacity, startStore.recordFree, 1) ||
        !ReservePool(startStore.links, startStore.linkCapacity, startStore.linkFree, backInStartStore ? 4 : 3) ||
        (bothWays && !backInStartStore && !ReservePool(endStore.links, endStore.linkCapacity, endStore.linkFree, 1)))
        return 0;
    const int32_t recordIndex = startStore.recordFree;
    // The reference must keep its polygon index inside the polygon field.
    if (static_cast<uint64_t>(startStore.polyCount) + static_cast<uint64_t>(recordIndex) > polyMask())
        return 0;
    TakeRecord(startStore.records, startStore.recordFree);

    dtDynamicOffMeshLink& link = startStore.records[recordIndex];
    link = {};
    NavCopy(link.start, start);
    NavCopy(link.end, end);
    link.radius = radius;
    link.costOverride = -1.0f;
    link.bothWays = bothWays ? 1 : 0;
    link.side = direction;
    link.userId = userId;
    link.firstLink = -1;
    NavCopy(link.snappedStart, snappedStart);
    NavCopy(link.snappedEnd, snappedEnd);
    link.polyFlags = 1u << area;
    link.area = area;
    link.active = 1;
    link.next = startStore.activeHead;
    startStore.activeHead = recordIndex;

    const PolyRef linkRef = tileRefOf(startTile) | static_cast<PolyRef>(startStore.polyCount + recordIndex);
    PushDynamicLink(startStore, link.firstLink, endPoly, 1, kNavSideInternal);
    PushDynamicLink(startStore, link.firstLink, startPoly, 0, kNavSideInternal);
    PushDynamicLink(startStore, startStore.polyHeads[polyOf(startPoly)], linkRef, 0, kNavSideInternal);
    if (bothWays)
    {
        const uint8_t backSide = direction == 0xFF ? kNavSideInternal : static_cast<uint8_t>(NavOppositeDirection(direction));
        PushDynamicLink(endStore, endStore.polyHeads[polyOf(endPoly)], linkRef, 1, backSide);
    }
    raiseLinkVersion();
    return linkRef;
}

void dtNavMesh::removeDynamicOffMeshLink(PolyRef linkRef)
{
    dtDynamicOffMeshLink* link = mutableDynamicLink(linkRef);
    if (link == nullptr)
        return;
    dtMeshTile* tile = mutableTile(linkRef);
    dtTileLinkStore& store = storeOf(tile);
    for (int32_t i = link->firstLink; i != -1;)
    {
        const dtPolyLink& reach = store.links[i];
        const int32_t next = static_cast<int32_t>(reach.next);
        if (const dtMeshTile* reached = tileFromRef(reach.ref))
        {
            dtTileLinkStore& reachedStore = storeOf(reached);
            const uint32_t poly = polyOf(reach.ref);
            if (poly < reachedStore.polyCount)
                RemoveLinksTo(reachedStore, reachedStore.polyHeads[poly], linkRef);
        }
        ReturnLink(store, i);
        i = next;
    }
    link->firstLink = -1;
    const auto recordIndex = static_cast<int32_t>(link - store.records);
    int32_t* previous = &store.activeHead;
    while (*previous != -1 && *previous != recordIndex)
        previous = &store.records[*previous].next;
    if (*previous == recordIndex)
        *previous = link->next;
    link->active = 0;
    link->next = store.recordFree;
    store.recordFree = recordIndex;
    raiseLinkVersion();
}

// Links whose end lies in the departing tile go (their records live in neighbouring tiles), and
// so do the tile's own, whose back links may live in a neighbour; then its store is emptied.
void dtNavMesh::removeDynamicLinksOnDetach(dtMeshTile* tile)
{
    const dtTileHeader& header = *tile->header;
    const auto slot = static_cast<uint32_t>(tile - m_slots);
    dtMeshTile* neighbours[kNavMaxTilesPerLocation];
    for (int direction = 0; direction < 8; ++direction)
    {
        const int count = findNeighbours(header.x, header.y, direction, neighbours, kNavMaxTilesPerLocation);
        for (int n = 0; n < count; ++n)
        {
            dtTileLinkStore& store = storeOf(neighbours[n]);
            const PolyRef base = tileRefOf(neighbours[n]);
            for (int32_t i = store.activeHead; i != -1;)
            {
                const dtDynamicOffMeshLink& link = store.records[i];
                const int32_t next = link.next;
                bool endsHere = false;
                for (int32_t k = link.firstLink; k != -1; k = static_cast<int32_t>(store.links[k].next))
                    endsHere = endsHere || (store.links[k].edge == 1 && slotOf(store.links[k].ref) == slot);
                if (link.side == NavOppositeDirection(direction) && endsHere)
                    removeDynamicOffMeshLink(base | static_cast<PolyRef>(store.polyCount + i));
                i = next;
            }
        }
    }
    dtTileLinkStore& own = storeOf(tile);
    const PolyRef base = tileRefOf(tile);
    while (own.activeHead != -1)
        removeDynamicOffMeshLink(base | static_cast<PolyRef>(own.polyCount + own.activeHead));
    NavFree(own.polyHeads);
    own.polyHeads = nullptr;
    own.polyCount = 0;
    own.activeHead = -1;
}

bool dtNavMesh::isDynamicStepValid(PolyRef from, PolyRef to) const
{
    if (!isDynamicLinkRef(to) || isDynamicLinkRef(from))
        return true;
    const dtMeshTile* tile = tileFromRef(from);
    for (const dtPolyLink* link = firstDynamicLink(tile, from); link != nullptr; link = nextDynamicLink(tile, link))
    {
        if (link->ref == to)
            return true;
    }
    return false;
}

void dtNavMesh::clearDynamicOffMeshLinks()
{
    bool anyActive = false;
    for (int32_t s = 0; s < m_slotCount; ++s)
    {
        dtTileLinkStore& store = m_linkStores[s];
        anyActive = anyActive || store.activeHead != -1;
        for (int32_t i = 0; i < store.linkCapacity; ++i)
            store.links[i].next = i + 1 < store.linkCapacity ? static_cast<uint32_t>(i + 1) : kNavNullLink;
        store.linkFree = store.linkCapacity > 0 ? 0 : -1;
        for (int32_t i = 0; i < store.recordCapacity; ++i)
        {
            store.records[i].active = 0;
            store.records[i].firstLink = -1;
            store.records[i].next = i + 1 < store.recordCapacity ? i + 1 : -1;
        }
        store.recordFree = store.recordCapacity > 0 ? 0 : -1;
        store.activeHead = -1;
        for (uint32_t p = 0; p < store.polyCount; ++p)
            store.polyHeads[p] = -1;
    }
    // Corridors through the cleared links must notice.
    if (anyActive)
        raiseLinkVersion();
}
