// One crowd update: the active lists, move requests and path optimisation, the agent grid, the
// job split and the phases in order, with the steps that must see every member at once (off-mesh
// triggers, collisions, off-mesh animation) on the calling thread between them.

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Modules/Navigation/Core/dtNavMeshQuery.h"
#include "Modules/Navigation/Crowd/dtAgentGrid.h"
#include "Modules/Navigation/Crowd/dtContext.h"
#include "Modules/Navigation/Crowd/dtCrowdSim.h"
#include "Runtime/Foundation/Jobs/JobScheduler.h"

#include <cmath>

namespace
{
constexpr int kMaxGridEntries = 65535;
// Cells are never smaller than this, so that members without size or speed cannot spread the
// occupied cell range over the whole 16-bit grid.
constexpr float kMinGridCell = 0.01f;
constexpr int kCollisionIterations = 4;
constexpr float kCollisionResolve = 0.7f;
constexpr float kCoincidentDistance = 0.0001f;
// Members yield to obstacles as to a member of this priority.
constexpr int32_t kObstaclePriority = 255;
// Members start across a link once its start lies within this many radii.
constexpr float kLinkTriggerRadii = 2.25f;
// The crowd's traversal speed, in units of the member's maximum speed.
constexpr float kTraversalSpeedFactor = 2.0f;
// The share of a link spent reaching its start from where the member began.
constexpr float kTraversalApproachShare = 0.15f;

bool IsFinite(float value)
{
    return std::isfinite(value);
}

// The xz box a member or obstacle sweeps in the next two seconds, grown by its radius; false
// when it is not made of numbers (it then takes no part in the grid).
bool SweptBox(const float* position, const float* velocity, float radius, float* box)
{
    const float x1 = position[0] + 2.0f * velocity[0];
    const float z1 = position[2] + 2.0f * velocity[2];
    box[0] = (position[0] < x1 ? position[0] : x1) - radius;
    box[1] = (position[2] < z1 ? position[2] : z1) - radius;
    box[2] = (position[0] > x1 ? position[0] : x1) + radius;
    box[3] = (position[2] > z1 ? position[2] : z1) + radius;
    return IsFinite(box[0]) && IsFinite(box[1]) && IsFinite(box[2]) && IsFinite(box[3]);
}
} // namespace

void dtCrowdSim::update(dtContext* context, float dt)
{
    if (m_query == nullptr || m_pathBuffer == nullptr)
        return;
    m_dt = dt;
    m_activeCount = 0;
    for (int i = 0; i < m_memberCapacity; ++i)
    {
        if (m_tables.members[i].active != 0)
            m_tables.activeList[m_activeCount++] = i;
    }
    m_activeObstacleCount = 0;
    for (int i = 0; i < m_obstacleCapacity; ++i)
    {
        if (m_obstacleTables.used[i] != 0)
            m_obstacleTables.activeList[m_activeObstacleCount++] = i;
    }
    m_jobCount = 0;
    if (m_activeCount == 0)
        return;

    m_linksInUseCount = 0;
    for (int i = 0; i < m_activeCount; ++i)
        markLinkInUse(m_tables.traversals[m_tables.activeList[i]].link);

    if (context != nullptr)
        context->startTimer(kCrowdTimerRequests);
    processMoveRequests();
    optimizeOnePath(dt);
    if (context != nullptr)
        context->stopTimer(kCrowdTimerRequests);

    if (context != nullptr)
        context->startTimer(kCrowdTimerGrid);
    fillGrid();
    if (context != nullptr)
        context->stopTimer(kCrowdTimerGrid);

    splitJobs();
    // Phases A and B read neighbours as the update found them (the off-mesh trigger between them
    // moves nobody); phase C reads them as phase B left them.
    copyNeighbourStates();
    runPhase(Phase::Neighbours);
    triggerOffMeshLinks();
    runPhase(Phase::DesiredVelocity);
    copyNeighbourStates();
    runPhase(Phase::Avoidance);
    resolveCollisions();
    animateOffMeshLinks(dt);
    runPhase(Phase::Following);
}

