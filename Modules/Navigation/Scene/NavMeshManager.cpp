#include "Modules/Navigation/Scene/NavMeshManager.h"

#include "Modules/Navigation/Core/NavMemory.h"
#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Modules/Navigation/Core/dtNavMeshQuery.h"
#include "Modules/Navigation/Crowd/dtCrowdSim.h"
#include "Modules/Navigation/Scene/NavMeshAgent.h"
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

NavMeshManager::NavMeshManager() : m_Profiler(NavNew<CrowdProfiler>())
{
}

NavMeshManager::~NavMeshManager()
{
    UnloadNavMesh();
    for (NavMeshAgent* agent : m_Agents)
        agent->ManagerIndex() = -1;
    NavDelete(m_Profiler);
}

void NavMeshManager::RegisterAgent(NavMeshAgent& agent, int32_t& index)
{
    if (index != -1)
        return;
    index = static_cast<int32_t>(m_Agents.size());
    m_Agents.push_back(&agent);
}

void NavMeshManager::UnregisterAgent(int32_t& index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Agents.size())
        return;
    NavMeshAgent* last = m_Agents[m_Agents.size() - 1];
    m_Agents[static_cast<size_t>(index)] = last;
    last->ManagerIndex() = index;
    m_Agents.ResizeUninitialized(m_Agents.size() - 1);
    index = -1;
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
}

void NavMeshManager::UnloadNavMesh()
{
    for (NavMeshAgent* agent : m_Agents)
        agent->RemoveFromCrowd();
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
