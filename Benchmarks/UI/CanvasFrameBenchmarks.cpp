// A frame of the canvas manager's six steps over 100 root overlay canvases that did not change
// since the last frame, against the same steps with no canvas at all, in the same run. The
// target: the canvases' frame sends no transform notification and allocates nothing
// (the "notified" and "allocations" counters stay 0), so it costs only the walk of the list.
#include "Benchmarks/UI/UIBenchmarkEngine.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Textures/Screen/ScreenManager.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/RectTransform.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kCanvases = 100;

size_t s_Allocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

struct CanvasScene
{
    std::vector<GameObject*> gameObjects;
    std::vector<RectTransform*> rects;

    explicit CanvasScene(int count)
    {
        StartUIBenchmarkEngine();
        for (int i = 0; i < count; ++i)
        {
            auto* gameObject = NewUnawakenedEngineObject<GameObject>();
            auto* rect = NewUnawakenedEngineObject<RectTransform>();
            auto* canvas = NewUnawakenedEngineObject<Canvas>();
            canvas->SetRenderMode(Canvas::kScreenSpaceOverlay);
            canvas->SetSortingOrder(static_cast<int16_t>(i % 7));
            gameObject->AddComponentEntry(rect);
            gameObject->AddComponentEntry(canvas);
            gameObject->SetActive(true);
            gameObjects.push_back(gameObject);
            rects.push_back(rect);
        }
        // The first frame sizes every root; the measured ones find nothing to change.
        RunFrame();
        for (RectTransform* rect : rects)
            rect->SetHasChanged(false);
    }
    ~CanvasScene()
    {
        for (GameObject* gameObject : gameObjects)
            DestroyObjectChecked(gameObject, true);
    }

    static void RunFrame()
    {
        const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
        hooks.canvasRects();
        hooks.canvasCameraSpace();
        hooks.canvasWillRender();
        hooks.canvasWorldSubmit();
        hooks.canvasCameraSubmit();
        hooks.canvasOverlays();
    }

    int Notified() const
    {
        int notified = 0;
        for (const RectTransform* rect : rects)
            notified += rect->GetHasChanged() ? 1 : 0;
        return notified;
    }
};

void RunFrames(benchmark::State& state, int canvases)
{
    CanvasScene scene(canvases);
    s_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
        CanvasScene::RunFrame();
    SetAllocationObserver(nullptr);
    state.counters["canvases"] = static_cast<double>(GetCanvasManager().GetCanvases().size());
    state.counters["notified"] = static_cast<double>(scene.Notified());
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_Allocations), benchmark::Counter::kAvgIterations);
}

void BM_FrameOfUnchangedRootCanvases(benchmark::State& state)
{
    RunFrames(state, kCanvases);
}
BENCHMARK(BM_FrameOfUnchangedRootCanvases);

void BM_FrameWithoutCanvases(benchmark::State& state)
{
    RunFrames(state, 0);
}
BENCHMARK(BM_FrameWithoutCanvases);
} // namespace
