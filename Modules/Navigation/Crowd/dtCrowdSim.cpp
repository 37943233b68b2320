// The crowd's life cycle, its tables, members and obstacles. The move requests and the update
// live in dtCrowdSimRequests.cpp and dtCrowdSimUpdate.cpp, the per-member phases in
// dtCrowdSimPhases.cpp.

#include "Modules/Navigation/Crowd/dtCrowdSim.h"

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/NavMemory.h"
#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Modules/Navigation/Core/dtNavMeshQuery.h"
#include "Modules/Navigation/Crowd/dtAgentGrid.h"
#include "Modules/Navigation/Crowd/dtSearchSnapshot.h"

#include <cstring>
#include <new>
#include <type_traits>

namespace
{
constexpr int kCrowdQueryNodes = 512;
constexpr int kPathQueueNodes = 4096;
constexpr int kMaxRayVisited = 32;
// Grid items per member and obstacle slot: each box touches at most four cells.
constexpr int kGridItemsPerSlot = 4;

// Offsets of consecutive arrays in one block, each 16-byte aligned.
class BlockLayout
{
public:
    template <typename T>
    size_t reserve(int count)
    {
        const size_t at = (m_size + 15) & ~static_cast<size_t>(15);
        m_size = at + sizeof(T) * static_cast<size_t>(count);
        return at;
    }
    size_t size() const { return m_size; }

private:
    size_t m_size = 0;
};

template <typename T>
T* At(void* block, size_t offset)
{
    return reinterpret_cast<T*>(static_cast<uint8_t*>(block) + offset);
}

// Tables are moved to a larger block byte for byte.
static_assert(std::is_trivially_copyable_v<dtCrowdMember>);
static_assert(std::is_trivially_copyable_v<dtQueryFilter>);
} // namespace

dtCrowdSim::dtCrowdSim()
{
    for (dtVelocitySamplerParams& params : m_samplerParams)
        params = DefaultVelocitySamplerParams();
}

dtCrowdSim::~dtCrowdSim()
{
    purge();
}

bool dtCrowdSim::AllocateMemberTables(int capacity, MemberTables& tables)
{
    tables = MemberTables{};
    if (capacity <= 0)
        return true;
    BlockLayout layout;
    const size_t members = layout.reserve<dtCrowdMember>(capacity);
    const size_t traversals = layout.reserve<dtOffMeshTraversal>(capacity);
    const size_t filters = layout.reserve<dtQueryFilter>(capacity);
    const size_t requests = layout.reserve<dtMoveRequest>(capacity);
    const size_t activeList = layout.reserve<int32_t>(capacity);
    const size_t states = layout.reserve<NeighbourState>(capacity);
    const size_t links = layout.reserve<PolyRef>(capacity);
    void* block = NavAlloc(layout.size());
    if (block == nullptr)
        return false;
    tables.block = block;
    tables.members = At<dtCrowdMember>(block, members);
    tables.traversals = At<dtOffMeshTraversal>(block, traversals);
    tables.filters = At<dtQueryFilter>(block, filters);
    tables.requests = At<dtMoveRequest>(block, requests);
    tables.activeList = At<int32_t>(block, activeList);
    tables.neighbourStates = At<NeighbourState>(block, states);
    tables.linksInUse = At<PolyRef>(block, links);
    return true;
}

bool dtCrowdSim::AllocateObstacleTables(int capacity, ObstacleTables& tables)
{
    tables = ObstacleTables{};
    if (capacity <= 0)
        return true;
    BlockLayout layout;
    const size_t obstacles = layout.reserve<dtCrowdObstacle>(capacity);
    const size_t used = layout.reserve<uint8_t>(capacity);
    const size_t activeList = layout.reserve<int32_t>(capacity);
    void* block = NavAlloc(layout.size());
    if (block == nullptr)
        return false;
    tables.block = block;
    tables.obstacles = At<dtCrowdObstacle>(block, obstacles);
    tables.used = At<uint8_t>(block, used);
    tables.activeList = At<int32_t>(block, activeList);
    std::memset(tables.used, 0, static_cast<size_t>(capacity));
    return true;
}

