#pragma once
// The crowd: moves every navigation agent of a scene over one tile store. Members follow their
// corridors, find neighbours through the agent grid, avoid each other, obstacles and walls,
// push apart where they still overlap and cross off-mesh links; long path searches go through
// the path queue. An update's heavy per-member phases run as job groups on the scheduler it is
// given once 50 members are active, with the same result as on one thread: a phase reads its
// neighbours' positions and velocities from a copy made at the phase's start. Everything else,
// and every change to the tables, happens on the calling thread.

#include "Modules/Navigation/Core/NavStatus.h"
#include "Modules/Navigation/Core/dtQueryFilter.h"
#include "Modules/Navigation/Crowd/dtCrowdMember.h"
#include "Modules/Navigation/Crowd/dtPathRequestQueue.h"
#include "Modules/Navigation/Crowd/dtVelocitySampler.h"

#include <cstdint>

class dtAgentGrid;
class dtContext;
class dtHeightQuery;
class dtNavMesh;
class dtNavMeshQuery;
class JobScheduler;
struct dtSearchSnapshot;

class dtCrowdSim
{
public:
    static constexpr int kMaxJobs = 16;
    // Jobs start from this many active members, each job taking at least as many.
    static constexpr int kMembersPerJob = 50;
    static constexpr int kPathCapacity = 256;

    dtCrowdSim();
    ~dtCrowdSim();
    dtCrowdSim(const dtCrowdSim&) = delete;
    dtCrowdSim& operator=(const dtCrowdSim&) = delete;

    // Room for maxMembers members and as many obstacles; budget is the path queue's iterations
    // per update. Everything new is made before the old goes: false leaves the crowd as it was.
    bool init(int maxMembers, int pathQueueBudget);
    // Binds the crowd to a store: the path queue, the crowd's query and the job queries. Members
    // are placed within (2 r, 1.5 r, 2 r) of their positions, r the largest agent radius. False
    // (memory) leaves the crowd as it was.
    bool setNavMesh(const dtNavMesh* mesh, float maxAgentRadius);
    void setHeightQuery(const dtHeightQuery* provider);
    // The scheduler the phases run on; null runs everything on the calling thread.
    void setJobScheduler(JobScheduler* scheduler) { m_scheduler = scheduler; }
    // Quality 0..4; others are ignored (null when read).
    void setAvoidanceParams(int quality, const dtVelocitySamplerParams& params);
    const dtVelocitySamplerParams* avoidanceParams(int quality) const;
    void purge();

    // False when no polygon lies within the search extents of the position or memory runs out;
    // nothing changes then.
    bool addMember(int& index, const float* position, const dtCrowdMemberParams& params);
    // Sets index to -1.
    void removeMember(int& index);
    // Null for an index that names no member slot.
    const dtCrowdMember* member(int index) const;
    const dtQueryFilter* memberFilter(int index) const;
    const dtOffMeshTraversal* traversal(int index) const;
    // Keeps a member crossing a link that was rebuilt (the manager, after carving).
    void setTraversalLink(int index, PolyRef link);
    void setMemberParams(int index, const dtCrowdMemberParams& params);
    void setMemberAreaCosts(int index, const float* costs, int count);

    // False when the request list is full or the index names no active member.
    bool requestMoveTarget(int index, PolyRef ref, const float* position);
    // Moves the target of the current path (or of the path being searched) without a new search.
    bool adjustMoveTarget(int index, PolyRef ref, const float* position);
    void resetMoveTarget(int index);
    void warpMember(int index, const float* position);
    // Places the member again after the store changed under it; false when no polygon is near.
    bool resnapMember(int index);
    void stopMember(int index);
    void resumeMember(int index);
    void finishTraversal(int index);
    float memberRemainingDistance(int index) const;
    bool isLinkInUse(PolyRef link) const;
    void markLinkInUse(PolyRef link);

    bool addObstacle(int& index);
    void removeObstacle(int& index);
    void setObstaclePosition(int index, const float* position);
    void setObstacleVelocity(int index, const float* velocity);
    void setObstacleShape(int index, float radius, float height);
    const dtCrowdObstacle* obstacle(int index) const;

    // One step of dt seconds. The context (may be null) times the requests and the grid.
    void update(dtContext* context, float dt);

    // While on, every path search keeps a snapshot of its explored tree for its member.
    void setSearchSnapshots(bool on) { m_snapshots = on; }
    int searchSnapshotCount() const { return m_snapshotCount; }
    const dtSearchSnapshot* searchSnapshot(int index) const;

