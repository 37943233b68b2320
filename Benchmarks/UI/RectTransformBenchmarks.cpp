// Layout passes write the same values again and again: setting 10,000 rect transforms to values
// within the setters' tolerance must cost no more than the comparisons themselves (no rectangle
// update runs), shown against a loop of the bare comparisons over the same values.
// Resizing the root of a 1,000-node tree whose children's anchors coincide at the root's pivot
// updates one level only (no child's rectangle or position depends on the root's size), shown
// against a transform move of the same tree, which reaches every node.
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/UI/RectTransform.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kRects = 10000;
constexpr int kTreeChildren = 9;
constexpr int kTreeDepth = 111;

RectTransform* MakeRect()
{
    RectTransform* rect = ConstructEngineObject<RectTransform>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(rect);
    rect->Reset();
    return rect;
}

void Link(RectTransform* parent, RectTransform* child)
{
    child->SetParentLinkInternal(parent);
    parent->AppendChildEntry(child);
}

struct RectRow
{
    std::vector<RectTransform*> rects;
    std::vector<Vector2f> nearly;

    RectRow()
    {
        for (int i = 0; i < kRects; ++i)
        {
            RectTransform* rect = MakeRect();
            const Vector2f position(static_cast<float>(i % 640), static_cast<float>(i / 640));
            rect->SetAnchoredPosition(position);
            rect->GetRect();
            rects.push_back(rect);
            nearly.emplace_back(position.x + 2e-5f, position.y - 2e-5f);
        }
    }
    ~RectRow()
    {
        for (RectTransform* rect : rects)
            DeleteObject(rect);
    }
};

void BM_SetWithinTolerance(benchmark::State& state)
{
    RectRow row;
    for (auto _ : state)
    {
        for (int i = 0; i < kRects; ++i)
            row.rects[i]->SetAnchoredPosition(row.nearly[i]);
        benchmark::ClobberMemory();
    }
    int64_t moved = 0;
    for (int i = 0; i < kRects; ++i)
        moved += row.rects[i]->GetAnchoredPosition() == row.nearly[i] ? 1 : 0;
    state.counters["stored"] = static_cast<double>(moved);
    state.SetItemsProcessed(state.iterations() * kRects);
}
BENCHMARK(BM_SetWithinTolerance);

void BM_BareComparisons(benchmark::State& state)
{
    RectRow row;
    for (auto _ : state)
    {
        int equal = 0;
        for (int i = 0; i < kRects; ++i)
            equal += IsWithinRectTolerance(row.rects[i]->GetAnchoredPosition(), row.nearly[i]) ? 1 : 0;
        benchmark::DoNotOptimize(equal);
    }
    state.SetItemsProcessed(state.iterations() * kRects);
}
BENCHMARK(BM_BareComparisons);

// A root with nine children anchored at its centre, each the top of a chain of 111 rect
// transforms stretched over their parents: 1,000 nodes.
struct RectTree
{
    std::vector<RectTransform*> nodes;
    RectTransform* root = nullptr;

    RectTree()
    {
        root = MakeRect();
        nodes.push_back(root);
        for (int c = 0; c < kTreeChildren; ++c)
        {
            RectTransform* parent = MakeRect();
            Link(root, parent);
            nodes.push_back(parent);
            for (int d = 1; d < kTreeDepth; ++d)
            {
                RectTransform* child = MakeRect();
                child->SetAnchorMin(Vector2f(0.0f, 0.0f));
                child->SetAnchorMax(Vector2f(1.0f, 1.0f));
                child->SetSizeDelta(Vector2f(-2.0f, -2.0f));
                Link(parent, child);
                nodes.push_back(child);
                parent = child;
            }
        }
        for (RectTransform* node : nodes)
            node->UpdateRectAndNotify();
    }
    ~RectTree()
    {
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            DeleteObject(*it);
    }
};

void BM_ResizeRootOfCoincidingChildren(benchmark::State& state)
{
    RectTree tree;
    float width = 400.0f;
    for (auto _ : state)
    {
        width = width == 400.0f ? 500.0f : 400.0f;
        tree.root->SetSizeDelta(Vector2f(width, 300.0f));
    }
    state.counters["nodes"] = static_cast<double>(tree.nodes.size());
}
BENCHMARK(BM_ResizeRootOfCoincidingChildren);

void BM_MoveRootTransform(benchmark::State& state)
{
    RectTree tree;
    float x = 0.0f;
    for (auto _ : state)
    {
        x = x == 0.0f ? 1.0f : 0.0f;
        tree.root->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
    }
    state.counters["nodes"] = static_cast<double>(tree.nodes.size());
}
BENCHMARK(BM_MoveRootTransform);
} // namespace