void dtCrowdSim::fillGrid()
{
    m_gridMembers = m_activeCount < kMaxGridEntries ? m_activeCount : kMaxGridEntries;
    const int room = kMaxGridEntries - m_gridMembers;
    m_gridObstacles = m_activeObstacleCount < room ? m_activeObstacleCount : room;
    float cellWidth = kMinGridCell, cellDepth = kMinGridCell;
    auto widen = [&](const float* velocity, float radius) {
        const float width = 2.0f * radius + 2.0f * std::fabs(velocity[0]);
        const float depth = 2.0f * radius + 2.0f * std::fabs(velocity[2]);
        if (IsFinite(width) && width > cellWidth)
            cellWidth = width;
        if (IsFinite(depth) && depth > cellDepth)
            cellDepth = depth;
    };
    for (int i = 0; i < m_gridMembers; ++i)
    {
        const dtCrowdMember& member = m_tables.members[m_tables.activeList[i]];
        widen(member.velocity, member.params.radius);
    }
    for (int i = 0; i < m_gridObstacles; ++i)
    {
        const dtCrowdObstacle& obstacle = m_obstacleTables.obstacles[m_obstacleTables.activeList[i]];
        widen(obstacle.velocity, obstacle.radius);
    }
    m_grid->clear(cellWidth, cellDepth);
    float box[4];
    for (int i = 0; i < m_gridMembers; ++i)
    {
        const dtCrowdMember& member = m_tables.members[m_tables.activeList[i]];
        if (SweptBox(member.position, member.velocity, member.params.radius, box))
            m_grid->addItem(static_cast<uint16_t>(i), box[0], box[1], box[2], box[3]);
    }
    for (int i = 0; i < m_gridObstacles; ++i)
    {
        const dtCrowdObstacle& obstacle = m_obstacleTables.obstacles[m_obstacleTables.activeList[i]];
        if (SweptBox(obstacle.position, obstacle.velocity, obstacle.radius, box))
            m_grid->addItem(static_cast<uint16_t>(m_gridMembers + i), box[0], box[1], box[2], box[3]);
    }
}

void dtCrowdSim::splitJobs()
{
    const int workers = m_scheduler != nullptr ? m_scheduler->GetWorkerCount() : 0;
    int jobs = 1;
    if (workers > 0 && m_activeCount >= kMembersPerJob)
    {
        jobs = 4 * workers + 4;
        jobs = jobs < kMaxJobs ? jobs : kMaxJobs;
        const int bySize = m_activeCount / kMembersPerJob;
        jobs = jobs < bySize ? jobs : bySize;
    }
    m_jobCount = jobs;
    int first = 0;
    int remaining = m_activeCount;
    for (int k = 0; k < jobs; ++k)
    {
        const int count = remaining / (jobs - k);
        m_jobs[k] = CrowdJob{this, k, first, count, Phase::Neighbours};
        first += count;
        remaining -= count;
    }
}

void dtCrowdSim::runPhase(Phase phase)
{
    for (int k = 0; k < m_jobCount; ++k)
        m_jobs[k].phase = phase;
    const int group = m_jobCount > 1 ? m_scheduler->BeginGroup(m_jobCount) : -1;
    if (group < 0)
    {
        for (int k = 0; k < m_jobCount; ++k)
            RunJob(&m_jobs[k]);
        return;
    }
    Job jobs[kMaxJobs];
    for (int k = 0; k < m_jobCount; ++k)
        jobs[k] = Job{&dtCrowdSim::RunJob, &m_jobs[k], nullptr};
    m_scheduler->SubmitJobs(group, jobs, m_jobCount);
    m_scheduler->WaitForGroup(group);
}

void dtCrowdSim::copyNeighbourStates()
{
    for (int i = 0; i < m_gridMembers; ++i)
    {
        const dtCrowdMember& member = m_tables.members[m_tables.activeList[i]];
        NeighbourState& state = m_tables.neighbourStates[i];
        NavCopy(state.position, member.position);
        NavCopy(state.velocity, member.velocity);
        NavCopy(state.desiredVelocity, member.desiredVelocity);
    }
}

dtCrowdSim::NeighbourView dtCrowdSim::neighbourOf(int gridId) const
{
    if (gridId < m_gridMembers)
    {
        const NeighbourState& state = m_tables.neighbourStates[gridId];
        const int slot = m_tables.activeList[gridId];
        const dtCrowdMemberParams& params = m_tables.members[slot].params;
        return NeighbourView{state.position, state.velocity, state.desiredVelocity, params.radius, params.height,
                             params.priority, slot, false};
    }
    const dtCrowdObstacle& obstacle = m_obstacleTables.obstacles[m_obstacleTables.activeList[gridId - m_gridMembers]];
    return NeighbourView{obstacle.position, obstacle.velocity, obstacle.velocity, obstacle.radius, obstacle.height,
                         0, m_gridMembers, true};
}

void dtCrowdSim::triggerOffMeshLinks()
{
    for (int i = 0; i < m_activeCount; ++i)
    {
        const int slot = m_tables.activeList[i];
        dtCrowdMember& member = m_tables.members[slot];
        if (member.state == kCrowdOnOffMeshLink)
            continue;
        const int last = member.cornerCount - 1;
        const float trigger = kLinkTriggerRadii * member.params.radius;
        const bool atLink = last >= 0 && (member.cornerFlags[last] & kNavCornerOffMesh) != 0 &&
                            NavDist2DSqr(&member.cornerPoints[last * 3], member.position) < trigger * trigger;
        if (!atLink)
        {
            if (member.state == kCrowdWaitingForLink)
                member.state = kCrowdMoving;
            continue;
        }
        member.state = kCrowdWaitingForLink;
        const PolyRef link = member.cornerRefs[last];
        dtOffMeshTraversal& traversal = m_tables.traversals[slot];
        if (isLinkInUse(link) && traversal.link != link)
            continue;
        float start[3], end[3];
        if (!member.corridor.moveOverOffMeshLink(link, start, end, *m_query))
        {
            member.corridor.setValid(false);
            continue;
        }
        markLinkInUse(link);
        NavCopy(traversal.startPosition, member.position);
        NavCopy(traversal.linkStart, start);
        NavCopy(traversal.linkEnd, end);
        traversal.link = link;
        traversal.t = 0.0f;
        traversal.tMax = std::sqrt(NavDist2DSqr(start, end));
        member.state = kCrowdOnOffMeshLink;
        member.cornerCount = 0;
        member.neighbourCount = 0;
    }
}

