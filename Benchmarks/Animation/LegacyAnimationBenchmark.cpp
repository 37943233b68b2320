// One frame of 1,000 legacy Animation components of 4 playing looped states each, against
// AnimationState::UpdateTime alone on as many states in the same run (the target: per state
// within 2x of it), with the allocations of the component frames counted (the target: none).
#include "Modules/Animation/Animation.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr int kComponents = 1000;
constexpr int kStatesPerComponent = 4;
constexpr double kFrame = 1.0 / 60.0;

size_t s_Allocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

struct LegacyScene
{
    std::vector<AnimationClip*> clips;
    std::vector<Animation*> components;

    LegacyScene()
    {
        for (int c = 0; c < kStatesPerComponent; ++c)
        {
            auto* clip = ConstructEngineObject<AnimationClip>(kMemBaseObject, ObjectCreationMode::Default);
            AssignNewInstanceID(clip);
            FloatCurve curve;
            curve.attribute = "m_Value";
            const Keyframe keys[] = {Keyframe(0.0f, 0.0f), Keyframe(1.0f + 0.25f * c, 1.0f)};
            curve.curve.Assign(keys, keys + 2);
            clip->GetFloatCurves().push_back(curve);
            clip->SetWrapMode(2);
            clip->Awaken(AwakeMode::CreatedFromCode);
            clips.push_back(clip);
        }
        std::vector<PPtr<AnimationClip>> references(clips.begin(), clips.end());
        for (int i = 0; i < kComponents; ++i)
        {
            auto* animation = ConstructEngineObject<Animation>(kMemBaseObject, ObjectCreationMode::Default);
            AssignNewInstanceID(animation);
            animation->SetClips(references);
            animation->BuildStates();
            for (AnimationState* state : animation->GetStates())
            {
                state->SetEnabled(true);
                state->SetWeightImmediate(0.25f, false);
            }
            components.push_back(animation);
        }
    }
    ~LegacyScene()
    {
        for (Animation* animation : components)
            DeleteObject(animation);
        for (AnimationClip* clip : clips)
            DeleteObject(clip);
    }
};

void BM_LegacyComponentsFrame(benchmark::State& state)
{
    LegacyScene scene;
    double time = 0.0;
    s_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
    {
        time += kFrame;
        for (Animation* animation : scene.components)
            animation->Update(time);
    }
    SetAllocationObserver(nullptr);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_Allocations), benchmark::Counter::kAvgIterations);
    state.counters["per_state"] = benchmark::Counter(static_cast<double>(kComponents * kStatesPerComponent),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_LegacyComponentsFrame);

void BM_StateUpdateTimeAlone(benchmark::State& state)
{
    LegacyScene scene;
    std::vector<AnimationState*> states;
    for (Animation* animation : scene.components)
        for (AnimationState* playing : animation->GetStates())
            states.push_back(playing);
    double time = 0.0;
    for (auto _ : state)
    {
        time += kFrame;
        for (AnimationState* playing : states)
            benchmark::DoNotOptimize(playing->UpdateTime(nullptr, time));
    }
    state.counters["per_state"] = benchmark::Counter(static_cast<double>(states.size()),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_StateUpdateTimeAlone);
} // namespace
