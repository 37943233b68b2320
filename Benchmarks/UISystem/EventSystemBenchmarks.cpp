// The event system's frame with 200 graphics on an overlay canvas and one touch moving over them:
// once the pointer exists the frame allocates nothing on the managed heap. Timed against the
// graphic raycaster's cast alone over the same canvas in the same run.
#include "Benchmarks/Support/BenchScriptEngine.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraInternalCalls.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/UI/Canvas.h"
#include "ScriptingAPI/Application/Touch.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UI/Core/GraphicRaycaster.h"
#include "UI/Core/Image.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/EventSystems/TouchInputModule.h"
#include "UI/UIRegistration.h"

#include <benchmark/benchmark.h>

#include <gc.h>

#include <vector>

namespace
{
using KestoEngine::GameObject;
using KestoEngine::RectTransform;
using KestoEngine::Touch;
using KestoEngine::TouchPhase;
using KestoEngine::Vector2;
namespace EventSystems = KestoEngine::EventSystems;

constexpr int kGraphics = 200;
constexpr float kCell = 20.0f;

// One finger, moved along a row of the grid each frame, read by the touch module.
Touch s_Touch;

int32_t OneTouch()
{
    return 1;
}

Touch TheTouch(int32_t)
{
    return s_Touch;
}

// The screen the overlay canvas covers; the benchmark has no display.
int32_t ScreenWidth()
{
    return 640;
}

int32_t ScreenHeight()
{
    return 480;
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

struct Scene
{
    uint32_t canvas = 0;
    uint32_t raycaster = 0;
    uint32_t system = 0;
};

// An overlay canvas with a 20 x 10 grid of images and a raycaster, an event system with a touch
// module; the canvas is ordered as for drawing, so every image has its depth.
Scene MakeScene()
{
    KestoEngine::UI::RegisterUISystem();
    StartBenchScriptEngine();
    static const bool installed = [] {
        lintra::runtime_api_add_internal_call("KestoEngine.Input::get_touchCount()", reinterpret_cast<const void*>(&OneTouch));
        lintra::runtime_api_add_internal_call("KestoEngine.Input::GetTouch(System.Int32)", reinterpret_cast<const void*>(&TheTouch));
        lintra::runtime_api_add_internal_call("KestoEngine.Screen::get_width()", reinterpret_cast<const void*>(&ScreenWidth));
        lintra::runtime_api_add_internal_call("KestoEngine.Screen::get_height()", reinterpret_cast<const void*>(&ScreenHeight));
        return true;
    }();
    (void)installed;
    GameObject* root = NewObject("Canvas", nullptr);
    auto* canvas = lintra::As<KestoEngine::Canvas>(root->AddComponent(lintra::NewStringUTF8("Canvas")));
    auto* raycaster = root->AddComponent<KestoEngine::UI::GraphicRaycaster>();
    for (int i = 0; i < kGraphics; ++i)
    {
        auto* image = NewObject("Cell", root)->AddComponent<KestoEngine::UI::Image>();
        RectTransform* rect = image->get_rectTransform();
        rect->set_anchorMin(Vector2(0.0f, 0.0f));
        rect->set_anchorMax(Vector2(0.0f, 0.0f));
        rect->set_pivot(Vector2(0.0f, 0.0f));
        rect->set_anchoredPosition(Vector2(kCell * static_cast<float>(i % 20), kCell * static_cast<float>(i / 20)));
        rect->set_sizeDelta(Vector2(kCell, kCell));
    }
    KestoEngine::Canvas::SendWillRenderCanvases();
    ScriptingObjectToCanvas(canvas)->PrepareBatches();
    GameObject* systemObject = NewObject("Event System", nullptr);
    auto* system = systemObject->AddComponent<EventSystems::EventSystem>();
    systemObject->AddComponent<EventSystems::TouchInputModule>();
    return {lintra::GCHandleNew(canvas), lintra::GCHandleNew(raycaster), lintra::GCHandleNew(system)};
}

void FreeScene(const Scene& scene)
{
    auto* canvas = static_cast<KestoEngine::Canvas*>(lintra::GCHandleGetTarget(scene.canvas));
    auto* system = static_cast<EventSystems::EventSystem*>(lintra::GCHandleGetTarget(scene.system));
    KestoEngine::Object::DestroyImmediate(system->get_gameObject());
    KestoEngine::Object::DestroyImmediate(canvas->get_gameObject());
    for (uint32_t handle : {scene.canvas, scene.raycaster, scene.system})
        lintra::GCHandleFree(handle);
}

Vector2 PointerAt(int64_t frame)
{
    return Vector2(5.0f + static_cast<float>(frame % 380), 5.0f + kCell * static_cast<float>((frame / 380) % 10));
}

void BM_EventSystemUpdateOneMovingTouchOver200Graphics(benchmark::State& state)
{
    const Scene scene = MakeScene();
    auto* system = static_cast<EventSystems::EventSystem*>(lintra::GCHandleGetTarget(scene.system));
    s_Touch.m_FingerId = 0;
    s_Touch.m_Phase = TouchPhase::Began;
    s_Touch.m_Position = PointerAt(0);
    // The first frames make the module current and the pointer's record.
    for (int frame = 0; frame < 3; ++frame)
    {
        system->Update();
        s_Touch.m_Phase = TouchPhase::Moved;
        s_Touch.m_Position = PointerAt(frame + 1);
    }
    int64_t frames = 0;
    const size_t before = GC_get_total_bytes();
    for (auto _ : state)
    {
        s_Touch.m_Position = PointerAt(frames++);
        system->Update();
    }
    const size_t allocated = GC_get_total_bytes() - before;
    state.counters["managed_bytes_per_frame"] = frames > 0 ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
    if (allocated != 0)
        state.SkipWithError("a frame with an existing pointer allocated on the managed heap");
    FreeScene(scene);
}

void BM_GraphicRaycasterCastOver200Graphics(benchmark::State& state)
{
    const Scene scene = MakeScene();
    auto* raycaster = static_cast<KestoEngine::UI::GraphicRaycaster*>(lintra::GCHandleGetTarget(scene.raycaster));
    auto* system = static_cast<EventSystems::EventSystem*>(lintra::GCHandleGetTarget(scene.system));
    const uint32_t pointer = lintra::GCHandleNew(EventSystems::PointerEventData::New(system));
    const uint32_t results = lintra::GCHandleNew(lintra::List<EventSystems::RaycastResult>::New());
    auto* data = static_cast<EventSystems::PointerEventData*>(lintra::GCHandleGetTarget(pointer));
    auto* list = static_cast<lintra::List<EventSystems::RaycastResult>*>(lintra::GCHandleGetTarget(results));
    int64_t frames = 0;
    int64_t hits = 0;
    for (auto _ : state)
    {
        data->set_position(PointerAt(frames++));
        list->Clear();
        raycaster->Raycast(data, list);
        hits += list->get_Count();
    }
    state.counters["hits_per_cast"] = frames > 0 ? static_cast<double>(hits) / static_cast<double>(frames) : 0.0;
    lintra::GCHandleFree(pointer);
    lintra::GCHandleFree(results);
    FreeScene(scene);
}
} // namespace

BENCHMARK(BM_EventSystemUpdateOneMovingTouchOver200Graphics);
BENCHMARK(BM_GraphicRaycasterCastOver200Graphics);
