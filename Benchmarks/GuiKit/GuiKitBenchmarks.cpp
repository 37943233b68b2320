// A GUI manager's frame over 500 controls (50 panels of 9 buttons under "UI Root": the render
// order rebuilt, one press point hit-tested, 50 tweens stepped) against the same frame of an
// empty manager in the same run. The collector's byte count shows that, once built, a frame
// allocates nothing on the managed heap.
#include "Benchmarks/Support/BenchScriptEngine.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/GuiKitRegistration.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfTweenPlayableBase.h"
#include "Kits/Lintra/BoehmGC.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <benchmark/benchmark.h>

#include <gc.h>

namespace
{
constexpr int kPanels = 50;
constexpr int kButtonsPerPanel = 9;
constexpr int kTweens = 50;

void StartGuiEngine()
{
    static const bool started = [] {
        RegisterGuiKit();
        StartBenchScriptEngine();
        return true;
    }();
    (void)started;
}

KestoEngine::GameObject* NewObject(const char* name, KestoEngine::GameObject* parent)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(lintra::NewStringUTF8(name));
    if (parent != nullptr)
        object->get_transform()->SetParent(parent->get_transform(), false);
    return object;
}

// The GUI of one benchmark; the scene's native objects keep the managed ones alive, and the
// handles keep what the frame needs.
struct BenchGui
{
    uint32_t manager = 0;
    std::vector<uint32_t> tweens;
};

BenchGui BuildGui(int panels)
{
    BenchGui gui;
    KestoEngine::GameObject* root = NewObject("UI Root", nullptr);
    dfGUIManager* manager = root->AddComponent<dfGUIManager>();
    gui.manager = lintra::GCHandleNew(manager);
    for (int p = 0; p < panels; ++p)
    {
        KestoEngine::GameObject* panelObject = NewObject("Panel", root);
        dfPanel* panel = panelObject->AddComponent<dfPanel>();
        panel->set_Size(KestoEngine::Vector2(64.0f, 96.0f));
        panel->set_RelativePosition(KestoEngine::Vector3(static_cast<float>(p % 10) * 64.0f, static_cast<float>(p / 10) * 96.0f, 0.0f));
        panel->set_ZOrder(panels - p);
        for (int b = 0; b < kButtonsPerPanel; ++b)
        {
            dfButton* button = NewObject("Button", panelObject)->AddComponent<dfButton>();
            button->set_Size(KestoEngine::Vector2(20.0f, 30.0f));
            button->set_RelativePosition(KestoEngine::Vector3(static_cast<float>(b % 3) * 21.0f, static_cast<float>(b / 3) * 31.0f, 0.0f));
            button->set_ZOrder(b % 4);
        }
    }
    for (int t = 0; t < (panels > 0 ? kTweens : 0); ++t)
    {
        auto* tween = root->AddComponent<dfTweenFloat>();
        tween->set_Target(manager->GetRenderOrder()->get_Item(t % manager->GetRenderOrder()->get_Count()));
        tween->set_Length(1.0e9f);
        tween->set_EndValue(1.0f);
        tween->Play();
        gui.tweens.push_back(lintra::GCHandleNew(tween));
    }
    return gui;
}

void RunGuiFrames(benchmark::State& state, int panels)
{
    StartGuiEngine();
    const BenchGui gui = BuildGui(panels);
    auto* manager = static_cast<dfGUIManager*>(lintra::GCHandleGetTarget(gui.manager));
    std::vector<dfTweenPlayableBase*> tweens;
    for (uint32_t handle : gui.tweens)
        tweens.push_back(static_cast<dfTweenPlayableBase*>(lintra::GCHandleGetTarget(handle)));
    // A point inside the last panel's middle button.
    const KestoEngine::Vector2 press(-320.0f + 9.0f * 64.0f + 30.0f, 480.0f - 4.0f * 96.0f - 45.0f);
    // The first frame builds the manager's lists.
    manager->GetRenderOrder();
    manager->HitTest(press);
    const size_t before = GC_get_total_bytes();
    int64_t frames = 0;
    for (auto _ : state)
    {
        lintra::List<dfControl*>* order = manager->GetRenderOrder();
        benchmark::DoNotOptimize(manager->HitTest(press));
        for (dfTweenPlayableBase* tween : tweens)
            tween->Advance(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(order->get_Count());
        ++frames;
    }
    const size_t allocated = GC_get_total_bytes() - before;
    state.counters["controls"] = static_cast<double>(manager->GetRenderOrder()->get_Count());
    state.counters["managed_bytes_per_frame"] = frames > 0 ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
    if (allocated != 0)
        state.SkipWithError("a GUI frame allocated on the managed heap");
    KestoEngine::Object::DestroyImmediate(manager->get_gameObject());
    lintra::GCHandleFree(gui.manager);
    for (uint32_t handle : gui.tweens)
        lintra::GCHandleFree(handle);
}

void BM_GuiFrameEmptyManager(benchmark::State& state)
{
    RunGuiFrames(state, 0);
}

void BM_GuiFrame500Controls(benchmark::State& state)
{
    RunGuiFrames(state, kPanels);
}
} // namespace

BENCHMARK(BM_GuiFrameEmptyManager);
BENCHMARK(BM_GuiFrame500Controls);
