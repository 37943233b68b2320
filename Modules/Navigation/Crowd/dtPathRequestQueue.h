#pragma once
// The crowd's long path searches, run a few iterations at a time: up to 8 requests wait in fixed
// slots, and each update spends an iteration budget on them in rotating order with the queue's
// own query. A finished result waits in its slot until it is taken, for at most two more updates.

#include "Modules/Navigation/Core/NavStatus.h"
#include "Modules/Navigation/Core/dtQueryFilter.h"

#include <cstdint>

class dtNavMesh;
class dtNavMeshQuery;
class dtHeightQuery;
struct dtSearchSnapshot;

// 0 names no request.
using PathRequestHandle = uint32_t;

class dtPathRequestQueue
{
public:
    static constexpr int kSlotCount = 8;

    dtPathRequestQueue() = default;
    ~dtPathRequestQueue();
    dtPathRequestQueue(const dtPathRequestQueue&) = delete;
    dtPathRequestQueue& operator=(const dtPathRequestQueue&) = delete;

    // Everything is made before the old query and slots go: false leaves the queue as it was.
    bool init(int pathCapacity, int nodeCount, const dtNavMesh* mesh);
    void purge();
    void setHeightProvider(const dtHeightQuery* provider);

    // 0 when every slot is taken. The filter is copied.
    PathRequestHandle request(PolyRef startRef, PolyRef endRef, const float* startPos, const float* endPos,
                              const dtQueryFilter& filter, bool snapshot);
    void update(int budget);
    // 0x80000000 when no slot holds the handle (never made, taken, or dropped uncollected).
    NavStatus requestStatus(PathRequestHandle handle) const;
    // Frees the slot; snapshotHolder (may be null) receives the search's snapshot.
    NavStatus takeResult(PathRequestHandle handle, PolyRef* path, int* pathCount, uint32_t* linkVersion,
                         dtSearchSnapshot** snapshotHolder, int maxPath);
    // A search still under way gives a path that is stale from the start.
    void markStale(PathRequestHandle handle);

    const dtNavMeshQuery* query() const { return m_query; }

private:
    struct Slot
    {
        PathRequestHandle handle = 0;
        float startPos[3] = {0.0f, 0.0f, 0.0f};
        float endPos[3] = {0.0f, 0.0f, 0.0f};
        PolyRef startRef = 0;
        PolyRef endRef = 0;
        PolyRef* path = nullptr;
        int32_t pathCount = 0;
        NavStatus status = 0; // 0: not started
        int32_t keepAlive = 0;
        uint32_t linkVersion = 0;
        dtQueryFilter filter;
        int32_t snapshot = 0;
        dtSearchSnapshot* snapshotHolder = nullptr;
        bool markedStale = false;
    };

    Slot* find(PathRequestHandle handle);
    const Slot* find(PathRequestHandle handle) const;
    static void freeSlot(Slot& slot);

    Slot m_slots[kSlotCount];
    PathRequestHandle m_nextHandle = 1;
    int32_t m_pathCapacity = 0;
    uint32_t m_head = 0;
    dtNavMeshQuery* m_query = nullptr;
};
