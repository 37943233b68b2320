// Binding a field through its class's sorted table against generating and walking the type tree
// for the same binding in the same run (the target: at least 20 times faster), and writing
// 1,000 bound floats back against a plain loop of the same stores (the target: within 2 times).
#include "Modules/Animation/AnimationBindingCache.h"
#include "Modules/Animation/AnimationPathHash.h"
#include "Modules/Animator/AnimatorBoundValues.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/GenerateTypeTree.h"
#include "Runtime/Serialize/TypeTree.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace
{
double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What binding without a table costs: the tree, then a hashing walk to the field.
const TypeTree* FindByHash(const TypeTree& node, uint32_t state, uint32_t hash)
{
    for (const TypeTree& child : node.m_Children)
    {
        const uint32_t childState = AppendNameHash(state, '.', child.m_Name);
        if (FinishPathHash(childState) == hash && PropertyKindFromTypeNode(child) != 0)
            return &child;
        if (const TypeTree* found = FindByHash(child, childState, hash))
            return found;
    }
    return nullptr;
}

void BM_TableBindAgainstTypeTreeWalk(benchmark::State& state)
{
    auto* transform = ConstructEngineObject<Transform>(kMemBaseObject, ObjectCreationMode::Default);
    transform->Reset();
    GenericBinding binding;
    binding.attribute = ComputeCrc32("m_LocalScale.z");
    binding.classID = Transform::kClassID;
    ClassPropertyTable* table = BuildClassPropertyTable(Transform::kClassID, nullptr, nullptr, *transform);
    double tableSeconds = 0.0;
    double treeSeconds = 0.0;
    constexpr int kBinds = 256;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBinds; ++i)
        {
            CurveTarget target;
            benchmark::DoNotOptimize(table->Bind(binding, *transform, reinterpret_cast<uint8_t*>(transform), target));
            benchmark::DoNotOptimize(target.address);
        }
        tableSeconds += Seconds(start);

        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBinds / 16; ++i)
        {
            TypeTree tree;
            GenerateTypeTree(*transform, tree, 0);
            benchmark::DoNotOptimize(FindByHash(tree, kPathHashRootState, binding.attribute));
        }
        treeSeconds += Seconds(start) * 16;
    }
    state.counters["table_ns_per_bind"] = tableSeconds * 1e9 / (static_cast<double>(state.iterations()) * kBinds);
    state.counters["tree_ns_per_bind"] = treeSeconds * 1e9 / (static_cast<double>(state.iterations()) * kBinds);
    state.counters["table_vs_tree"] = treeSeconds / tableSeconds;
    DestroyClassPropertyTable(table);
    DeleteObject(transform);
}
BENCHMARK(BM_TableBindAgainstTypeTreeWalk);

void BM_ApplyFloatValuesAgainstPlainStores(benchmark::State& state)
{
    constexpr uint32_t kCount = 1000;
    // A target whose awakening does nothing: the measure is the write-back's own cost.
    auto* target = ConstructEngineObject<TextAsset>(kMemBaseObject, ObjectCreationMode::Default);
    std::vector<float> fields(kCount);
    std::vector<CurveTarget> targets(kCount);
    for (uint32_t i = 0; i < kCount; ++i)
        targets[i] = {reinterpret_cast<uint64_t>(&fields[i]), kCurveTargetFloat, nullptr, target};
    AnimatorValueBindings bindings;
    bindings.floatValueCount = kCount;
    bindings.floatValues = targets.data();
    std::vector<float> inputs(kCount);
    kinetra::ValueArray values;
    values.m_FloatCount = kCount;
    values.m_FloatValues.Set(inputs.data());
    std::vector<float> plain(kCount);
    double applySeconds = 0.0;
    double plainSeconds = 0.0;
    float step = 0.0f;
    for (auto _ : state)
    {
        // New values every round, so that every store changes its field.
        step += 1.0f;
        for (uint32_t i = 0; i < kCount; ++i)
            inputs[i] = step + static_cast<float>(i);
        auto start = std::chrono::steady_clock::now();
        ApplyFloatValues(bindings, values);
        benchmark::ClobberMemory();
        applySeconds += Seconds(start);

        start = std::chrono::steady_clock::now();
        for (uint32_t i = 0; i < kCount; ++i)
        {
            const bool changed = plain[i] != inputs[i];
            plain[i] = inputs[i];
            benchmark::DoNotOptimize(changed);
        }
        benchmark::ClobberMemory();
        plainSeconds += Seconds(start);
    }
    state.counters["apply_ns_per_value"] = applySeconds * 1e9 / (static_cast<double>(state.iterations()) * kCount);
    state.counters["plain_ns_per_value"] = plainSeconds * 1e9 / (static_cast<double>(state.iterations()) * kCount);
    state.counters["plain_vs_apply"] = plainSeconds / applySeconds;
    DestructAndFreeObject(target);
}
BENCHMARK(BM_ApplyFloatValuesAgainstPlainStores);
} // namespace
