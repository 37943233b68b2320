// The controls' frame: a screen of 100 idle buttons and a scroll view coasting (kicked again each
// time it comes to rest) allocates nothing on the managed heap per frame, with its scroll bar
// kept in step. And the automatic navigation's spatial search over 500 enabled selectables,
// timed against a bare loop scoring the same positions in the same run.
#include "Benchmarks/Support/BenchScriptEngine.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/TimeManager.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Rect.h"
#include "UI/Controls/Button.h"
#include "UI/Controls/ScrollRect.h"
#include "UI/Controls/Scrollbar.h"
#include "UI/Core/Image.h"
#include "UI/UIRegistration.h"

#include <benchmark/benchmark.h>

#include <gc.h>

#include <limits>
#include <vector>

namespace
{
using KestoEngine::GameObject;
using KestoEngine::RectTransform;
using KestoEngine::Vector2;
using KestoEngine::Vector3;
using KestoEngine::UI::Selectable;

constexpr double kFrameSeconds = 1.0 / 60.0;

// The player's clock, advanced by whole frames.
struct FrameClock
{
    double now = 0.0;
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;

    static double Now(void* user) { return static_cast<FrameClock*>(user)->now; }

    void Start()
    {
        time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        time->SetRealtimeClock(RealtimeClock{&Now, this});
        time->ResetTime();
        SetGlobalManager(kTimeManagerSlot, time);
        calls = static_cast<DelayedCallManager*>(
            ClassRegistry::CreateObject(DelayedCallManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        SetGlobalManager(kDelayedCallManagerSlot, calls);
    }

    // Time, then the coroutines, as the player's frame starts.
    void Step()
    {
        now += kFrameSeconds;
        time->Update();
        calls->Update(kRunDynamicFrameRate);
    }
};

void StartUIEngine()
{
    KestoEngine::UI::RegisterUISystem();
    StartBenchScriptEngine();
}

GameObject* NewObject(const char* name, GameObject* parent)
{
    auto* object = lintra::New<GameObject>(&lintra::ClassStorage<GameObject>());
    object->ctor(lintra::NewStringUTF8(name));
    object->AddComponent(lintra::NewStringUTF8("RectTransform"));
    if (parent != nullptr)
        object->get_transform()->SetParent(parent->get_transform(), false);
    return object;
}

KestoEngine::UI::Image* NewImage(const char* name, GameObject* parent, Vector2 position, Vector2 size)
{
    auto* image = NewObject(name, parent)->AddComponent<KestoEngine::UI::Image>();
    RectTransform* rect = image->get_rectTransform();
    rect->set_anchorMin(Vector2(0.0f, 0.0f));
    rect->set_anchorMax(Vector2(0.0f, 0.0f));
    rect->set_pivot(Vector2(0.0f, 0.0f));
    rect->set_anchoredPosition(position);
    rect->set_sizeDelta(size);
    return image;
}

// `count` buttons in rows of 25 on a new overlay canvas.
GameObject* NewButtonGrid(int count)
{
    GameObject* root = NewObject("Canvas", nullptr);
    root->AddComponent(lintra::NewStringUTF8("Canvas"));
    for (int i = 0; i < count; ++i)
    {
        const Vector2 at(24.0f * static_cast<float>(i % 25), 24.0f * static_cast<float>(i / 25));
        KestoEngine::UI::Image* image = NewImage("Button", root, at, Vector2(20.0f, 20.0f));
        image->get_gameObject()->AddComponent<KestoEngine::UI::Button>()->set_targetGraphic(image);
    }
    return root;
}

// A 200 x 200 view over a column of 20 rows, with a vertical scroll bar.
KestoEngine::UI::ScrollRect* NewScrollView(GameObject* canvas)
{
    KestoEngine::UI::Image* view = NewImage("Scroll View", canvas, Vector2(620.0f, 0.0f), Vector2(200.0f, 200.0f));
    GameObject* content = NewObject("Content", view->get_gameObject());
    auto* contentRect = static_cast<RectTransform*>(content->get_transform());
    contentRect->set_anchorMin(Vector2(0.0f, 1.0f));
    contentRect->set_anchorMax(Vector2(1.0f, 1.0f));
    contentRect->set_pivot(Vector2(0.5f, 1.0f));
    contentRect->set_anchoredPosition(Vector2(0.0f, 0.0f));
    contentRect->set_sizeDelta(Vector2(0.0f, 4000.0f));
    for (int row = 0; row < 20; ++row)
        NewImage("Row", content, Vector2(0.0f, 200.0f * static_cast<float>(row)), Vector2(200.0f, 180.0f));
    KestoEngine::UI::Image* barBody = NewImage("Scrollbar", canvas, Vector2(824.0f, 0.0f), Vector2(10.0f, 200.0f));
    GameObject* area = NewObject("Sliding Area", barBody->get_gameObject());
    auto* areaRect = static_cast<RectTransform*>(area->get_transform());
    areaRect->set_anchorMin(Vector2(0.0f, 0.0f));
    areaRect->set_anchorMax(Vector2(1.0f, 1.0f));
    areaRect->set_sizeDelta(Vector2(0.0f, 0.0f));
    KestoEngine::UI::Image* handle = NewImage("Handle", area, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f));
    auto* bar = barBody->get_gameObject()->AddComponent<KestoEngine::UI::Scrollbar>();
    bar->set_handleRect(handle->get_rectTransform());
    bar->set_direction(KestoEngine::UI::Scrollbar::Direction::BottomToTop);
    auto* scroll = view->get_gameObject()->AddComponent<KestoEngine::UI::ScrollRect>();
    scroll->set_content(contentRect);
    scroll->set_horizontal(false);
    scroll->set_verticalScrollbar(bar);
    return scroll;
}

void BM_IdleButtonsAndACoastingScrollViewFrame(benchmark::State& state)
{
    StartUIEngine();
    FrameClock clock;
    clock.Start();
    GameObject* canvas = NewButtonGrid(100);
    const uint32_t scrollHandle = lintra::GCHandleNew(NewScrollView(canvas));
    auto* scroll = static_cast<KestoEngine::UI::ScrollRect*>(lintra::GCHandleGetTarget(scrollHandle));
    // The first frames run the layout rebuild, let the clock measure real frames and make the
    // events' argument boxes, which later invocations fill again.
    scroll->set_velocity(Vector2(0.0f, 100.0f));
    for (int frame = 0; frame < 6; ++frame)
    {
        clock.Step();
        scroll->LateUpdate();
        KestoEngine::Canvas::SendWillRenderCanvases();
    }
    float kick = 600.0f;
    int64_t frames = 0;
    int64_t coasting = 0;
    const size_t before = GC_get_total_bytes();
    for (auto _ : state)
    {
        // Flung up, then back down, each time it comes to rest, so that it never reaches an end.
        if (scroll->get_velocity() == Vector2(0.0f, 0.0f))
        {
            scroll->set_velocity(Vector2(0.0f, kick));
            kick = -kick;
        }
        clock.Step();
        scroll->LateUpdate();
        KestoEngine::Canvas::SendWillRenderCanvases();
        coasting += scroll->get_velocity() != Vector2(0.0f, 0.0f) ? 1 : 0;
        ++frames;
    }
    const size_t allocated = GC_get_total_bytes() - before;
    state.counters["managed_bytes_per_frame"] = frames > 0 ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
    state.counters["coasting_frames"] = frames > 0 ? static_cast<double>(coasting) / static_cast<double>(frames) : 0.0;
    if (allocated != 0)
        state.SkipWithError("an idle screen with a coasting scroll view allocated on the managed heap");
    lintra::GCHandleFree(scrollHandle);
    KestoEngine::Object::DestroyImmediate(canvas);
    SetGlobalManager(kDelayedCallManagerSlot, nullptr);
    SetGlobalManager(kTimeManagerSlot, nullptr);
    DeleteObject(clock.calls);
    DeleteObject(clock.time);
}

constexpr int kNavigationSelectables = 500;

// 500 enabled buttons on a canvas, the one navigated from in the middle of the grid.
struct NavigationScene
{
    uint32_t canvas = 0;
    uint32_t from = 0;
};

NavigationScene MakeNavigationScene()
{
    StartUIEngine();
    GameObject* root = NewButtonGrid(kNavigationSelectables);
    lintra::List<Selectable*>* all = Selectable::get_allSelectables();
    Selectable* from = all->get_Item(all->get_Count() / 2 + 12);
    return {lintra::GCHandleNew(root), lintra::GCHandleNew(from)};
}

void FreeNavigationScene(const NavigationScene& scene)
{
    KestoEngine::Object::DestroyImmediate(static_cast<GameObject*>(lintra::GCHandleGetTarget(scene.canvas)));
    lintra::GCHandleFree(scene.canvas);
    lintra::GCHandleFree(scene.from);
}

void BM_FindSelectableOver500Selectables(benchmark::State& state)
{
    const NavigationScene scene = MakeNavigationScene();
    auto* from = static_cast<Selectable*>(lintra::GCHandleGetTarget(scene.from));
    const Vector3 directions[] = {Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f),
                                  Vector3(0.0f, -1.0f, 0.0f)};
    int64_t searches = 0;
    int64_t found = 0;
    for (auto _ : state)
    {
        Selectable* best = from->FindSelectable(directions[searches++ & 3]);
        found += best != nullptr ? 1 : 0;
        benchmark::DoNotOptimize(best);
    }
    state.counters["found"] = searches > 0 ? static_cast<double>(found) / static_cast<double>(searches) : 0.0;
    FreeNavigationScene(scene);
}

// The same scoring over the same world-space centres, read once into a plain array.
void BM_BareLoopScoringThe500Positions(benchmark::State& state)
{
    const NavigationScene scene = MakeNavigationScene();
    auto* from = static_cast<Selectable*>(lintra::GCHandleGetTarget(scene.from));
    std::vector<Vector3> centres;
    lintra::List<Selectable*>* all = Selectable::get_allSelectables();
    for (int32_t i = 0; i < all->get_Count(); ++i)
    {
        auto* rect = static_cast<RectTransform*>(all->get_Item(i)->get_transform());
        const Vector2 c = rect->get_rect().get_center();
        centres.push_back(rect->TransformPoint(Vector3(c.x, c.y, 0.0f)));
    }
    auto* fromRect = static_cast<RectTransform*>(from->get_transform());
    const Vector2 fromCentre = fromRect->get_rect().get_center();
    const Vector3 origin = fromRect->TransformPoint(Vector3(fromCentre.x, fromCentre.y, 0.0f));
    const Vector3 directions[] = {Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f),
                                  Vector3(0.0f, -1.0f, 0.0f)};
    int64_t searches = 0;
    for (auto _ : state)
    {
        const Vector3 dir = directions[searches++ & 3];
        int best = -1;
        float bestScore = -std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < centres.size(); ++i)
        {
            const Vector3 v = centres[i] - origin;
            const float dot = Vector3::Dot(dir, v);
            if (dot <= 0.0f)
                continue;
            const float score = dot / v.get_sqrMagnitude();
            if (score > bestScore)
            {
                best = static_cast<int>(i);
                bestScore = score;
            }
        }
        benchmark::DoNotOptimize(best);
    }
    FreeNavigationScene(scene);
}
} // namespace

BENCHMARK(BM_IdleButtonsAndACoastingScrollViewFrame);
BENCHMARK(BM_FindSelectableOver500Selectables);
BENCHMARK(BM_BareLoopScoringThe500Positions);
