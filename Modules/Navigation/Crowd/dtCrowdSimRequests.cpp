// Move requests: from a member's request through the path queue to its corridor, the moves of a
// target without a new search, and the one path re-searched per update.

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/NavMemory.h"
#include "Modules/Navigation/Core/dtNavMeshQuery.h"
#include "Modules/Navigation/Crowd/dtCrowdSim.h"
#include "Modules/Navigation/Crowd/dtSearchSnapshot.h"

#include <cstring>

namespace
{
// Move request states.
constexpr uint8_t kRequestDone = 1;
constexpr uint8_t kRequestDropped = 0;
constexpr uint8_t kRequestPath = 2; // a path is to be requested
constexpr uint8_t kRequestWaiting = 3; // for the path queue
constexpr uint8_t kRequestTargetOnly = 4; // only the target of the current path moves

constexpr int kMaxTargetSlideVisited = 16;
// A member's path is re-searched at most this often.
constexpr float kOptimizeInterval = 0.5f;
} // namespace

dtCrowdSim::dtMoveRequest* dtCrowdSim::findRequest(int index)
{
    for (int i = 0; i < m_requestCount; ++i)
    {
        if (m_tables.requests[i].member == index)
            return &m_tables.requests[i];
    }
    return nullptr;
}

dtCrowdSim::dtMoveRequest* dtCrowdSim::openRequest(int index, uint8_t newState)
{
    dtCrowdMember* member = activeMember(index);
    if (member == nullptr)
        return nullptr;
    dtMoveRequest* request = findRequest(index);
    if (request == nullptr)
    {
        if (m_requestCount >= m_memberCapacity)
            return nullptr;
        request = &m_tables.requests[m_requestCount++];
        *request = dtMoveRequest{};
        request->state = newState;
        request->member = index;
    }
    // A member with a request on its way moves, unless it is crossing a link.
    if (member->state != kCrowdOnOffMeshLink)
        member->state = kCrowdMoving;
    member->requestPending = 1;
    return request;
}

bool dtCrowdSim::requestMoveTarget(int index, PolyRef ref, const float* position)
{
    dtMoveRequest* request = openRequest(index, kRequestPath);
    if (request == nullptr)
        return false;
    request->targetRef = ref;
    NavCopy(request->targetPosition, position);
    request->handle = 0;
    request->state = kRequestPath;
    // A new target supersedes a move of the old one that has not been made yet.
    request->adjustedRef = 0;
    request->partialPath[0] = ref;
    request->partialCount = 1;
    return true;
}

bool dtCrowdSim::adjustMoveTarget(int index, PolyRef ref, const float* position)
{
    // Without a polygon the adjustment would never be made and the request would stay for ever.
    dtMoveRequest* request = ref != 0 ? openRequest(index, kRequestTargetOnly) : nullptr;
    if (request == nullptr)
        return false;
    request->adjustedRef = ref;
    NavCopy(request->adjustedPosition, position);
    return true;
}

void dtCrowdSim::resetMoveTarget(int index)
{
    dtCrowdMember* member = activeMember(index);
    if (member == nullptr)
        return;
    finishTraversal(index);
    member->cornerCount = 0;
    member->requestPending = 0;
    member->corridor.reset(member->corridor.firstPoly(), member->position);
    member->state = kCrowdIdle;
    member->remainingDistance = -1.0f;
    NavSet(member->desiredVelocity, 0.0f, 0.0f, 0.0f);
}

void dtCrowdSim::processMoveRequests()
{
    for (int i = 0; i < m_requestCount; ++i)
    {
        dtMoveRequest& request = m_tables.requests[i];
        dtCrowdMember& member = m_tables.members[request.member];
        if (member.active == 0 || member.requestPending == 0)
        {
            request.state = kRequestDropped;
            continue;
        }
        dtCorridor& corridor = member.corridor;
        const dtQueryFilter& filter = m_tables.filters[request.member];
        if (request.adjustedRef != 0)
        {
            if (request.state == kRequestTargetOnly)
            {
                corridor.moveTargetPosition(request.adjustedPosition, *m_query, filter);
                request.state = kRequestDone;
            }
            else
            {
                // The path is still to come: its end follows the target over the surface.
                float slid[3];
                PolyRef visited[kMaxTargetSlideVisited];
                int visitedCount = 0;
                const PolyRef from = request.partialPath[request.partialCount - 1];
                if (!NavFailed(m_query->slideAlongSurface(from, request.targetPosition, request.adjustedPosition,
                                                          filter, slid, visited, &visitedCount,
                                                          kMaxTargetSlideVisited)))
                {
                    request.partialCount = MergeCorridorEndMoved(request.partialPath, request.partialCount,
                                                                 dtMoveRequest::kMaxPartialPath, visited, visitedCount);
                    NavCopy(request.targetPosition, slid);
                }
            }
            request.adjustedRef = 0;
        }
        if (request.state == kRequestPath)
        {
            const PolyRef first = corridor.firstPoly();
            const PathRequestHandle handle = m_pathQueue.request(first, request.targetRef, corridor.position(),
                                                                 request.targetPosition, filter, m_snapshots);
            if (handle != 0)
            {
                request.handle = handle;
                float position[3];
                NavCopy(position, corridor.position());
                corridor.setPath(position, &first, 1, false, m_query);
                request.state = kRequestWaiting;
            }
        }
    }

    m_pathQueue.update(m_pathQueueBudget);

    for (int i = 0; i < m_requestCount; ++i)
    {
        if (m_tables.requests[i].state == kRequestWaiting)
            collectPathResult(m_tables.requests[i]);
    }

    int kept = 0;
    for (int i = 0; i < m_requestCount; ++i)
    {
        const dtMoveRequest& request = m_tables.requests[i];
        if (request.state == kRequestDropped || request.state == kRequestDone)
        {
            m_tables.members[request.member].requestPending = 0;
            continue;
        }
        if (kept != i)
            m_tables.requests[kept] = request;
        ++kept;
    }
    m_requestCount = kept;
}

