// A droplet flying between the world's potion bottles with its trail of particles, in the built
// game played headless by the player in a child process, against frames of the same world without
// it, in blocks that take turns in one run. Figures: the main thread's processor time a frame
// (median of each), the difference, and the managed bytes a frame of each allocates (the flight
// must add none). It should add under 1 ms a frame. The droplet is made and tapped once in the
// warm-up; its bottle is swapped for the other before it arrives, so that it flies in every frame
// of its blocks.
#include "Benchmarks/Sample/ReversiSceneBlocks.h"
#include "Benchmarks/Sample/WorldSceneBlocks.h"
#include "Game/Shell/GameLog.h"
#include "Game/World/DropletAwardController.h"
#include "Game/World/WorldManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
constexpr int kWarmUpFrames = 60;
constexpr int kBlockFrames = 100;
constexpr int kBlocks = 8; // taking turns: the droplet flying, none, ...
constexpr const char* kFrameTime = "0.05";

WorldSceneBlocks g_Measure{kWarmUpFrames, kBlockFrames, kBlocks};
Game::DropletAwardController* g_Droplet = nullptr;
KestoEngine::Vector2 g_Bottles[2];

KestoEngine::Vector2 PositionOf(const char* name)
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(Game::GameText(name));
    const KestoEngine::Vector3 at = object != nullptr ? object->get_transform()->get_position() : KestoEngine::Vector3();
    return KestoEngine::Vector2(at.x, at.y);
}

// Offers a lives droplet and taps it, so that it flies with its trail.
void MakeTheDroplet()
{
    KestoEngine::GameObject* controller = KestoEngine::GameObject::Find(Game::GameText("World Manager"));
    Game::WorldManager* world = controller != nullptr ? controller->GetComponent<Game::WorldManager>() : nullptr;
    if (world == nullptr)
        return;
    Game::GameManager* game = Game::GameManager::instance;
    game->isOnline = true;
    game->potions->At(0) = 3;
    game->droplets->At(0) = 1;
    world->RefreshDroplets();
    KestoEngine::GameObject* waiting = KestoEngine::GameObject::Find(Game::GameText("DropletReward"));
    g_Droplet = waiting != nullptr ? waiting->GetComponent<Game::DropletAwardController>() : nullptr;
    world->TapDroplets();
    // Later probes must not offer another.
    game->droplets->At(0) = 0;
    g_Bottles[0] = PositionOf("Potion 0");
    g_Bottles[1] = PositionOf("Potion 3");
}

// Before the droplet's update: the bottle it flies to becomes the other one well before it could
// arrive, so that it never does.
void KeepItFlying()
{
    if (g_Droplet == nullptr)
        return;
    const KestoEngine::Vector3 at = g_Droplet->get_transform()->get_position();
    const KestoEngine::Vector2 here(at.x, at.y);
    if (KestoEngine::Vector2::Distance(here, g_Droplet->potionTarget) < 0.4f)
        g_Droplet->potionTarget =
            KestoEngine::Vector2::Distance(g_Droplet->potionTarget, g_Bottles[0]) < 0.01f ? g_Bottles[1] : g_Bottles[0];
}

void SwitchDroplet(bool on)
{
    if (g_Droplet != nullptr)
        g_Droplet->get_gameObject()->SetActive(on);

}

void OnFrame(PlayerLoopStep step)
{
    WorldSceneBlocks& m = g_Measure;
    if (step != PlayerLoopStep::TimeUpdate || m.done)
        return;
    const int started = m.Step();
    // Made during the warm-up, so that no block counts its making or its trail's.
    if (m.sceneFrame >= 0 && m.frame == m.sceneFrame + 2)
        MakeTheDroplet();
    if (m.sceneFrame >= 0 && m.frame == m.sceneFrame + 30)
        SwitchDroplet(false);
    if (m.done)
        return;
    if (started >= 0)
        SwitchDroplet(started % 2 == 0);
    KeepItFlying();
    m.blocks.Restart();
}

OnOffFigures RunGame(const std::string& folder)
{
    return RunWorldBlocks(folder, g_Measure, kFrameTime, &OnFrame);
}

void BM_WorldDropletFrames(benchmark::State& state)
{
    ReportOnOffRun(state, "world-droplet", &RunGame, "droplet_flying", "without_it", "ms_the_droplet_adds");
}
BENCHMARK(BM_WorldDropletFrames)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
