// One sampling pass of 100 legacy Animation components, each blending two states over 40 bound
// curves (20 bones' positions and rotations), against evaluating the same curves with
// EvaluateClamp alone (the target: within 1.5x of it), with the allocations of the passes counted
// (the target: none). BM_LegacySamplingPassOverEvaluateClamp times both frame by frame in one
// loop and gives their ratio.
#include "Modules/Animation/Animation.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr int kComponents = 100;
constexpr int kBones = 20;
constexpr int kKeys = 5;
constexpr float kFrame = 1.0f / 60.0f;

size_t s_Allocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

template <class T>
T* Make(std::vector<Object*>& made)
{
    T* object = ConstructEngineObject<T>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(object);
    object->Reset();
    made.push_back(object);
    return object;
}

AnimationClip* MakeClip(int variant, std::vector<Object*>& made)
{
    auto* clip = Make<AnimationClip>(made);
    clip->SetName(variant == 0 ? "Walk" : "Wave");
    for (int bone = 0; bone < kBones; ++bone)
    {
        Vector3Curve position;
        QuaternionCurve rotation;
        position.path = rotation.path = "Bone " + std::to_string(bone);
        KeyframeTpl<Vector3f> positionKeys[kKeys];
        KeyframeTpl<Quaternionf> rotationKeys[kKeys];
        for (int k = 0; k < kKeys; ++k)
        {
            const float angle = 0.3f * static_cast<float>(k + bone + variant);
            positionKeys[k].time = rotationKeys[k].time = 0.5f * static_cast<float>(k);
            positionKeys[k].value = Vector3f(std::sin(angle), std::cos(angle), 0.1f * static_cast<float>(k));
            rotationKeys[k].value = Quaternionf(0.0f, std::sin(angle * 0.5f), 0.0f, std::cos(angle * 0.5f));
        }
        position.curve.Assign(positionKeys, positionKeys + kKeys);
        rotation.curve.Assign(rotationKeys, rotationKeys + kKeys);
        clip->GetPositionCurves().push_back(position);
        clip->GetRotationCurves().push_back(rotation);
    }
    clip->SetWrapMode(2);
    clip->Awaken(AwakeMode::CreatedFromCode);
    return clip;
}

struct SamplingScene
{
    std::vector<Object*> made;
    std::vector<AnimationClip*> clips;
    std::vector<Animation*> components;

    SamplingScene()
    {
        clips = {MakeClip(0, made), MakeClip(1, made)};
        const std::vector<PPtr<AnimationClip>> references(clips.begin(), clips.end());
        for (int c = 0; c < kComponents; ++c)
        {
            auto* root = Make<GameObject>(made);
            auto* rootTransform = Make<Transform>(made);
            root->AddComponentEntry(rootTransform);
            for (int bone = 0; bone < kBones; ++bone)
            {
                auto* gameObject = Make<GameObject>(made);
                gameObject->SetName(("Bone " + std::to_string(bone)).c_str());
                auto* transform = Make<Transform>(made);
                gameObject->AddComponentEntry(transform);
                transform->SetParent(rootTransform, kDisableTransformMessages);
            }
            auto* animation = Make<Animation>(made);
            root->AddComponentEntry(animation);
            animation->SetClips(references);
            animation->BuildStates();
            for (AnimationState* state : animation->GetStates())
            {
                state->SetEnabled(true);
                state->SetWeightImmediate(0.5f, false);
            }
            animation->Sample();
            components.push_back(animation);
        }
    }
    ~SamplingScene()
    {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            DeleteObject(*it);
    }
};

void SampleFrame(SamplingScene& scene, float time)
{
    for (Animation* animation : scene.components)
    {
        for (AnimationState* playing : animation->GetStates())
            playing->SetTime(time);
        animation->Sample();
    }
}

void EvaluateFrameWithEvaluateClamp(SamplingScene& scene, float time)
{
    for (Animation* animation : scene.components)
    {
        for (AnimationState* playing : animation->GetStates())
        {
            playing->SetTime(time);
            AnimationClip& clip = *playing->GetClip();
            const float at = playing->GetWrappedTime();
            for (Vector3Curve& curve : clip.GetPositionCurves())
                benchmark::DoNotOptimize(curve.curve.EvaluateClamp(at));
            for (QuaternionCurve& curve : clip.GetRotationCurves())
                benchmark::DoNotOptimize(curve.curve.EvaluateClamp(at));
        }
    }
}

void BM_LegacySamplingPass(benchmark::State& state)
{
    SamplingScene scene;
    float time = 0.0f;
    s_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
    {
        time += kFrame;
        SampleFrame(scene, time);
    }
    SetAllocationObserver(nullptr);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_Allocations), benchmark::Counter::kAvgIterations);
    state.counters["per_component"] =
        benchmark::Counter(kComponents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LegacySamplingPass);

void BM_LegacyCurvesEvaluateClampAlone(benchmark::State& state)
{
    SamplingScene scene;
    float time = 0.0f;
    for (auto _ : state)
    {
        time += kFrame;
        EvaluateFrameWithEvaluateClamp(scene, time);
    }
    state.counters["per_component"] =
        benchmark::Counter(kComponents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LegacyCurvesEvaluateClampAlone);

// Both workloads frame by frame in one loop, so that a load on the machine weighs on both alike;
// each has its own scene, so neither finds the other's curve caches warmed. "ratio" is the pass's
// time over the evaluations' (the target: at most 1.5).
void BM_LegacySamplingPassOverEvaluateClamp(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    SamplingScene sampled;
    SamplingScene evaluated;
    float time = 0.0f;
    Clock::duration sampling{};
    Clock::duration evaluating{};
    s_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
    {
        time += kFrame;
        const Clock::time_point start = Clock::now();
        SampleFrame(sampled, time);
        const Clock::time_point between = Clock::now();
        EvaluateFrameWithEvaluateClamp(evaluated, time);
        evaluating += Clock::now() - between;
        sampling += between - start;
    }
    SetAllocationObserver(nullptr);
    const double frames = static_cast<double>(state.iterations());
    const double sampleNanoseconds = std::chrono::duration<double, std::nano>(sampling).count();
    const double evaluateNanoseconds = std::chrono::duration<double, std::nano>(evaluating).count();
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_Allocations), benchmark::Counter::kAvgIterations);
    state.counters["pass_ns_per_component"] = sampleNanoseconds / (frames * kComponents);
    state.counters["clamp_ns_per_component"] = evaluateNanoseconds / (frames * kComponents);
    state.counters["ratio"] = evaluateNanoseconds > 0.0 ? sampleNanoseconds / evaluateNanoseconds : 0.0;
}
BENCHMARK(BM_LegacySamplingPassOverEvaluateClamp);
} // namespace