bool dtCrowdSim::rebuildGrid(int memberCapacity, int obstacleCapacity)
{
    dtAgentGrid* grid = dtAgentGrid::create();
    if (grid == nullptr || !grid->init(kGridItemsPerSlot * (memberCapacity + obstacleCapacity)))
    {
        dtAgentGrid::destroy(grid);
        return false;
    }
    dtAgentGrid::destroy(m_grid);
    m_grid = grid;
    return true;
}

bool dtCrowdSim::growMembers(int capacity)
{
    MemberTables tables;
    if (!AllocateMemberTables(capacity, tables))
        return false;
    if (!rebuildGrid(capacity, m_obstacleCapacity))
    {
        NavFree(tables.block);
        return false;
    }
    const int old = m_memberCapacity;
    if (old > 0)
    {
        std::memcpy(tables.members, m_tables.members, sizeof(dtCrowdMember) * static_cast<size_t>(old));
        std::memcpy(tables.traversals, m_tables.traversals, sizeof(dtOffMeshTraversal) * static_cast<size_t>(old));
        std::memcpy(tables.filters, m_tables.filters, sizeof(dtQueryFilter) * static_cast<size_t>(old));
        std::memcpy(tables.requests, m_tables.requests, sizeof(dtMoveRequest) * static_cast<size_t>(m_requestCount));
        std::memcpy(tables.linksInUse, m_tables.linksInUse, sizeof(PolyRef) * static_cast<size_t>(m_linksInUseCount));
    }
    // Tables grow only when no slot is free: the new slots form the free list in index order.
    for (int i = old; i < capacity; ++i)
    {
        dtCrowdMember* member = new (&tables.members[i]) dtCrowdMember{};
        member->corridor.clear();
        member->neighbourCount = i + 1;
        new (&tables.filters[i]) dtQueryFilter();
        tables.traversals[i] = dtOffMeshTraversal{};
    }
    NavFree(m_tables.block);
    m_tables = tables;
    m_memberCapacity = capacity;
    m_firstFree = old;
    return true;
}

bool dtCrowdSim::growObstacles(int capacity)
{
    ObstacleTables tables;
    if (!AllocateObstacleTables(capacity, tables))
        return false;
    if (!rebuildGrid(m_memberCapacity, capacity))
    {
        NavFree(tables.block);
        return false;
    }
    if (m_obstacleCapacity > 0)
    {
        std::memcpy(tables.obstacles, m_obstacleTables.obstacles,
                    sizeof(dtCrowdObstacle) * static_cast<size_t>(m_obstacleCapacity));
        std::memcpy(tables.used, m_obstacleTables.used, static_cast<size_t>(m_obstacleCapacity));
    }
    NavFree(m_obstacleTables.block);
    m_obstacleTables = tables;
    m_obstacleCapacity = capacity;
    return true;
}

bool dtCrowdSim::init(int maxMembers, int pathQueueBudget)
{
    if (maxMembers < 0)
        maxMembers = 0;
    MemberTables members;
    ObstacleTables obstacles;
    dtAgentGrid* grid = dtAgentGrid::create();
    PolyRef* pathBuffer = static_cast<PolyRef*>(NavAlloc(sizeof(PolyRef) * kPathCapacity));
    const bool made = grid != nullptr && pathBuffer != nullptr &&
                      grid->init(kGridItemsPerSlot * 2 * maxMembers) && AllocateMemberTables(maxMembers, members) &&
                      AllocateObstacleTables(maxMembers, obstacles);
    if (!made)
    {
        NavFree(members.block);
        NavFree(obstacles.block);
        dtAgentGrid::destroy(grid);
        NavFree(pathBuffer);
        return false;
    }
    purge();
    m_pathQueueBudget = pathQueueBudget;
    for (dtVelocitySamplerParams& params : m_samplerParams)
        params = DefaultVelocitySamplerParams();
    m_tables = members;
    m_memberCapacity = maxMembers;
    for (int i = 0; i < maxMembers; ++i)
    {
        dtCrowdMember* member = new (&m_tables.members[i]) dtCrowdMember{};
        member->corridor.clear();
        member->neighbourCount = i + 1;
        new (&m_tables.filters[i]) dtQueryFilter();
        m_tables.traversals[i] = dtOffMeshTraversal{};
    }
    m_firstFree = 0;
    m_obstacleTables = obstacles;
    m_obstacleCapacity = maxMembers;
    m_grid = grid;
    m_pathBuffer = pathBuffer;
    return true;
}

