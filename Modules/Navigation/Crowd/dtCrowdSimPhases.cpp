// The four per-member phases of a crowd update. Each job runs one slice of the active list with
// a query of its own; it writes only its own members and reads its neighbours from the copy the
// update made at the phase's start, so a member's result does not depend on how the list was cut.

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/dtNavMeshQuery.h"
#include "Modules/Navigation/Crowd/dtAgentGrid.h"
#include "Modules/Navigation/Crowd/dtCrowdSim.h"

#include <cmath>

namespace
{
constexpr int kMaxGridQuery = 64;
// Neighbours further away than this in time (seconds) do not count.
constexpr float kNeighbourHorizon = 2.0f;
constexpr float kTouchingGap = 0.00001f;
// Corners this close (squared, xz) are reached.
constexpr float kCornerReachedSqr = 0.0001f;
constexpr int kShortcutCorners = 3;
constexpr float kSeparationRadii = 2.5f;
constexpr float kSeparationWeight = 0.7f;
constexpr float kSeparationMinSqr = 0.00001f;

float Length2D(const float* v)
{
    return std::sqrt(v[0] * v[0] + v[2] * v[2]);
}

float Length3D(const float* v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// Changes velocity toward target by at most maxDelta (3D).
void Accelerate(float* velocity, const float* target, float maxDelta)
{
    float dv[3] = {target[0] - velocity[0], target[1] - velocity[1], target[2] - velocity[2]};
    const float change = Length3D(dv);
    if (change > maxDelta)
    {
        const float scale = maxDelta / change;
        NavSet(dv, dv[0] * scale, dv[1] * scale, dv[2] * scale);
    }
    NavSet(velocity, velocity[0] + dv[0], velocity[1] + dv[1], velocity[2] + dv[2]);
}
} // namespace

void* dtCrowdSim::RunJob(void* data)
{
    const CrowdJob& job = *static_cast<const CrowdJob*>(data);
    dtCrowdSim& crowd = *job.crowd;
    dtNavMeshQuery& query = *crowd.m_jobQueries[job.slot];
    const int end = job.first + job.count;
    const float dt = crowd.m_dt;
    switch (job.phase)
    {
    case Phase::Neighbours:
        for (int i = job.first; i < end; ++i)
            crowd.findNeighbours(i);
        for (int i = job.first; i < end; ++i)
            crowd.updateBoundary(i, query);
        for (int i = job.first; i < end; ++i)
            crowd.updateCorners(i, query);
        for (int i = job.first; i < end; ++i)
        {
            const int slot = crowd.m_tables.activeList[i];
            dtCrowdMember& member = crowd.m_tables.members[slot];
            member.corridor.checkValidity(query, crowd.m_tables.filters[slot], member.cornerRefs, member.cornerCount);
        }
        break;
    case Phase::DesiredVelocity:
        for (int i = job.first; i < end; ++i)
            crowd.computeDesiredVelocity(i, dt);
        break;
    case Phase::Avoidance:
    {
        dtVelocitySampler sampler;
        for (int i = job.first; i < end; ++i)
            crowd.computeAvoidance(i, sampler);
        for (int i = job.first; i < end; ++i)
            crowd.integrate(i, dt);
        break;
    }
    case Phase::Following:
        for (int i = job.first; i < end; ++i)
            crowd.followCorridor(i, query, dt);
        break;
    }
    return nullptr;
}

void dtCrowdSim::findNeighbours(int activeIndex)
{
    dtCrowdMember& member = m_tables.members[m_tables.activeList[activeIndex]];
    member.neighbourCount = 0;
    if (member.state == kCrowdOnOffMeshLink || (member.params.updateFlags & kCrowdAvoidance) == 0)
        return;
    const float* position = member.position;
    const float* velocity = member.velocity;
    const float radius = member.params.radius;
    const float x1 = position[0] + 2.0f * velocity[0];
    const float z1 = position[2] + 2.0f * velocity[2];
    const int order = (velocity[0] < 0.0f ? kGridDescendingX : 0) | (velocity[2] < 0.0f ? kGridDescendingZ : 0);
    uint16_t ids[kMaxGridQuery];
    const int found = m_grid->queryItems((position[0] < x1 ? position[0] : x1) - radius,
                                         (position[2] < z1 ? position[2] : z1) - radius,
                                         (position[0] > x1 ? position[0] : x1) + radius,
                                         (position[2] > z1 ? position[2] : z1) + radius, ids, kMaxGridQuery, order);
    for (int k = 0; k < found; ++k)
    {
        const int id = ids[k];
        if (id == activeIndex)
            continue;
        const NeighbourView other = neighbourOf(id);
        if (!other.obstacle && other.priority < member.params.priority)
            continue;
        if (other.position[1] > position[1] + member.params.height || other.position[1] + other.height < position[1])
            continue;
        const float distance = std::sqrt(NavDist2DSqr(position, other.position));
        const float gap = distance - (radius + other.radius);
        float time = 0.0f;
        if (gap > kTouchingGap)
        {
            const float closing = (velocity[0] - other.velocity[0]) * (other.position[0] - position[0]) +
                                  (velocity[2] - other.velocity[2]) * (other.position[2] - position[2]);
            time = distance * gap / closing;
            if (!(time >= 0.0f && time <= kNeighbourHorizon))
                continue;
        }
        // Nearest in time first; a later equal time goes behind the earlier ones.
        int at = member.neighbourCount;
        while (at > 0 && member.neighbours[at - 1].timeToContact > time)
            --at;
        if (at >= kCrowdMaxNeighbours)
            continue;
        int last = member.neighbourCount < kCrowdMaxNeighbours ? member.neighbourCount : kCrowdMaxNeighbours - 1;
        for (int j = last; j > at; --j)
            member.neighbours[j] = member.neighbours[j - 1];
        member.neighbours[at] = dtCrowdNeighbour{id, time};
        if (member.neighbourCount < kCrowdMaxNeighbours)
            ++member.neighbourCount;
    }
}

void dtCrowdSim::updateBoundary(int activeIndex, dtNavMeshQuery& query)
{
    const int slot = m_tables.activeList[activeIndex];
    dtCrowdMember& member = m_tables.members[slot];
    if (member.state == kCrowdOnOffMeshLink || (member.params.updateFlags & kCrowdAvoidance) == 0)
        return;
    const dtCorridor& corridor = member.corridor;
    const bool atGoal = member.cornerCount > 0 && (member.cornerFlags[0] & (kNavCornerEnd | kNavCornerOffMesh)) != 0;
    if (corridor.pathCount() == 0 || corridor.firstPoly() == corridor.lastPoly() || atGoal)
    {
        member.boundary.reset();
        return;
    }
    // Rebuilt once the member has moved a quarter of the range it looks at.
    const float range = member.params.radius + 2.0f * Length3D(member.velocity);
    const float moved = range * 0.25f;
    if (NavDist2DSqr(member.boundary.centre(), member.position) >= moved * moved)
        member.boundary.update(corridor.firstPoly(), member.position, range, query, m_tables.filters[slot]);
}

void dtCrowdSim::updateCorners(int activeIndex, dtNavMeshQuery& query)
{
    const int slot = m_tables.activeList[activeIndex];
    dtCrowdMember& member = m_tables.members[slot];
    if (member.state != kCrowdMoving)
        return;
    dtCorridor& corridor = member.corridor;
    const dtQueryFilter& filter = m_tables.filters[slot];
    int count = 0;
    const NavStatus status = corridor.findCorners(member.cornerPoints, member.cornerFlags, member.cornerRefs, &count,
                                                  kShortcutCorners, query);
    member.cornerCount = count;
    const float* position = corridor.position();
    if (count == 1)
    {
        // A broken path ends at the last polygon that holds: the corridor needs a new path.
        if (NavHasDetail(status, kNavPartialResult))
            corridor.setValid(false);
        else if (NavDist2DSqr(member.cornerPoints, position) >= kCornerReachedSqr)
            corridor.optimizeVisibility(member.cornerPoints, query, filter);
        return;
    }
    if (count < 2)
        return;
    const float* next = &member.cornerPoints[3];
    if (NavDist2DSqr(next, position) < kCornerReachedSqr)
        return;
    // Cut the corner when the straight way to the corner after it costs less than going round.
    float t = 0.0f, direct = 0.0f, toCorner = 0.0f, onward = 0.0f;
    uint32_t flags = 0;
    query.castCostRay(corridor.firstPoly(), position, next, filter, &t, nullptr, &flags, &direct, nullptr);
    if (t != 1.0f)
        return;
    query.castCostRay(corridor.firstPoly(), position, member.cornerPoints, filter, &t, nullptr, &flags, &toCorner,
                      nullptr);
    query.castCostRay(member.cornerRefs[0], member.cornerPoints, next, filter, &t, nullptr, &flags, &onward, nullptr);
    if (direct < toCorner + onward)
        corridor.optimizeVisibility(next, query, filter);
}

void dtCrowdSim::computeDesiredVelocity(int activeIndex, float dt)
{
    dtCrowdMember& member = m_tables.members[m_tables.activeList[activeIndex]];
    member.braking = 0;
    if (member.state == kCrowdIdle || member.state == kCrowdOnOffMeshLink)
    {
        member.desiredSpeed = 0.0f;
        NavSet(member.desiredVelocity, 0.0f, 0.0f, 0.0f);
        return;
    }
    dtCorridor& corridor = member.corridor;
    float direction[3] = {0.0f, 0.0f, 0.0f};
    if (member.state == kCrowdMoving)
    {
        const float* toward = member.cornerCount > 0 ? member.cornerPoints
                                                     : (corridor.pathCount() > 0 ? corridor.target() : nullptr);
        if (toward != nullptr)
        {
            NavSet(direction, toward[0] - member.position[0], 0.0f, toward[2] - member.position[2]);
            const float length = Length2D(direction);
            if (length > 0.0f)
                NavSet(direction, direction[0] / length, 0.0f, direction[2] / length);
        }
    }
    const dtCrowdMemberParams& params = member.params;
    float speed = member.stopped != 0 || member.state == kCrowdWaitingForLink ? 0.0f : params.maxSpeed;

    if ((params.updateFlags & kCrowdBrakeOnArrival) != 0)
    {
        const float* goal = nullptr;
        if (member.cornerCount == 0)
            goal = corridor.target();
        else if ((member.cornerFlags[member.cornerCount - 1] & kNavCornerEnd) != 0)
            goal = &member.cornerPoints[(member.cornerCount - 1) * 3];
        if (goal != nullptr)
        {
            const float reach = 2.0f * params.radius;
            const float distance = std::sqrt(NavDist2DSqr(goal, member.position));
            const float left = distance < reach ? distance : reach;
            const float current = Length3D(member.velocity);
            const float step = current * dt;
            if ((left < step + 0.0001f && left < reach) || (reach < step && distance < step))
            {
                // The goal is reached within this step: stop on it.
                speed = 0.0f;
                corridor.collapseToTarget();
                NavCopy(member.position, corridor.position());
                NavSet(member.velocity, 0.0f, 0.0f, 0.0f);
                member.boundary.reset();
                member.braking = 1;
            }
            else if (reach > left && left * params.maxSpeed < reach * current)
            {
                // Slow down evenly so as to stop on the goal.
                speed = current - current * current * dt / (2.0f * left);
                member.boundary.reset();
                member.braking = 1;
            }
        }
    }
    member.desiredSpeed = speed;
    float* desired = member.desiredVelocity;
    NavSet(desired, direction[0] * speed, 0.0f, direction[2] * speed);

    // Separation from the neighbouring members the member yields to.
    const float separation = kSeparationRadii * params.radius;
    float push[3] = {0.0f, 0.0f, 0.0f};
    float pushed = 0.0f;
    for (int n = 0; n < member.neighbourCount; ++n)
    {
        const int id = member.neighbours[n].gridId;
        if (id >= m_gridMembers)
            continue;
        const NeighbourView other = neighbourOf(id);
        const float dx = member.position[0] - other.position[0];
        const float dz = member.position[2] - other.position[2];
        const float distSqr = dx * dx + dz * dz;
        if (distSqr < kSeparationMinSqr || distSqr > separation * separation)
            continue;
        const float distance = std::sqrt(distSqr);
        const float ratio = distance / separation;
        const float weight = (1.0f - ratio * ratio) * kSeparationWeight *
                             CrowdPriorityShare(params.priority, other.priority, 1.0f, 2.0f) / distance;
        push[0] += dx * weight;
        push[2] += dz * weight;
        pushed += 1.0f;
    }
    if (pushed > 0.0001f)
    {
        desired[0] += push[0] / pushed;
        desired[2] += push[2] / pushed;
        const float lengthSqr = desired[0] * desired[0] + desired[1] * desired[1] + desired[2] * desired[2];
        if (lengthSqr > speed * speed)
        {
            const float scale = speed * speed / lengthSqr;
            NavSet(desired, desired[0] * scale, desired[1] * scale, desired[2] * scale);
        }
    }
}

void dtCrowdSim::computeAvoidance(int activeIndex, dtVelocitySampler& sampler)
{
    dtCrowdMember& member = m_tables.members[m_tables.activeList[activeIndex]];
    if (member.state == kCrowdOnOffMeshLink)
        return;
    if ((member.params.updateFlags & kCrowdAvoidance) == 0)
    {
        NavCopy(member.newVelocity, member.desiredVelocity);
        return;
    }
    sampler.reset();
    for (int n = 0; n < member.neighbourCount; ++n)
    {
        const NeighbourView other = neighbourOf(member.neighbours[n].gridId);
        const float weight = other.obstacle ? 1.0f : CrowdPriorityShare(member.params.priority, other.priority, 0.5f, 1.0f);
        sampler.addCircle(other.position, other.velocity, other.desiredVelocity, other.radius, weight);
    }
    for (int s = 0; s < member.boundary.segmentCount(); ++s)
    {
        const dtWallSegment& segment = member.boundary.segment(s);
        // Walls are seen from inside only.
        if (NavTriArea2D(member.position, segment.start, segment.end) >= 0.0f)
            sampler.addSegment(segment.start, segment.end);
    }
    const int quality = member.params.avoidanceQuality < kCrowdAvoidanceQualities ? member.params.avoidanceQuality
                                                                                  : kCrowdAvoidanceQualities - 1;
    sampler.sampleAdaptive(member.position, member.velocity, member.desiredVelocity, member.newVelocity,
                           m_samplerParams[quality], member.params.radius, member.desiredSpeed);
}

void dtCrowdSim::integrate(int activeIndex, float dt)
{
    dtCrowdMember& member = m_tables.members[m_tables.activeList[activeIndex]];
    // Members on a link are measured from here too: the animation moves them next.
    NavCopy(member.measuredVelocity, member.position);
    if (member.state == kCrowdOnOffMeshLink)
        return;
    float* position = member.position;
    float* velocity = member.velocity;
    NavSet(position, position[0] + velocity[0] * dt, position[1] + velocity[1] * dt, position[2] + velocity[2] * dt);
    const float maxDelta = member.params.maxAcceleration * dt;
    if (member.braking != 0)
    {
        if (Length3D(member.desiredVelocity) > Length3D(velocity))
            Accelerate(velocity, member.desiredVelocity, maxDelta);
        else
            NavCopy(velocity, member.desiredVelocity);
        NavCopy(member.desiredVelocity, velocity);
        NavCopy(member.newVelocity, velocity);
    }
    else
    {
        Accelerate(velocity, member.newVelocity, maxDelta);
    }
}

void dtCrowdSim::followCorridor(int activeIndex, dtNavMeshQuery& query, float dt)
{
    const int slot = m_tables.activeList[activeIndex];
    dtCrowdMember& member = m_tables.members[slot];
    float* measured = member.measuredVelocity;
    if (dt > 0.0f)
        NavSet(measured, (member.position[0] - measured[0]) / dt, (member.position[1] - measured[1]) / dt,
               (member.position[2] - measured[2]) / dt);
    else
        NavSet(measured, 0.0f, 0.0f, 0.0f);
    if (member.state == kCrowdOnOffMeshLink)
    {
        member.remainingDistance = kCrowdUnknownDistance;
        return;
    }
    dtCorridor& corridor = member.corridor;
    corridor.movePosition(member.position, query, m_tables.filters[slot]);
    NavCopy(member.position, corridor.position());
    int count = 0;
    corridor.findCorners(member.cornerPoints, member.cornerFlags, member.cornerRefs, &count, kCrowdMaxCorners, query);
    member.cornerCount = count;
    member.remainingDistance = remainingDistanceOf(member, member.cornerPoints, member.cornerFlags, count);
}
