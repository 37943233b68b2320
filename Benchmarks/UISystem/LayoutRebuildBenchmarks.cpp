// The layout of 500 elements in nested groups (a column of 25 rows of 19 cells each): a frame
// without marks runs no pass and allocates nothing, and a full rebuild after the first
// allocates nothing on the managed heap either (pooled component lists, plain pass functions),
// timed against that first rebuild, which the run measures once as first_rebuild_us.
#include "Benchmarks/Support/BenchScriptEngine.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Layout/HorizontalLayoutGroup.h"
#include "UI/Layout/LayoutElement.h"
#include "UI/Layout/LayoutRebuilder.h"
#include "UI/Layout/VerticalLayoutGroup.h"
#include "UI/UIRegistration.h"

#include <benchmark/benchmark.h>

#include <gc.h>

#include <chrono>

namespace
{
constexpr int kRows = 25;
constexpr int kCellsPerRow = 19; // 25 row groups and 475 cells: 500 elements under the column

// Counts the horizontal calculations of the root, one per pass over the tree.
struct PassCounter : KestoEngine::UI::LayoutElement
{
    LINTRA_OBJECT(PassCounter, KestoEngine::UI::LayoutElement)
    static int64_t s_Passes;
    void CalculateLayoutInputHorizontal() override { ++s_Passes; }
};
int64_t PassCounter::s_Passes = 0;

// clang-format off
LINTRA_CLASS(PassCounter, "Assembly-CSharp.dll", "", "PassCounter", KestoEngine::UI::LayoutElement, lintra::kClassPublic)
    LINTRA_VIRTUAL(CalculateLayoutInputHorizontal, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

KestoEngine::GameObject* NewObject(const char* name, KestoEngine::GameObject* parent)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(lintra::NewStringUTF8(name));
    object->AddComponent(lintra::NewStringUTF8("RectTransform"));
    if (parent != nullptr)
        object->get_transform()->SetParent(parent->get_transform(), false);
    return object;
}

struct Tree
{
    uint32_t rootHandle = 0;
    KestoEngine::GameObject* Root() { return static_cast<KestoEngine::GameObject*>(lintra::GCHandleGetTarget(rootHandle)); }
    KestoEngine::RectTransform* RootRect() { return lintra::As<KestoEngine::RectTransform>(Root()->get_transform()); }
};

Tree BuildTree()
{
    KestoEngine::UI::RegisterUISystem();
    StartBenchScriptEngine();
    Tree tree;
    KestoEngine::GameObject* root = NewObject("Column", nullptr);
    tree.rootHandle = lintra::GCHandleNew(root);
    root->AddComponent<KestoEngine::UI::VerticalLayoutGroup>()->set_spacing(2.0f);
    root->AddComponent<PassCounter>();
    lintra::As<KestoEngine::RectTransform>(root->get_transform())->set_sizeDelta(KestoEngine::Vector2(1024.0f, 768.0f));
    for (int r = 0; r < kRows; ++r)
    {
        KestoEngine::GameObject* row = NewObject("Row", root);
        row->AddComponent<KestoEngine::UI::HorizontalLayoutGroup>()->set_spacing(1.0f);
        for (int c = 0; c < kCellsPerRow; ++c)
        {
            auto* cell = NewObject("Cell", row)->AddComponent<KestoEngine::UI::LayoutElement>();
            cell->set_minWidth(10.0f + static_cast<float>(c));
            cell->set_preferredWidth(40.0f);
            cell->set_preferredHeight(20.0f);
        }
    }
    return tree;
}

void BM_LayoutFrameWithoutMarks(benchmark::State& state)
{
    Tree tree = BuildTree();
    KestoEngine::Canvas::SendWillRenderCanvases();
    PassCounter::s_Passes = 0;
    const size_t before = GC_get_total_bytes();
    int64_t frames = 0;
    for (auto _ : state)
    {
        KestoEngine::Canvas::SendWillRenderCanvases();
        ++frames;
    }
    const size_t allocated = GC_get_total_bytes() - before;
    state.counters["passes_per_frame"] = frames > 0 ? static_cast<double>(PassCounter::s_Passes) / static_cast<double>(frames) : 0.0;
    state.counters["managed_bytes_per_frame"] = frames > 0 ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
    if (PassCounter::s_Passes != 0)
        state.SkipWithError("a frame without marks ran a layout pass");
    KestoEngine::Object::DestroyImmediate(tree.Root());
    lintra::GCHandleFree(tree.rootHandle);
}

void BM_LayoutFullRebuildOf500(benchmark::State& state)
{
    Tree tree = BuildTree();
    auto* rebuilder = lintra::New<KestoEngine::UI::LayoutRebuilder>(&lintra::ClassStorage<KestoEngine::UI::LayoutRebuilder>());
    rebuilder->ctor(tree.RootRect());
    const uint32_t rebuilderHandle = lintra::GCHandleNew(rebuilder);
    // The first rebuild fills the pools and places every child for the first time.
    const auto firstStart = std::chrono::steady_clock::now();
    rebuilder->Rebuild(KestoEngine::UI::CanvasUpdate::Layout);
    const auto firstEnd = std::chrono::steady_clock::now();
    state.counters["first_rebuild_us"] = std::chrono::duration<double, std::micro>(firstEnd - firstStart).count();

    PassCounter::s_Passes = 0;
    const size_t before = GC_get_total_bytes();
    int64_t rebuilds = 0;
    for (auto _ : state)
    {
        rebuilder->Rebuild(KestoEngine::UI::CanvasUpdate::Layout);
        ++rebuilds;
    }
    const size_t allocated = GC_get_total_bytes() - before;
    state.counters["passes_per_rebuild"] = rebuilds > 0 ? static_cast<double>(PassCounter::s_Passes) / static_cast<double>(rebuilds) : 0.0;
    state.counters["managed_bytes_per_rebuild"] = rebuilds > 0 ? static_cast<double>(allocated) / static_cast<double>(rebuilds) : 0.0;
    if (allocated != 0)
        state.SkipWithError("a full rebuild after the first allocated on the managed heap");
    lintra::GCHandleFree(rebuilderHandle);
    KestoEngine::Object::DestroyImmediate(tree.Root());
    lintra::GCHandleFree(tree.rootHandle);
}
} // namespace

BENCHMARK(BM_LayoutFrameWithoutMarks);
BENCHMARK(BM_LayoutFullRebuildOf500)->Unit(benchmark::kMicrosecond);