bool dtCrowdSim::setNavMesh(const dtNavMesh* mesh, float maxAgentRadius)
{
    if (mesh == nullptr)
        return false;
    dtNavMeshQuery* query = dtNavMeshQuery::create(mesh, kCrowdQueryNodes);
    dtNavMeshQuery* jobQueries[kMaxJobs] = {};
    bool made = query != nullptr;
    for (int i = 0; i < kMaxJobs && made; ++i)
    {
        // Job queries serve everything but path searches, which stay on the calling thread.
        jobQueries[i] = dtNavMeshQuery::create(mesh, 0);
        made = jobQueries[i] != nullptr;
    }
    if (!made || !m_pathQueue.init(kPathCapacity, kPathQueueNodes, mesh))
    {
        dtNavMeshQuery::destroy(query);
        for (dtNavMeshQuery* jobQuery : jobQueries)
            dtNavMeshQuery::destroy(jobQuery);
        return false;
    }
    dtNavMeshQuery::destroy(m_query);
    m_query = query;
    for (int i = 0; i < kMaxJobs; ++i)
    {
        dtNavMeshQuery::destroy(m_jobQueries[i]);
        m_jobQueries[i] = jobQueries[i];
    }
    NavSet(m_searchExtents, 2.0f * maxAgentRadius, 1.5f * maxAgentRadius, 2.0f * maxAgentRadius);
    // Members read link versions from the store they walk on.
    for (int i = 0; i < m_memberCapacity; ++i)
    {
        if (m_tables.members[i].active != 0)
            m_tables.members[i].corridor.setMesh(mesh);
    }
    return true;
}

void dtCrowdSim::setHeightQuery(const dtHeightQuery* provider)
{
    if (m_query != nullptr)
        m_query->setHeightProvider(provider);
    for (dtNavMeshQuery* query : m_jobQueries)
    {
        if (query != nullptr)
            query->setHeightProvider(provider);
    }
    m_pathQueue.setHeightProvider(provider);
}

void dtCrowdSim::setAvoidanceParams(int quality, const dtVelocitySamplerParams& params)
{
    if (quality >= 0 && quality < kCrowdAvoidanceQualities)
        m_samplerParams[quality] = params;
}

const dtVelocitySamplerParams* dtCrowdSim::avoidanceParams(int quality) const
{
    return quality >= 0 && quality < kCrowdAvoidanceQualities ? &m_samplerParams[quality] : nullptr;
}

void dtCrowdSim::purge()
{
    for (int i = 0; i < m_memberCapacity; ++i)
        m_tables.members[i].corridor.freePath();
    NavFree(m_tables.block);
    m_tables = MemberTables{};
    m_memberCapacity = 0;
    m_firstFree = 0;
    m_requestCount = 0;
    m_linksInUseCount = 0;
    m_activeCount = 0;
    NavFree(m_obstacleTables.block);
    m_obstacleTables = ObstacleTables{};
    m_obstacleCapacity = 0;
    m_obstaclesInUse = 0;
    m_activeObstacleCount = 0;
    NavFree(m_pathBuffer);
    m_pathBuffer = nullptr;
    m_pathQueue.purge();
    dtNavMeshQuery::destroy(m_query);
    m_query = nullptr;
    for (dtNavMeshQuery*& query : m_jobQueries)
    {
        dtNavMeshQuery::destroy(query);
        query = nullptr;
    }
    dtAgentGrid::destroy(m_grid);
    m_grid = nullptr;
    for (int i = 0; i < m_snapshotCount; ++i)
        dtSearchSnapshot::release(m_snapshotList[i]);
    NavFree(m_snapshotList);
    m_snapshotList = nullptr;
    m_snapshotCount = 0;
    m_snapshotCapacity = 0;
    m_jobCount = 0;
}

