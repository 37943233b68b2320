#include "Modules/Navigation/Scene/NavMeshManager.h"

#include "Modules/Navigation/Core/NavMemory.h"
#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Modules/Navigation/Core/dtNavMeshQuery.h"
#include "Modules/Navigation/Crowd/dtCrowdSim.h"
#include "Modules/Navigation/Scene/NavMeshAgent.h"
#include "Modules/Navigation/Scene/NavMeshCarving.h"
#include "Modules/Navigation/Scene/NavMeshObstacle.h"
#include "Modules/Navigation/Scene/NavMeshSettings.h"
#include "Modules/Navigation/Scene/OffMeshLink.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
NavMeshManager* s_Manager = nullptr;

// The quality levels below the best, as (divisions, rings, depth); level 0 keeps the crowd's
// defaults and level 4 equals it.
struct AvoidancePreset
{
    uint8_t divisions;
    uint8_t rings;
    uint8_t depth;
};
constexpr AvoidancePreset kAvoidancePresets[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};

void RunNavigationHook()
{
    if (s_Manager != nullptr)
        s_Manager->Update();
}
} // namespace

NavMeshManager::NavMeshManager() : m_Carving(NavNew<NavMeshCarving>()), m_Profiler(NavNew<CrowdProfiler>())
{
}

NavMeshManager::~NavMeshManager()
{
    UnloadNavMesh();
    for (NavMeshAgent* agent : m_Agents)
        agent->ManagerIndex() = -1;
    for (OffMeshLink* link : m_OffMeshLinks)
        link->ManagerIndex() = -1;
    for (NavMeshObstacle* obstacle : m_Obstacles)
        obstacle->ManagerIndex() = -1;
    if (m_Carving != nullptr)
        for (size_t i = 0; i < m_Carving->GetEntryCount(); ++i)
            m_Carving->GetEntry(i).obstacle->CarvingIndex() = -1;
    NavDelete(m_Carving);
    NavDelete(m_Profiler);
}

void NavMeshManager::RegisterAgent(NavMeshAgent& agent, int32_t& index)
{
    if (index != -1)
        return;
    index = static_cast<int32_t>(m_Agents.size());
    m_Agents.push_back(&agent);
}

namespace
{
// Swap removal: the last entry takes the freed place and learns its new index.
template <class Component>
void RemoveBySwap(DynamicArray<Component*>& list, int32_t& index)
{
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return;
    Component* last = list[list.size() - 1];
    list[static_cast<size_t>(index)] = last;
    last->ManagerIndex() = index;
    list.ResizeUninitialized(list.size() - 1);
    index = -1;
}
} // namespace

void NavMeshManager::UnregisterAgent(int32_t& index)
{
    RemoveBySwap(m_Agents, index);
}

void NavMeshManager::RegisterObstacle(NavMeshObstacle& obstacle, int32_t& index)
{
    if (index != -1)
        return;
    index = static_cast<int32_t>(m_Obstacles.size());
    m_Obstacles.push_back(&obstacle);
}

void NavMeshManager::UnregisterObstacle(int32_t& index)
{
    RemoveBySwap(m_Obstacles, index);
}

void NavMeshManager::RegisterOffMeshLink(OffMeshLink& link, int32_t& index)
{
    if (index != -1)
        return;
    index = static_cast<int32_t>(m_OffMeshLinks.size());
    m_OffMeshLinks.push_back(&link);
}

void NavMeshManager::UnregisterOffMeshLink(int32_t& index)
{
    RemoveBySwap(m_OffMeshLinks, index);
}

const dtNavMeshQuery* NavMeshManager::GetCrowdQuery() const
{
    return m_Crowd != nullptr ? m_Crowd->query() : nullptr;
}

void NavMeshManager::LoadNavMesh(const dtNavMesh* store, const dtHeightQuery* heights)
{
    const dtMeshTile* first = store != nullptr && store->tileCount() > 0 ? store->tileAt(0) : nullptr;
    if (first == nullptr || first->header == nullptr)
    {
        UnloadNavMesh();
        return;
    }
    if (m_Crowd == nullptr)
    {
        m_Crowd = NavNew<dtCrowdSim>();
        if (m_Crowd == nullptr || !m_Crowd->init(kInitialCrowdMembers, kPathQueueBudget))
        {
            UnloadNavMesh();
            return;
        }
        m_Crowd->setJobScheduler(GetJobScheduler());
    }
    if (!m_Crowd->setNavMesh(store, 10.0f * first->header->walkableRadius))
    {
        UnloadNavMesh();
        return;
    }
    m_Store = store;
    if (m_Carving != nullptr)
        m_Carving->ForgetDirtyBounds();
    m_Crowd->setHeightQuery(heights);
    const dtVelocitySamplerParams best = *m_Crowd->avoidanceParams(0);
    for (int level = 1; level < kCrowdAvoidanceQualities; ++level)
    {
        dtVelocitySamplerParams params = best;
        const AvoidancePreset& preset = kAvoidancePresets[level - 1];
        params.divisions = preset.divisions;
        params.rings = preset.rings;
        params.depth = preset.depth;
        m_Crowd->setAvoidanceParams(level, params);
    }
    // An index walk: a failing agent's warning must not change whom the loop visits.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->OnNavMeshChanged();
    for (size_t i = 0; i < m_Obstacles.size(); ++i)
        m_Obstacles[i]->OnNavMeshChanged();
    for (OffMeshLink* link : m_OffMeshLinks)
        link->Invalidate();
}

