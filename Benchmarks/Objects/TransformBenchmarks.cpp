// World positions and world matrices of 10,000 transforms, in a deep hierarchy (100 chains of
// 100) and a wide one (one root with 9,999 children), and a move of the whole hierarchy with its
// matrices recomputed, against plain matrix products over the same parent order.
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kTransformCount = 10000;

struct Hierarchy
{
    // Parents before children.
    std::vector<Transform*> transforms;
    std::vector<int> parentIndex;
    std::vector<Transform*> roots;
};

Hierarchy MakeHierarchy(bool deep)
{
    Hierarchy hierarchy;
    for (int i = 0; i < kTransformCount; ++i)
    {
        Transform* transform = ConstructEngineObject<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        AssignNewInstanceID(transform);
        transform->Reset();
        transform->SetLocalTRS(Vector3f(0.01f * i, 1.0f, 0.0f), AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.001f * i),
                               Vector3f(1.0f, 1.0f, 1.0f));
        const int parent = deep ? (i % 100 == 0 ? -1 : i - 1) : (i == 0 ? -1 : 0);
        if (parent >= 0)
            transform->SetParent(hierarchy.transforms[parent], kDisableTransformMessages);
        else
            hierarchy.roots.push_back(transform);
        hierarchy.transforms.push_back(transform);
        hierarchy.parentIndex.push_back(parent);
    }
    return hierarchy;
}

void Destroy(Hierarchy& hierarchy)
{
    for (auto it = hierarchy.transforms.rbegin(); it != hierarchy.transforms.rend(); ++it)
        DeleteObject(*it);
}

void InvalidateAll(Hierarchy& hierarchy)
{
    for (Transform* root : hierarchy.roots)
        root->InvalidateCachesRecursive();
}

void BM_WorldPosition(benchmark::State& state)
{
    Hierarchy hierarchy = MakeHierarchy(state.range(0) != 0);
    for (auto _ : state)
    {
        Vector3f sum = Vector3f::zero;
        for (Transform* transform : hierarchy.transforms)
            sum += transform->GetPosition();
        benchmark::DoNotOptimize(sum);
    }
    Destroy(hierarchy);
}
BENCHMARK(BM_WorldPosition)->ArgName("deep")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_WorldMatrixFromInvalidCaches(benchmark::State& state)
{
    Hierarchy hierarchy = MakeHierarchy(state.range(0) != 0);
    Matrix4x4f matrix;
    for (auto _ : state)
    {
        state.PauseTiming();
        InvalidateAll(hierarchy);
        state.ResumeTiming();
        // Deepest first, so each query walks up to its root as a renderer's first query would.
        for (auto it = hierarchy.transforms.rbegin(); it != hierarchy.transforms.rend(); ++it)
            benchmark::DoNotOptimize((*it)->CalculateWorldMatrix(matrix));
    }
    Destroy(hierarchy);
}
BENCHMARK(BM_WorldMatrixFromInvalidCaches)->ArgName("deep")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_MoveHierarchyAndRecomputeMatrices(benchmark::State& state)
{
    Hierarchy hierarchy = MakeHierarchy(state.range(0) != 0);
    Matrix4x4f matrix;
    float x = 0.0f;
    for (auto _ : state)
    {
        x += 1.0f;
        for (Transform* root : hierarchy.roots)
            root->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
        for (Transform* transform : hierarchy.transforms)
            benchmark::DoNotOptimize(transform->CalculateWorldMatrix(matrix));
    }
    Destroy(hierarchy);
}
BENCHMARK(BM_MoveHierarchyAndRecomputeMatrices)->ArgName("deep")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The floor: one product per transform over prebuilt local matrices, parents first.
void BM_PlainMatrixMultiplyBaseline(benchmark::State& state)
{
    Hierarchy hierarchy = MakeHierarchy(state.range(0) != 0);
    std::vector<Matrix4x4f> locals(kTransformCount);
    std::vector<Matrix4x4f> worlds(kTransformCount);
    for (int i = 0; i < kTransformCount; ++i)
        hierarchy.transforms[i]->GetLocalMatrix(locals[i]);
    for (auto _ : state)
    {
        for (int i = 0; i < kTransformCount; ++i)
        {
            const int parent = hierarchy.parentIndex[i];
            worlds[i] = parent < 0 ? locals[i] : worlds[parent] * locals[i];
        }
        benchmark::DoNotOptimize(worlds.data());
    }
    Destroy(hierarchy);
}
BENCHMARK(BM_PlainMatrixMultiplyBaseline)->ArgName("deep")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
} // namespace
