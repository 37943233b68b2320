// The world map's frames in the built game (kesto-content's game, played headless by the player
// in a child process): the 25 tiles, the camera following two moving fingers (pan and pinch) and
// the HUD fading in, against frames of the same scene with the world's controller, its tiles, the
// camera's manager and the HUD switched off, in blocks that take turns in one run. Figures: the
// main thread's processor time a frame (median of each), the difference, and the managed bytes
// the world's frames allocate (which must be none). The world should add under 1 ms a frame.
#include "Benchmarks/Sample/ReversiSceneBlocks.h"
#include "Benchmarks/Sample/WorldSceneBlocks.h"
#include "Game/Shell/GameLog.h"
#include "Game/World/CameraManager.h"
#include "Game/World/WorldManager.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/Host/HostInput.h"
#include "Kits/Host/HostSystem.h"
#include "Runtime/Player/PlayerLoop.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace
{
constexpr int kWarmUpFrames = 60;
constexpr int kBlockFrames = 100;
constexpr int kBlocks = 8; // taking turns: the world on, off, ...
constexpr const char* kFrameTime = "0.05";


WorldSceneBlocks g_Measure{kWarmUpFrames, kBlockFrames, kBlocks};

KestoEngine::GameObject* Find(const std::string& path)
{
    return KestoEngine::GameObject::Find(Game::GameText(path));
}

void Finger(HostInputEventKind kind, int id, float x, float y)
{
    HostInputEvent event;
    event.kind = kind;
    event.id = id;
    event.x = x;
    event.y = y;
    event.time = HostMonotonicSeconds();
    GetHostInput().Inject(event);
}

// Two fingers circling apart and together around the screen's middle.
void MoveFingers(int frame, HostInputEventKind kind)
{
    const float turn = static_cast<float>(frame) * 0.08f;
    const float spread = 120.0f + 60.0f * std::sin(turn * 0.5f);
    for (int id = 0; id < 2; ++id)
    {
        const float side = id == 0 ? -1.0f : 1.0f;
        Finger(kind, id, 375.0f + side * spread * std::cos(turn), 667.0f + side * spread * std::sin(turn));
    }
}

// The world's own parts on or off; the found objects are kept, as inactive ones cannot be found.
void SwitchWorld(bool on)
{
    static KestoEngine::GameObject* s_Parts[Game::WorldManager::kTileCount + 1] = {};
    static Game::WorldManager* s_World = nullptr;
    if (s_World == nullptr)
    {
        KestoEngine::GameObject* controller = Find("World Manager");
        s_World = controller != nullptr ? controller->GetComponent<Game::WorldManager>() : nullptr;
        if (s_World == nullptr)
            return;
        s_Parts[0] = controller;
        for (int id = 0; id < Game::WorldManager::kTileCount; ++id)
            s_Parts[id + 1] = s_World->tiles->At(id);
    }
    for (KestoEngine::GameObject* part : s_Parts)
        if (part != nullptr)
            part->SetActive(on);
    if (s_World->camMan != nullptr)
        s_World->camMan->set_enabled(on);
    if (s_World->hud != nullptr)
    {
        s_World->hud->set_IsVisible(on);
        s_World->hud->set_Opacity(0.0f);
    }
}

void OnFrame(PlayerLoopStep step)
{
    WorldSceneBlocks& m = g_Measure;
    if (step != PlayerLoopStep::TimeUpdate || m.done)
        return;
    const int started = m.Step();
    if (m.done)
        return;
    if (started >= 0)
    {
        // The fingers of the block before lift before the world switches.
        if (m.block >= 0 && m.block % 2 == 0)
            MoveFingers(m.frame, HostInputEventKind::TouchUp);
        m.block = started;
        SwitchWorld(started % 2 == 0);
        if (started % 2 == 0)
            MoveFingers(m.frame, HostInputEventKind::TouchDown);
    }
    else if (m.block >= 0 && m.block % 2 == 0)
    {
        MoveFingers(m.frame, HostInputEventKind::TouchMove);
    }
    m.blocks.Restart();
}

OnOffFigures RunGame(const std::string& folder)
{
    if (!RunHeadlessPlayerFrames(folder, g_Measure.TotalFrames(), kFrameTime,
                                 &OnFrame))
        return {};
    return OnOffFiguresOf(g_Measure.blocks);
}

void BM_WorldFramesWithTwoMovingFingers(benchmark::State& state)
{
    ReportOnOffRun(state, "world-fingers", &RunGame, "world", "empty_scene", "ms_the_world_adds");
}
BENCHMARK(BM_WorldFramesWithTwoMovingFingers)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
