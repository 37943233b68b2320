// The world map's moving parts in the built game, played headless by the player in a child
// process: the scene's clouds and scrolling sea, two landmark fades under way and the landmark
// timers (the end of the world's timer slot counting down and a landmark's delayed loop waiting),
// against frames of the same scene with those parts switched off, in blocks that take turns in
// one run. Figures: the main thread's processor time a frame (median of each), the difference,
// and the managed bytes the moving parts' frames allocate (which must be none). They should add
// under 1 ms a frame.
#include "Benchmarks/Sample/ReversiSceneBlocks.h"
#include "Benchmarks/Sample/WorldSceneBlocks.h"
#include "Game/Shell/GameLog.h"
#include "Game/World/ComBoAnimAtionHelperObject.h"
#include "Game/World/ComboAnimationManager.h"
#include "Game/World/FadeInController.h"
#include "Game/World/WorldManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Shader.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
constexpr int kWarmUpFrames = 60;
constexpr int kBlockFrames = 100;
constexpr int kBlocks = 8; // taking turns: the moving parts on, off, ...
constexpr const char* kFrameTime = "0.05";

WorldSceneBlocks g_Measure{kWarmUpFrames, kBlockFrames, kBlocks};

KestoEngine::GameObject* Find(const std::string& path)
{
    return KestoEngine::GameObject::Find(Game::GameText(path));
}

// A box fading in over far more frames than the run has, so that it fades through every block.
KestoEngine::GameObject* SlowFade(const char* name)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(Game::GameText(name));
    object->AddComponent<KestoEngine::MeshFilter>();
    object->AddComponent(Game::GameText("MeshRenderer"));
    auto* material = lintra::New<KestoEngine::Material>(&lintra::ClassStorage<KestoEngine::Material>());
    material->ctor(KestoEngine::Shader::Find(Game::GameText("Diffuse")));
    object->get_renderer()->set_material(material);
    object->AddComponent<Game::FadeInController>()->TimeToFadeIn = 1.0e6f;
    return object;
}

struct Parts
{
    std::vector<KestoEngine::GameObject*> objects;
    Game::ComboAnimationManager* combo = nullptr;
};
Parts g_Parts;

// The moving parts are made once and then switched on and off with their blocks.
void SwitchParts(bool on)
{
    if (g_Parts.objects.empty())
    {
        for (const char* path : {"Clouds", "Sea"})
            if (KestoEngine::GameObject* found = Find(path))
                g_Parts.objects.push_back(found);
        g_Parts.objects.push_back(SlowFade("Bench Fade A"));
        g_Parts.objects.push_back(SlowFade("Bench Fade B"));
        auto* waiting = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
        waiting->ctor(Game::GameText("Bench Delayed Loop"));
        waiting->AddComponent<Game::ComBoAnimAtionHelperObject>()->timeset = 1.0e6f;
        g_Parts.objects.push_back(waiting);
        if (KestoEngine::GameObject* controller = Find("World Manager"))
            if (auto* world = controller->GetComponent<Game::WorldManager>())
                g_Parts.combo = world->comboanimation;
    }
    for (KestoEngine::GameObject* object : g_Parts.objects)
        object->SetActive(on);
    if (g_Parts.combo != nullptr)
    {
        // A step far ahead in the one timer slot: it counts down every frame and never runs.
        g_Parts.combo->setDelayTime = on;
        g_Parts.combo->DelayTime = 1.0e6f;
    }
}

void OnFrame(PlayerLoopStep step)
{
    WorldSceneBlocks& m = g_Measure;
    if (step != PlayerLoopStep::TimeUpdate || m.done)
        return;
    const int started = m.Step();
    // The parts are made during the warm-up, so that no block counts their making.
    if (m.sceneFrame >= 0 && m.frame == m.sceneFrame + 2)
        SwitchParts(false);
    if (m.done)
        return;
    if (started >= 0)
        SwitchParts(started % 2 == 0);
    m.blocks.Restart();
}

OnOffFigures RunGame(const std::string& folder)
{
    return RunWorldBlocks(folder, g_Measure, kFrameTime, &OnFrame);
}

void BM_WorldAmbienceFrames(benchmark::State& state)
{
    ReportOnOffRun(state, "world-ambience", &RunGame, "moving_parts", "without_them", "ms_the_moving_parts_add");
}
BENCHMARK(BM_WorldAmbienceFrames)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