    // The crowd's own query (512 nodes), null while no store is bound.
    const dtNavMeshQuery* query() const { return m_query; }
    const float* searchExtents() const { return m_searchExtents; }
    int memberCapacity() const { return m_memberCapacity; }
    int freeMemberCount() const;
    int obstacleCapacity() const { return m_obstacleCapacity; }
    // Of the last update.
    int activeMemberCount() const { return m_activeCount; }
    int jobCount() const { return m_jobCount; }
    const dtAgentGrid* grid() const { return m_grid; }

private:
    struct dtMoveRequest
    {
        static constexpr int kMaxPartialPath = 32;
        uint8_t state;
        int32_t member;
        PolyRef targetRef;
        float targetPosition[3];
        PathRequestHandle handle;
        PolyRef adjustedRef; // 0: no adjustment waiting
        float adjustedPosition[3];
        PolyRef partialPath[kMaxPartialPath];
        int32_t partialCount;
    };
    // What neighbours read of a member during a phase, copied at its start.
    struct NeighbourState
    {
        float position[3];
        float velocity[3];
        float desiredVelocity[3];
    };
    // A neighbour as a phase sees it: a member from the copy made at the phase's start, or an obstacle.
    struct NeighbourView
    {
        const float* position;
        const float* velocity;
        const float* desiredVelocity;
        float radius;
        float height;
        int32_t priority;
        int32_t slot; // obstacles: the number of members in the grid
        bool obstacle;
    };
    enum class Phase : uint8_t
    {
        Neighbours,
        DesiredVelocity,
        Avoidance,
        Following,
    };
    struct CrowdJob
    {
        dtCrowdSim* crowd;
        int32_t slot;
        int32_t first; // in the active list
        int32_t count;
        Phase phase;
    };
    // The tables of one capacity, in one block.
    struct MemberTables
    {
        void* block = nullptr;
        dtCrowdMember* members = nullptr;
        dtOffMeshTraversal* traversals = nullptr;
        dtQueryFilter* filters = nullptr;
        dtMoveRequest* requests = nullptr;
        int32_t* activeList = nullptr;
        NeighbourState* neighbourStates = nullptr;
        PolyRef* linksInUse = nullptr;
    };
    struct ObstacleTables
    {
        void* block = nullptr;
        dtCrowdObstacle* obstacles = nullptr;
        uint8_t* used = nullptr;
        int32_t* activeList = nullptr;
    };

    static bool AllocateMemberTables(int capacity, MemberTables& tables);
    static bool AllocateObstacleTables(int capacity, ObstacleTables& tables);
    // Only while no member slot is free.
    bool growMembers(int capacity);
    bool growObstacles(int capacity);
    bool rebuildGrid(int memberCapacity, int obstacleCapacity);
    dtCrowdMember* activeMember(int index);
    const dtCrowdMember* activeMember(int index) const;
    dtMoveRequest* findRequest(int index);
    // The active member's request, appended in newState when it has none (null when the member is
    // not active or the list is full); the member is marked as waiting for it.
    dtMoveRequest* openRequest(int index, uint8_t newState);
    float remainingDistanceOf(const dtCrowdMember& member, const float* corners, const uint8_t* flags,
                              int cornerCount) const;

    // Inside the update, on the calling thread.
    void processMoveRequests();
    void collectPathResult(dtMoveRequest& request);
    void keepSnapshot(dtSearchSnapshot*& snapshot, int member);
    void optimizeOnePath(float dt);
    void fillGrid();
    void splitJobs();
    void runPhase(Phase phase);
    void copyNeighbourStates();
    void triggerOffMeshLinks();
    void resolveCollisions();
    void animateOffMeshLinks(float dt);

    // The phases, one job's slice of the active list each.
    static void* RunJob(void* job);
    NeighbourView neighbourOf(int gridId) const;
    void findNeighbours(int activeIndex);
    void updateBoundary(int activeIndex, dtNavMeshQuery& query);
    void updateCorners(int activeIndex, dtNavMeshQuery& query);
    void computeDesiredVelocity(int activeIndex, float dt);
    void computeAvoidance(int activeIndex, dtVelocitySampler& sampler);
    void integrate(int activeIndex, float dt);
    void followCorridor(int activeIndex, dtNavMeshQuery& query, float dt);

    int32_t m_memberCapacity = 0;
    int32_t m_firstFree = 0;
    int32_t m_pathQueueBudget = 0;
    MemberTables m_tables;
    dtPathRequestQueue m_pathQueue;
    dtVelocitySamplerParams m_samplerParams[kCrowdAvoidanceQualities];
    dtAgentGrid* m_grid = nullptr;
    PolyRef* m_pathBuffer = nullptr;
    int32_t m_linksInUseCount = 0;
    int32_t m_activeCount = 0;
    int32_t m_activeObstacleCount = 0;
    int32_t m_obstacleCapacity = 0;
    int32_t m_obstaclesInUse = 0;
    ObstacleTables m_obstacleTables;
    bool m_snapshots = false;
    dtSearchSnapshot** m_snapshotList = nullptr;
    int32_t m_snapshotCount = 0;
    int32_t m_snapshotCapacity = 0;
    float m_searchExtents[3] = {0.0f, 0.0f, 0.0f};
    int32_t m_requestCount = 0;
    dtNavMeshQuery* m_query = nullptr;

    dtNavMeshQuery* m_jobQueries[kMaxJobs] = {};
    CrowdJob m_jobs[kMaxJobs] = {};
    int32_t m_jobCount = 0;
    float m_dt = 0.0f;
    // Members and obstacles entered into the grid this update.
    int32_t m_gridMembers = 0;
    int32_t m_gridObstacles = 0;
    JobScheduler* m_scheduler = nullptr;
};