void dtCrowdSim::collectPathResult(dtMoveRequest& request)
{
    dtCrowdMember& member = m_tables.members[request.member];
    dtCorridor& corridor = member.corridor;
    const NavStatus status = m_pathQueue.requestStatus(request.handle);
    if (NavFailed(status))
    {
        request.handle = 0;
        request.state = kRequestDropped;
        corridor.setValid(false);
        return;
    }
    if (!NavSucceeded(status))
        return;
    int count = 0;
    uint32_t linkVersion = 0;
    dtSearchSnapshot* snapshot = nullptr;
    const NavStatus taken = m_pathQueue.takeResult(request.handle, m_pathBuffer, &count, &linkVersion,
                                                   m_snapshots ? &snapshot : nullptr, kPathCapacity);
    request.handle = 0;
    if (snapshot != nullptr)
        keepSnapshot(snapshot, request.member);
    corridor.setLinkVersion(linkVersion);
    if (request.partialCount > 1)
        count = MergeCorridorEndMoved(m_pathBuffer, count, kPathCapacity, request.partialPath, request.partialCount);

    if (NavFailed(taken) || count < 1 || corridor.lastPoly() != m_pathBuffer[0])
    {
        request.state = kRequestDropped;
        return;
    }
    // The member may have moved while the search ran: the polygons it crossed lead to the
    // result's start.
    const int front = corridor.pathCount() - 1;
    if (front > 0)
    {
        int result = count;
        if (front + result > kPathCapacity)
            result = kPathCapacity - front;
        std::memmove(m_pathBuffer + front, m_pathBuffer, sizeof(PolyRef) * static_cast<size_t>(result));
        std::memcpy(m_pathBuffer, corridor.path(), sizeof(PolyRef) * static_cast<size_t>(front));
        count = front + result;
    }
    float target[3];
    NavCopy(target, request.targetPosition);
    if (m_pathBuffer[count - 1] != request.targetRef)
    {
        // The path ends short of the target: aim for the nearest point it reaches.
        float nearest[3];
        if (NavFailed(m_query->nearestPointOnPoly(m_pathBuffer[count - 1], target, nearest)))
        {
            request.state = kRequestDropped;
            return;
        }
        NavCopy(target, nearest);
    }
    corridor.setPath(target, m_pathBuffer, count, NavHasDetail(status, kNavPartialResult), m_query);
    request.state = kRequestDone;
}

void dtCrowdSim::keepSnapshot(dtSearchSnapshot*& snapshot, int member)
{
    dtSearchSnapshot::setMember(snapshot, member);
    for (int i = 0; i < m_snapshotCount; ++i)
    {
        if (m_snapshotList[i]->member == member)
        {
            dtSearchSnapshot::release(m_snapshotList[i]);
            m_snapshotList[i] = snapshot;
            snapshot = nullptr;
            return;
        }
    }
    if (m_snapshotCount == m_snapshotCapacity)
    {
        const int capacity = m_snapshotCapacity > 0 ? 2 * m_snapshotCapacity : 8;
        void* grown = NavRealloc(m_snapshotList, sizeof(dtSearchSnapshot*) * static_cast<size_t>(capacity));
        if (grown == nullptr)
        {
            dtSearchSnapshot::release(snapshot);
            return;
        }
        m_snapshotList = static_cast<dtSearchSnapshot**>(grown);
        m_snapshotCapacity = capacity;
    }
    m_snapshotList[m_snapshotCount++] = snapshot;
    snapshot = nullptr;
}

void dtCrowdSim::optimizeOnePath(float dt)
{
    int chosen = -1;
    float longest = kOptimizeInterval;
    for (int i = 0; i < m_activeCount; ++i)
    {
        dtCrowdMember& member = m_tables.members[m_tables.activeList[i]];
        if (member.state != kCrowdMoving || member.corridor.pathCount() <= 2)
            continue;
        member.optimizeTimer += dt;
        if (member.optimizeTimer > longest)
        {
            longest = member.optimizeTimer;
            chosen = m_tables.activeList[i];
        }
    }
    if (chosen < 0)
        return;
    dtCrowdMember& member = m_tables.members[chosen];
    dtCorridor& corridor = member.corridor;
    corridor.optimizeTopology(*m_query, m_tables.filters[chosen]);
    member.optimizeTimer = 0.0f;
    if (m_snapshots)
    {
        dtSearchSnapshot* snapshot = nullptr;
        if (dtSearchSnapshot::capture(snapshot, corridor.firstPoly(), corridor.lastPoly(), corridor.position(),
                                      corridor.target(), *m_query))
            keepSnapshot(snapshot, chosen);
    }
}