dtCrowdMember* dtCrowdSim::activeMember(int index)
{
    if (index < 0 || index >= m_memberCapacity || m_tables.members[index].active == 0)
        return nullptr;
    return &m_tables.members[index];
}

const dtCrowdMember* dtCrowdSim::activeMember(int index) const
{
    return const_cast<dtCrowdSim*>(this)->activeMember(index);
}

bool dtCrowdSim::addMember(int& index, const float* position, const dtCrowdMemberParams& params)
{
    index = -1;
    // Members need a store (setNavMesh) and the crowd's buffers (init).
    if (m_query == nullptr || m_pathBuffer == nullptr)
        return false;
    // Placement and the corridor come first, so that a refusal leaves the tables untouched.
    dtQueryFilter placement;
    placement.includeMask = params.walkableMask;
    PolyRef ref = 0;
    float nearest[3];
    m_query->findNearestPoly(position, m_searchExtents, placement, &ref, nearest);
    if (ref == 0)
        return false;
    dtCorridor corridor;
    corridor.clear();
    if (!corridor.init(m_query->mesh(), kPathCapacity))
        return false;
    if (m_firstFree == m_memberCapacity)
    {
        const int grown = m_memberCapacity > 0 ? 2 * m_memberCapacity : 1;
        if (!growMembers(grown))
        {
            corridor.freePath();
            return false;
        }
    }
    const int slot = m_firstFree;
    dtCrowdMember& member = m_tables.members[slot];
    m_firstFree = member.neighbourCount;
    member = dtCrowdMember{};
    member.corridor = corridor;
    member.corridor.reset(ref, nearest);
    member.boundary.reset();
    // A reused slot starts from the default costs, not from its last member's.
    m_tables.filters[slot] = dtQueryFilter();
    m_tables.traversals[slot] = dtOffMeshTraversal{};
    member.active = 1;
    setMemberParams(slot, params);
    NavCopy(member.position, nearest);
    member.remainingDistance = -1.0f;
    member.state = kCrowdIdle;
    index = slot;
    return true;
}

void dtCrowdSim::removeMember(int& index)
{
    dtCrowdMember* member = activeMember(index);
    if (member != nullptr)
    {
        finishTraversal(index);
        member->active = 0;
        member->corridor.freePath();
        member->neighbourCount = m_firstFree;
        m_firstFree = index;
        // A slot used again must not inherit the request of the member that left it.
        int kept = 0;
        for (int i = 0; i < m_requestCount; ++i)
        {
            if (m_tables.requests[i].member != index)
                m_tables.requests[kept++] = m_tables.requests[i];
        }
        m_requestCount = kept;
    }
    index = -1;
}

const dtCrowdMember* dtCrowdSim::member(int index) const
{
    return index >= 0 && index < m_memberCapacity ? &m_tables.members[index] : nullptr;
}

const dtQueryFilter* dtCrowdSim::memberFilter(int index) const
{
    return index >= 0 && index < m_memberCapacity ? &m_tables.filters[index] : nullptr;
}

const dtOffMeshTraversal* dtCrowdSim::traversal(int index) const
{
    return index >= 0 && index < m_memberCapacity ? &m_tables.traversals[index] : nullptr;
}

void dtCrowdSim::setTraversalLink(int index, PolyRef link)
{
    if (index >= 0 && index < m_memberCapacity)
        m_tables.traversals[index].link = link;
}

void dtCrowdSim::setMemberParams(int index, const dtCrowdMemberParams& params)
{
    dtCrowdMember* member = activeMember(index);
    if (member == nullptr)
        return;
    member->params = params;
    dtQueryFilter& filter = m_tables.filters[index];
    if (params.walkableMask == filter.includeMask)
        return;
    filter.includeMask = params.walkableMask;
    // A path made under the old mask may cross polygons the member may no longer use.
    const bool moving = member->cornerCount > 0 || member->corridor.pathCount() > 1 || member->corridor.isPartial();
    if (moving)
        member->corridor.setLinkVersion(0);
    if (member->requestPending != 0)
    {
        if (const dtMoveRequest* request = findRequest(index))
            m_pathQueue.markStale(request->handle);
    }
}

