// The navigation frame of a scene: 500 agents on game objects walking on an 8 x 8-tile mesh (about
// one cell in eight blocked), each sent to a point up to 12 units away and, on arrival, to another.
// BM_NavMeshManagerStep times the manager's whole step (the crowd's update, every agent's stopping
// and re-planning, every transform written back and notified) against BM_AgentCrowdUpdate, the
// crowd's update alone on the same crowd, both on the calling thread and 1/30 s a step, once the
// agents are under way. The "allocations" counter counts the timed steps' engine allocations.

#include "Benchmarks/Navigation/NavBenchmarkGrid.h"
#include "Modules/Navigation/Crowd/dtCrowdSim.h"
#include "Modules/Navigation/Scene/NavMeshManager.h"
#include "Modules/Navigation/Scene/NavigationClasses.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
constexpr int kAgentTiles = 8;
constexpr int kAgents = 500;
constexpr float kAgentFrame = 1.0f / 30.0f;
constexpr int kAgentWarmSteps = 100;
constexpr float kAgentWalkReach = 12.0f;

class WalkingAgents
{
public:
    WalkingAgents() : m_random(195)
    {
        // The program's start-up registered the classes; they start as in the player.
        if (GetMessageHandlerTable() == nullptr)
        {
            CreateMessageTables();
            InitializeManagerClassIDs();
            ClassRegistry::RunInitializeClassCallbacks();
            BuildMessageTables();
        }
        const std::vector<uint8_t> set = navbuilder::WriteGridSet(navbench::ScatteredGrid(kAgentTiles));
        m_mesh = static_cast<NavMesh*>(
            ClassRegistry::CreateObject(NavMesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        m_mesh->SetMeshData(set.data(), set.size());
        m_mesh->Create();
        manager().LoadNavMesh(m_mesh->GetTileStore(), m_mesh->GetHeightMeshQuery());
        // The benchmark compares the calling thread's work.
        manager().GetCrowd()->setJobScheduler(nullptr);
        while (static_cast<int>(m_agents.size()) < kAgents)
        {
            const float centre[3] = {kSide * 0.5f, 0.0f, kSide * 0.5f};
            const Vector3f at = randomPoint(centre, kSide * 0.5f);
            GameObject* gameObject = CreateGameObjectWithComponents("Walker", "Transform", nullptr);
            gameObject->GetTransform()->SetPosition(at);
            auto* agent = static_cast<NavMeshAgent*>(AddComponentByName(*gameObject, "NavMeshAgent", nullptr));
            agent->SetRadius(0.3f + 0.1f * static_cast<float>(m_random() % 3));
            agent->SetSpeed(2.0f + 0.5f * static_cast<float>(m_random() % 3));
            agent->SetObstacleAvoidanceType(static_cast<int32_t>(m_random() % 5));
            if (agent->IsInCrowd())
            {
                m_agents.push_back(agent);
                sendOn(*agent);
            }
            else
                m_strays.push_back(gameObject);
        }
    }

    static NavMeshManager& manager() { return *GetNavMeshManager(); }

    // Agents that arrived walk on; the sending is outside the timed work of both benchmarks.
    void sendOnArrived()
    {
        for (NavMeshAgent* agent : m_agents)
        {
            const dtCrowdMember& member = *manager().GetCrowd()->member(agent->GetCrowdHandle());
            if (member.requestPending == 0 && member.state == kCrowdMoving && member.remainingDistance < 0.2f)
                sendOn(*agent);
        }
    }

private:
    static constexpr float kSide = kAgentTiles * navbench::kTileSize;

    Vector3f randomPoint(const float* centre, float reach)
    {
        std::uniform_real_distribution<float> offset(-reach, reach);
        const float x = std::clamp(centre[0] + offset(m_random), 0.5f, kSide - 0.5f);
        const float z = std::clamp(centre[2] + offset(m_random), 0.5f, kSide - 0.5f);
        return Vector3f(x, navbench::SurfaceHeight(x, z), z);
    }

    void sendOn(NavMeshAgent& agent)
    {
        const float* position = manager().GetCrowd()->member(agent.GetCrowdHandle())->position;
        agent.SetDestination(randomPoint(position, kAgentWalkReach));
    }

    NavMesh* m_mesh = nullptr;
    std::vector<NavMeshAgent*> m_agents;
    std::vector<GameObject*> m_strays;
    std::mt19937 m_random;
};

WalkingAgents& Agents()
{
    static WalkingAgents s_Agents = [] {
        WalkingAgents agents;
        for (int i = 0; i < kAgentWarmSteps; ++i)
        {
            WalkingAgents::manager().Step(kAgentFrame);
            agents.sendOnArrived();
        }
        return agents;
    }();
    return s_Agents;
}

// Times `step` with the arrived agents sent on between the steps, untimed.
template <class Step>
void TimeSteps(benchmark::State& state, Step step)
{
    WalkingAgents& agents = Agents();
    navbench::AllocationWatch allocations;
    navbench::AllocationWatch::reset();
    for (auto _ : state)
    {
        allocations.start();
        step();
        allocations.stop();
        state.PauseTiming();
        agents.sendOnArrived();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kAgents);
    state.counters["allocations"] = static_cast<double>(navbench::AllocationWatch::count());
}

void BM_NavMeshManagerStep(benchmark::State& state)
{
    TimeSteps(state, [] { WalkingAgents::manager().Step(kAgentFrame); });
}
BENCHMARK(BM_NavMeshManagerStep)->Unit(benchmark::kMillisecond);

void BM_AgentCrowdUpdate(benchmark::State& state)
{
    TimeSteps(state, [] { WalkingAgents::manager().GetCrowd()->update(nullptr, kAgentFrame); });
}
BENCHMARK(BM_AgentCrowdUpdate)->Unit(benchmark::kMillisecond);
} // namespace
