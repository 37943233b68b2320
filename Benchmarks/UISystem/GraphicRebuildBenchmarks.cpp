// The canvas update over 1,000 graphics on one canvas: with one graphic marked dirty per frame
// the update rebuilds that one alone, against all 1,000 marked in the same run. The collector's
// byte count shows that a steady frame allocates nothing on the managed heap (the vertex lists
// come from the pool, which hands out at least 300 vertices of room).
#include "Benchmarks/Support/BenchScriptEngine.h"
#include "Kits/Lintra/BoehmGC.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UI/Core/Graphic.h"
#include "UI/UIRegistration.h"

#include <benchmark/benchmark.h>

#include <gc.h>

#include <vector>

namespace
{
constexpr int kGraphics = 1000;

// A plain quad that counts its geometry rebuilds.
struct BenchQuad : KestoEngine::UI::Graphic
{
    LINTRA_OBJECT(BenchQuad, KestoEngine::UI::Graphic)
    static int64_t s_Rebuilds;
    void UpdateGeometry() override
    {
        ++s_Rebuilds;
        Graphic::UpdateGeometry();
    }
};
int64_t BenchQuad::s_Rebuilds = 0;

// clang-format off
LINTRA_CLASS(BenchQuad, "Assembly-CSharp.dll", "", "BenchQuad", KestoEngine::UI::Graphic, lintra::kClassPublic)
    LINTRA_VIRTUAL(UpdateGeometry, lintra::kMethodFamily)
LINTRA_END()
// clang-format on

void StartUIEngine()
{
    KestoEngine::UI::RegisterUISystem();
    StartBenchScriptEngine();
}

KestoEngine::GameObject* NewObject(const char* name, KestoEngine::GameObject* parent)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(lintra::NewStringUTF8(name));
    object->AddComponent(lintra::NewStringUTF8("RectTransform"));
    if (parent != nullptr)
        object->get_transform()->SetParent(parent->get_transform(), false);
    return object;
}

void RunUpdates(benchmark::State& state, int markedPerFrame)
{
    StartUIEngine();
    KestoEngine::GameObject* root = NewObject("Canvas", nullptr);
    root->AddComponent(lintra::NewStringUTF8("Canvas"));
    std::vector<uint32_t> handles;
    for (int i = 0; i < kGraphics; ++i)
    {
        BenchQuad* quad = NewObject("Quad", root)->AddComponent<BenchQuad>();
        quad->get_rectTransform()->set_sizeDelta(KestoEngine::Vector2(10.0f, 10.0f));
        handles.push_back(lintra::GCHandleNew(quad));
    }
    std::vector<BenchQuad*> quads;
    for (uint32_t handle : handles)
        quads.push_back(static_cast<BenchQuad*>(lintra::GCHandleGetTarget(handle)));
    // The first update builds every graphic once; a warm-up round marks each of them once more.
    KestoEngine::Canvas::SendWillRenderCanvases();
    for (BenchQuad* quad : quads)
        quad->SetVerticesDirty();
    KestoEngine::Canvas::SendWillRenderCanvases();
    auto* pool = KestoEngine::UI::Graphic::GetVboPool();
    auto* pooled = pool->Get();
    state.counters["pooled_capacity"] = pooled->get_Capacity();
    pool->Release(pooled);

    BenchQuad::s_Rebuilds = 0;
    const size_t before = GC_get_total_bytes();
    int64_t frames = 0;
    size_t next = 0;
    for (auto _ : state)
    {
        for (int m = 0; m < markedPerFrame; ++m)
        {
            quads[next]->SetVerticesDirty();
            next = (next + 1) % quads.size();
        }
        KestoEngine::Canvas::SendWillRenderCanvases();
        ++frames;
    }
    const size_t allocated = GC_get_total_bytes() - before;
    state.counters["rebuilds_per_frame"] = frames > 0 ? static_cast<double>(BenchQuad::s_Rebuilds) / static_cast<double>(frames) : 0.0;
    state.counters["managed_bytes_per_frame"] = frames > 0 ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
    if (allocated != 0)
        state.SkipWithError("a steady canvas update allocated on the managed heap");
    KestoEngine::Object::DestroyImmediate(root);
    for (uint32_t handle : handles)
        lintra::GCHandleFree(handle);
}

void BM_CanvasUpdateOneDirtyOf1000(benchmark::State& state)
{
    RunUpdates(state, 1);
}

void BM_CanvasUpdateAll1000Dirty(benchmark::State& state)
{
    RunUpdates(state, kGraphics);
}
} // namespace

BENCHMARK(BM_CanvasUpdateOneDirtyOf1000);
BENCHMARK(BM_CanvasUpdateAll1000Dirty);