void dtCrowdSim::setMemberAreaCosts(int index, const float* costs, int count)
{
    if (index < 0 || index >= m_memberCapacity || count < 1)
        return;
    const int n = count < kNavMaxAreas ? count : kNavMaxAreas;
    for (int i = 0; i < n; ++i)
        m_tables.filters[index].areaCosts[i] = costs[i];
}

void dtCrowdSim::warpMember(int index, const float* position)
{
    dtCrowdMember* member = activeMember(index);
    if (member == nullptr)
        return;
    NavCopy(member->position, position);
    member->remainingDistance = -1.0f;
    if (member->state == kCrowdOnOffMeshLink)
        return;
    dtCorridor& corridor = member->corridor;
    corridor.movePosition(position, *m_query, m_tables.filters[index]);
    float reached[3];
    NavCopy(reached, corridor.position());
    corridor.reset(corridor.firstPoly(), reached);
    NavCopy(member->position, reached);
    member->cornerCount = 0;
}

bool dtCrowdSim::resnapMember(int index)
{
    dtCrowdMember* member = activeMember(index);
    if (member == nullptr)
        return false;
    dtCorridor& corridor = member->corridor;
    const dtQueryFilter& filter = m_tables.filters[index];
    PolyRef ref = 0;
    float nearest[3];
    m_query->findNearestPoly(corridor.position(), m_searchExtents, filter, &ref, nearest);
    if (ref == 0)
    {
        resetMoveTarget(index);
        corridor.setValid(false);
        member->cornerCount = 0;
        return false;
    }
    NavCopy(member->position, nearest);
    corridor.reset(ref, nearest);
    corridor.setLinkVersion(0);
    corridor.setPartial(true);
    if (member->cornerCount > 0)
    {
        // Keep heading for the corner the member walked to, as far as the new surface lets it.
        float t = 0.0f;
        PolyRef visited[kMaxRayVisited];
        int visitedCount = 0;
        m_query->castRay(ref, nearest, member->cornerPoints, filter, &t, nullptr, nullptr, visited, &visitedCount,
                         kMaxRayVisited);
        if (visitedCount == 0)
        {
            NavCopy(member->cornerPoints, nearest);
            member->cornerRefs[0] = ref;
        }
        else
        {
            float hit[3];
            NavLerp(hit, nearest, member->cornerPoints, t < 1.0f ? t : 1.0f);
            corridor.setPath(hit, visited, visitedCount, true, m_query);
            NavCopy(member->cornerPoints, hit);
            member->cornerRefs[0] = visited[visitedCount - 1];
        }
        member->cornerFlags[0] = kNavCornerEnd;
        member->cornerCount = 1;
    }
    return true;
}

void dtCrowdSim::stopMember(int index)
{
    if (dtCrowdMember* member = activeMember(index))
        member->stopped = 1;
}

void dtCrowdSim::resumeMember(int index)
{
    if (dtCrowdMember* member = activeMember(index))
        member->stopped = 0;
}

void dtCrowdSim::finishTraversal(int index)
{
    if (index < 0 || index >= m_memberCapacity)
        return;
    dtOffMeshTraversal& traversal = m_tables.traversals[index];
    if (traversal.link == 0)
        return;
    for (int i = 0; i < m_linksInUseCount; ++i)
    {
        if (m_tables.linksInUse[i] == traversal.link)
        {
            m_tables.linksInUse[i] = m_tables.linksInUse[--m_linksInUseCount];
            break;
        }
    }
    traversal.link = 0;
    dtCrowdMember& member = m_tables.members[index];
    member.state = kCrowdMoving;
    NavCopy(member.position, traversal.linkEnd);
}

