#pragma once

#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Modules/Navigation/Scene/CrowdProfiler.h"

#include <cstdint>
#include <optional>

class dtCrowdSim;
class dtHeightQuery;
class dtNavMesh;
class dtNavMeshQuery;
class NavMeshAgent;
class NavMeshCarving;
class NavMeshObstacle;
class OffMeshLink;

// The one run-time owner of navigation: the enabled agents, obstacles and off-mesh links, the
// carving state, and the crowd bound to the scene's loaded tile store. It lives from engine start-up to shut-down, outliving scenes; the player
// loop's navigation hook runs its Update once a frame right before the scripts' Update.
class NavMeshManager
{
public:
    // The crowd starts this small and doubles as agents join.
    static constexpr int kInitialCrowdMembers = 4;
    static constexpr int kPathQueueBudget = 100;

    NavMeshManager();
    virtual ~NavMeshManager();
    NavMeshManager(const NavMeshManager&) = delete;
    NavMeshManager& operator=(const NavMeshManager&) = delete;

    // The frame's step with the time manager's delta time.
    virtual void Update();
    // One step of dt seconds: carving and the off-mesh links' upkeep (also without time), then
    // the crowd, every agent's state and every write-back.
    void Step(float dt);

    // Removal swaps the last agent into the freed place; each agent keeps its index (-1: none).
    void RegisterAgent(NavMeshAgent& agent, int32_t& index);
    void UnregisterAgent(int32_t& index);
    size_t GetAgentCount() const { return m_Agents.size(); }
    NavMeshAgent* GetAgent(size_t index) const { return m_Agents[index]; }

    void RegisterObstacle(NavMeshObstacle& obstacle, int32_t& index);
    void UnregisterObstacle(int32_t& index);
    size_t GetObstacleCount() const { return m_Obstacles.size(); }
    NavMeshObstacle* GetObstacle(size_t index) const { return m_Obstacles[index]; }
    // Made with the manager: obstacles may carve before the first mesh is loaded.
    NavMeshCarving* GetCarving() const { return m_Carving; }

    void RegisterOffMeshLink(OffMeshLink& link, int32_t& index);
    void UnregisterOffMeshLink(int32_t& index);
    size_t GetOffMeshLinkCount() const { return m_OffMeshLinks.size(); }
    OffMeshLink* GetOffMeshLink(size_t index) const { return m_OffMeshLinks[index]; }

    // Binds the crowd to the store; a null or empty store, or a crowd that cannot be set up,
    // unloads instead. Every registered agent then joins or is placed again.
    void LoadNavMesh(const dtNavMesh* store, const dtHeightQuery* heights);
    // Every agent leaves the crowd (staying registered) and the crowd goes.
    void UnloadNavMesh();
    void NotifyTileStoreDestroyed(const dtNavMesh* store);

    // Null means "no valid NavMesh" to the components.
    const dtNavMeshQuery* GetCrowdQuery() const;
    const dtNavMesh* GetLoadedTileStore() const { return m_Crowd != nullptr ? m_Store : nullptr; }
    dtCrowdSim* GetCrowd() const { return m_Crowd; }

    // A destination every agent of the first scene is sent to once it stands on the mesh (the
    // player's "-navgoal"); scripts cannot set one.
    void SetStartDestination(const Vector3f& destination) { m_StartDestination = destination; }

private:
    // A member crossing a link: where the link lives, to find it again once rebuilt.
    struct LinkCrossing
    {
        size_t agent;
        uint32_t slot;
        int32_t connection; // -1: a run-time link, found again through its component
        uint32_t userId;
    };
    void RecordAgentsOnOffMeshLinks();
    // Tiles carved or restored: run-time links are built again and agents placed on the new tiles.
    void UpdateCarving();
    void UpdateOffMeshLinks();
    void RestoreAgentsOnOffMeshLinks();
    void HandOutStartDestination();

    DynamicArray<NavMeshAgent*> m_Agents{kMemNavigation};
    DynamicArray<NavMeshObstacle*> m_Obstacles{kMemNavigation};
    DynamicArray<OffMeshLink*> m_OffMeshLinks{kMemNavigation};
    NavMeshCarving* m_Carving = nullptr;
    // Kept between frames, so a frame allocates nothing once it has grown.
    DynamicArray<LinkCrossing> m_Crossings{kMemNavigation};
    dtCrowdSim* m_Crowd = nullptr;
    const dtNavMesh* m_Store = nullptr;
    CrowdProfiler* m_Profiler = nullptr;
    std::optional<Vector3f> m_StartDestination;
};

// Null before the NavMeshSettings class initialised.
NavMeshManager* GetNavMeshManager();
// The class initialisation and clean-up of NavMeshSettings: the manager and the player-loop hook.
void CreateNavMeshManager();
void DestroyNavMeshManager();
