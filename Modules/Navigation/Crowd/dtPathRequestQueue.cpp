#include "Modules/Navigation/Crowd/dtPathRequestQueue.h"

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/NavMemory.h"
#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Modules/Navigation/Core/dtNavMeshQuery.h"
#include "Modules/Navigation/Crowd/dtSearchSnapshot.h"

#include <cstring>

namespace
{
// Updates a finished result waits to be taken before its slot is freed.
constexpr int32_t kKeepAliveUpdates = 2;

bool IsFinished(NavStatus status)
{
    return NavSucceeded(status) || NavFailed(status);
}
} // namespace

dtPathRequestQueue::~dtPathRequestQueue()
{
    purge();
}

bool dtPathRequestQueue::init(int pathCapacity, int nodeCount, const dtNavMesh* mesh)
{
    if (pathCapacity < 1 || mesh == nullptr)
        return false;
    dtNavMeshQuery* query = dtNavMeshQuery::create(mesh, nodeCount);
    if (query == nullptr)
        return false;
    PolyRef* paths[kSlotCount] = {};
    for (PolyRef*& path : paths)
    {
        path = static_cast<PolyRef*>(NavAlloc(sizeof(PolyRef) * static_cast<size_t>(pathCapacity)));
        if (path == nullptr)
        {
            for (PolyRef* made : paths)
                NavFree(made);
            dtNavMeshQuery::destroy(query);
            return false;
        }
    }
    purge();
    m_query = query;
    m_pathCapacity = pathCapacity;
    for (int i = 0; i < kSlotCount; ++i)
    {
        m_slots[i].path = paths[i];
        freeSlot(m_slots[i]);
    }
    m_head = 0;
    return true;
}

void dtPathRequestQueue::purge()
{
    dtNavMeshQuery::destroy(m_query);
    m_query = nullptr;
    for (Slot& slot : m_slots)
    {
        NavFree(slot.path);
        slot.path = nullptr;
        dtSearchSnapshot::release(slot.snapshotHolder);
        freeSlot(slot);
    }
    m_pathCapacity = 0;
}

void dtPathRequestQueue::setHeightProvider(const dtHeightQuery* provider)
{
    if (m_query != nullptr)
        m_query->setHeightProvider(provider);
}

void dtPathRequestQueue::freeSlot(Slot& slot)
{
    slot.handle = 0;
    slot.status = 0;
    slot.pathCount = 0;
}

dtPathRequestQueue::Slot* dtPathRequestQueue::find(PathRequestHandle handle)
{
    if (handle == 0)
        return nullptr;
    for (Slot& slot : m_slots)
    {
        if (slot.handle == handle)
            return &slot;
    }
    return nullptr;
}

const dtPathRequestQueue::Slot* dtPathRequestQueue::find(PathRequestHandle handle) const
{
    return const_cast<dtPathRequestQueue*>(this)->find(handle);
}

PathRequestHandle dtPathRequestQueue::request(PolyRef startRef, PolyRef endRef, const float* startPos,
                                              const float* endPos, const dtQueryFilter& filter, bool snapshot)
{
    if (m_query == nullptr)
        return 0;
    Slot* slot = nullptr;
    for (Slot& candidate : m_slots)
    {
        if (candidate.handle == 0)
        {
            slot = &candidate;
            break;
        }
    }
    if (slot == nullptr)
        return 0;
    slot->handle = m_nextHandle;
    m_nextHandle += m_nextHandle + 1 == 0 ? 2 : 1;
    NavCopy(slot->startPos, startPos);
    NavCopy(slot->endPos, endPos);
    slot->startRef = startRef;
    slot->endRef = endRef;
    slot->pathCount = 0;
    slot->status = 0;
    slot->keepAlive = 0;
    slot->filter = filter;
    slot->snapshot = snapshot ? 1 : 0;
    slot->markedStale = false;
    dtSearchSnapshot::release(slot->snapshotHolder);
    return slot->handle;
}

void dtPathRequestQueue::update(int budget)
{
    if (m_query == nullptr)
        return;
    int remaining = budget;
    for (int visit = 0; visit < kSlotCount; ++visit)
    {
        Slot& slot = m_slots[m_head % kSlotCount];
        if (slot.handle == 0)
        {
            ++m_head;
            continue;
        }
        if (IsFinished(slot.status))
        {
            // A result nobody takes must not hold its slot for ever.
            if (++slot.keepAlive > kKeepAliveUpdates)
                freeSlot(slot);
            ++m_head;
            continue;
        }
        if (slot.status == 0)
        {
            slot.status = m_query->beginPathSearch(slot.startRef, slot.endRef, slot.startPos, slot.endPos, slot.filter);
            slot.linkVersion = slot.markedStale ? 0 : m_query->mesh()->linkVersion();
        }
        if (NavInProgress(slot.status))
        {
            int done = 0;
            slot.status = m_query->stepPathSearch(remaining, &done);
            remaining -= done;
        }
        if (NavSucceeded(slot.status))
        {
            int count = 0;
            slot.status = m_query->finishPathSearch(slot.path, &count, m_pathCapacity);
            slot.pathCount = count;
            if (slot.snapshot != 0)
                dtSearchSnapshot::capture(slot.snapshotHolder, slot.startRef, slot.endRef, slot.startPos, slot.endPos,
                                          *m_query);
        }
        // The slot that spent the budget is continued first next time.
        if (remaining < 1)
            return;
        ++m_head;
    }
}

NavStatus dtPathRequestQueue::requestStatus(PathRequestHandle handle) const
{
    const Slot* slot = find(handle);
    return slot != nullptr ? slot->status : kNavFailure;
}

NavStatus dtPathRequestQueue::takeResult(PathRequestHandle handle, PolyRef* path, int* pathCount,
                                         uint32_t* linkVersion, dtSearchSnapshot** snapshotHolder, int maxPath)
{
    Slot* slot = find(handle);
    if (slot == nullptr)
        return kNavFailure;
    int count = slot->pathCount < maxPath ? slot->pathCount : maxPath;
    if (count < 0)
        count = 0;
    if (count > 0)
        std::memcpy(path, slot->path, sizeof(PolyRef) * static_cast<size_t>(count));
    *pathCount = count;
    *linkVersion = slot->linkVersion;
    if (snapshotHolder != nullptr)
        dtSearchSnapshot::copy(*snapshotHolder, slot->snapshotHolder);
    dtSearchSnapshot::release(slot->snapshotHolder);
    freeSlot(*slot);
    return kNavSuccess;
}

void dtPathRequestQueue::markStale(PathRequestHandle handle)
{
    Slot* slot = find(handle);
    if (slot == nullptr || IsFinished(slot->status))
        return;
    slot->linkVersion = 0;
    // A search not yet begun would record the mesh's version when it begins.
    slot->markedStale = true;
}