void dtCrowdSim::resolveCollisions()
{
    for (int iteration = 0; iteration < kCollisionIterations; ++iteration)
    {
        for (int i = 0; i < m_activeCount; ++i)
        {
            const int slot = m_tables.activeList[i];
            dtCrowdMember& member = m_tables.members[slot];
            NavSet(member.displacement, 0.0f, 0.0f, 0.0f);
            if (member.state == kCrowdOnOffMeshLink)
                continue;
            float weights = 0.0f;
            for (int n = 0; n < member.neighbourCount; ++n)
            {
                const int id = member.neighbours[n].gridId;
                // Collisions see every position as the last iteration left it.
                const bool isMember = id < m_gridMembers;
                const dtCrowdMember* other = isMember ? &m_tables.members[m_tables.activeList[id]] : nullptr;
                const dtCrowdObstacle* obstacle =
                    isMember ? nullptr : &m_obstacleTables.obstacles[m_obstacleTables.activeList[id - m_gridMembers]];
                const float* otherPosition = isMember ? other->position : obstacle->position;
                const float otherRadius = isMember ? other->params.radius : obstacle->radius;
                const int otherSlot = isMember ? m_tables.activeList[id] : m_gridMembers;
                float diff[3] = {member.position[0] - otherPosition[0], 0.0f, member.position[2] - otherPosition[2]};
                const float reach = member.params.radius + otherRadius;
                const float distSqr = diff[0] * diff[0] + diff[2] * diff[2];
                if (distSqr > reach * reach)
                    continue;
                const float distance = std::sqrt(distSqr);
                float push;
                if (distance < kCoincidentDistance)
                {
                    // On top of each other: part sideways, the two to opposite sides.
                    const float* dv = member.desiredVelocity;
                    if (otherSlot < slot)
                        NavSet(diff, -dv[2], 0.0f, dv[0]);
                    else
                        NavSet(diff, dv[2], 0.0f, -dv[0]);
                    push = 0.01f;
                }
                else
                {
                    const int32_t otherPriority = isMember ? other->params.priority : kObstaclePriority;
                    const float factor = CrowdPriorityShare(member.params.priority, otherPriority, 0.5f, 1.0f);
                    push = (reach - distance) * factor * kCollisionResolve / distance;
                }
                member.displacement[0] += diff[0] * push;
                member.displacement[2] += diff[2] * push;
                weights += 1.0f;
            }
            if (weights > 0.0001f)
            {
                member.displacement[0] /= weights;
                member.displacement[2] /= weights;
            }
        }
        for (int i = 0; i < m_activeCount; ++i)
        {
            dtCrowdMember& member = m_tables.members[m_tables.activeList[i]];
            member.position[0] += member.displacement[0];
            member.position[2] += member.displacement[2];
        }
    }
}

void dtCrowdSim::animateOffMeshLinks(float dt)
{
    for (int i = 0; i < m_activeCount; ++i)
    {
        const int slot = m_tables.activeList[i];
        dtCrowdMember& member = m_tables.members[slot];
        dtOffMeshTraversal& traversal = m_tables.traversals[slot];
        if (traversal.link == 0 || (member.params.updateFlags & kCrowdTraverseOffMesh) == 0 || member.stopped != 0)
            continue;
        traversal.t += kTraversalSpeedFactor * member.params.maxSpeed * dt;
        if (traversal.t > traversal.tMax)
            finishTraversal(slot);
        const float approach = kLinkTriggerRadii * member.params.radius;
        const float share = kTraversalApproachShare * traversal.tMax;
        const float c = approach < share ? approach : share;
        const float* from;
        const float* to;
        float u;
        if (traversal.t < c)
        {
            from = traversal.startPosition;
            to = traversal.linkStart;
            u = traversal.t / c;
        }
        else
        {
            from = traversal.linkStart;
            to = traversal.linkEnd;
            // A link without length in xz (a ladder) is crossed at once.
            const float span = traversal.tMax - c;
            u = span > 0.0f ? (traversal.t - c) / span : 1.0f;
        }
        NavLerp(member.position, from, to, u);
        const float dx = to[0] - from[0], dz = to[2] - from[2];
        const float length = std::sqrt(dx * dx + dz * dz);
        const float scale = length > 0.0f ? member.params.maxSpeed / length : 0.0f;
        NavSet(member.velocity, dx * scale, 0.0f, dz * scale);
    }
}