void NavMeshManager::UnloadNavMesh()
{
    for (NavMeshAgent* agent : m_Agents)
        agent->RemoveFromCrowd();
    for (NavMeshObstacle* obstacle : m_Obstacles)
        obstacle->RemoveFromCrowd();
    // Their run-time links go with the store.
    for (OffMeshLink* link : m_OffMeshLinks)
        link->ForgetDynamicLink();
    if (m_Crowd != nullptr)
    {
        m_Crowd->purge();
        NavDelete(m_Crowd);
        m_Crowd = nullptr;
    }
    m_Store = nullptr;
}

void NavMeshManager::NotifyTileStoreDestroyed(const dtNavMesh* store)
{
    if (m_Crowd != nullptr && m_Crowd->query() != nullptr && m_Store == store)
        UnloadNavMesh();
}

void NavMeshManager::Update()
{
    const TimeManager* time = GetTimeManagerIfExists();
    Step(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

void NavMeshManager::Step(float dt)
{
    if (m_Crowd == nullptr || m_Crowd->query() == nullptr)
        return;
    HandOutStartDestination();
    RecordAgentsOnOffMeshLinks();
    UpdateCarving();
    UpdateOffMeshLinks();
    RestoreAgentsOnOffMeshLinks();
    // A frame without elapsed time moves nobody.
    if (dt == 0.0f)
        return;
    m_Crowd->update(m_Profiler, dt);
    // Every agent re-plans before any transform moves.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->UpdateState();
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->WriteBackTransform(dt);
}

void NavMeshManager::RecordAgentsOnOffMeshLinks()
{
    m_Crossings.ResizeUninitialized(0);
    for (size_t i = 0; i < m_Agents.size(); ++i)
    {
        const NavMeshAgent& agent = *m_Agents[i];
        const dtOffMeshTraversal* traversal = agent.IsInCrowd() ? m_Crowd->traversal(agent.GetCrowdHandle()) : nullptr;
        if (traversal == nullptr || traversal->link == 0)
            continue;
        const PolyRef link = traversal->link;
        LinkCrossing crossing{i, m_Store->slotOf(link), m_Store->offMeshLinkIndex(link), 0};
        if (crossing.connection == -1 &&
            (m_Store->offMeshLinkUserId(link, &crossing.userId) != kNavSuccess || crossing.userId == 0))
            continue;
        m_Crossings.push_back(crossing);
    }
}

void NavMeshManager::UpdateCarving()
{
    const NavMeshSettings* settings = GetNavMeshSettings();
    NavMesh* mesh = settings != nullptr ? settings->GetResolvedNavMesh() : nullptr;
    // Only the store the crowd walks on is carved.
    if (mesh != nullptr && mesh->GetTileStore() != m_Store)
        mesh = nullptr;
    if (m_Carving == nullptr || !m_Carving->Update(mesh))
        return;
    mesh->GetTileStore()->clearDynamicOffMeshLinks();
    for (OffMeshLink* link : m_OffMeshLinks)
        link->Invalidate();
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->OnNavMeshChanged();
}

void NavMeshManager::UpdateOffMeshLinks()
{
    // The player is always in play mode: each link keeps itself up to date.
    for (size_t i = 0; i < m_OffMeshLinks.size(); ++i)
        m_OffMeshLinks[i]->FrameUpdate();
}

void NavMeshManager::RestoreAgentsOnOffMeshLinks()
{
    for (const LinkCrossing& crossing : m_Crossings)
    {
        PolyRef link = 0;
        Object* owner = crossing.userId != 0 ? DereferenceInstanceID(static_cast<int32_t>(crossing.userId)) : nullptr;
        if (owner != nullptr && IsDerivedFrom(owner->GetClassID(), OffMeshLink::kClassID))
            link = static_cast<OffMeshLink*>(owner)->GetDynamicLinkRef();
        else if (crossing.connection != -1)
            link = m_Store->bakedOffMeshLinkRef(static_cast<int32_t>(crossing.slot), crossing.connection);
        if (link != 0)
            m_Crowd->setTraversalLink(m_Agents[crossing.agent]->GetCrowdHandle(), link);
    }
}

void NavMeshManager::HandOutStartDestination()
{
    if (!m_StartDestination.has_value())
        return;
    bool anyMember = false;
    for (size_t i = 0; i < m_Agents.size(); ++i)
    {
        if (m_Agents[i]->IsInCrowd())
        {
            m_Agents[i]->SetDestination(*m_StartDestination);
            anyMember = true;
        }
    }
    if (anyMember)
        m_StartDestination.reset();
}

NavMeshManager* GetNavMeshManager()
{
    return s_Manager;
}

void CreateNavMeshManager()
{
    if (s_Manager == nullptr)
        s_Manager = NavNew<NavMeshManager>();
    GetPlayerLoopHooks().navigation = &RunNavigationHook;
}

void DestroyNavMeshManager()
{
    GetPlayerLoopHooks().navigation = nullptr;
    NavDelete(s_Manager);
    s_Manager = nullptr;
}