float dtCrowdSim::remainingDistanceOf(const dtCrowdMember& member, const float* corners, const uint8_t* flags,
                                      int cornerCount) const
{
    if (cornerCount == 0)
        return member.corridor.pathCount() == 1 ? NavDist(member.position, member.corridor.target()) : kCrowdUnknownDistance;
    if ((flags[cornerCount - 1] & kNavCornerEnd) == 0)
        return kCrowdUnknownDistance;
    float distance = NavDist(member.position, corners);
    for (int i = 1; i < cornerCount; ++i)
        distance += NavDist(&corners[(i - 1) * 3], &corners[i * 3]);
    return distance;
}

float dtCrowdSim::memberRemainingDistance(int index) const
{
    const dtCrowdMember* member = activeMember(index);
    if (member == nullptr)
        return kCrowdUnknownDistance;
    if (member->remainingDistance >= 0.0f)
        return member->remainingDistance;
    if (member->state == kCrowdOnOffMeshLink || m_query == nullptr)
        return kCrowdUnknownDistance;
    float corners[kCrowdMaxCorners * 3];
    uint8_t flags[kCrowdMaxCorners];
    PolyRef refs[kCrowdMaxCorners];
    int count = 0;
    member->corridor.findCorners(corners, flags, refs, &count, kCrowdMaxCorners, *m_query);
    return remainingDistanceOf(*member, corners, flags, count);
}

bool dtCrowdSim::isLinkInUse(PolyRef link) const
{
    for (int i = 0; i < m_linksInUseCount; ++i)
    {
        if (m_tables.linksInUse[i] == link)
            return true;
    }
    return false;
}

void dtCrowdSim::markLinkInUse(PolyRef link)
{
    if (link != 0 && m_linksInUseCount < m_memberCapacity && !isLinkInUse(link))
        m_tables.linksInUse[m_linksInUseCount++] = link;
}

bool dtCrowdSim::addObstacle(int& index)
{
    index = -1;
    int slot = 0;
    while (slot < m_obstacleCapacity && m_obstacleTables.used[slot] != 0)
        ++slot;
    if (slot == m_obstacleCapacity && !growObstacles(m_obstacleCapacity > 0 ? 2 * m_obstacleCapacity : 1))
        return false;
    m_obstacleTables.obstacles[slot] = dtCrowdObstacle{};
    m_obstacleTables.used[slot] = 1;
    ++m_obstaclesInUse;
    index = slot;
    return true;
}

void dtCrowdSim::removeObstacle(int& index)
{
    if (index >= 0 && index < m_obstacleCapacity && m_obstacleTables.used[index] != 0)
    {
        m_obstacleTables.used[index] = 0;
        --m_obstaclesInUse;
    }
    index = -1;
}

void dtCrowdSim::setObstaclePosition(int index, const float* position)
{
    if (index >= 0 && index < m_obstacleCapacity)
        NavCopy(m_obstacleTables.obstacles[index].position, position);
}

void dtCrowdSim::setObstacleVelocity(int index, const float* velocity)
{
    if (index >= 0 && index < m_obstacleCapacity)
        NavCopy(m_obstacleTables.obstacles[index].velocity, velocity);
}

void dtCrowdSim::setObstacleShape(int index, float radius, float height)
{
    if (index >= 0 && index < m_obstacleCapacity)
    {
        m_obstacleTables.obstacles[index].radius = radius;
        m_obstacleTables.obstacles[index].height = height;
    }
}

const dtCrowdObstacle* dtCrowdSim::obstacle(int index) const
{
    return index >= 0 && index < m_obstacleCapacity ? &m_obstacleTables.obstacles[index] : nullptr;
}

int dtCrowdSim::freeMemberCount() const
{
    int count = 0;
    for (int i = m_firstFree; i < m_memberCapacity; i = m_tables.members[i].neighbourCount)
        ++count;
    return count;
}

const dtSearchSnapshot* dtCrowdSim::searchSnapshot(int index) const
{
    return index >= 0 && index < m_snapshotCount ? m_snapshotList[index] : nullptr;
}
