// Curve evaluation through the segment cache against evaluation without it: small steps
// forward (the common case of an animation playing), and jumps across the curve.

#include "Runtime/Foundation/Math/AnimationCurve.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kKeyCount = 32;
constexpr int kSamples = 1024;

AnimationCurve MakeCurve(CurveWrapMode wrap)
{
    std::vector<Keyframe> keys;
    for (int i = 0; i < kKeyCount; ++i)
        keys.emplace_back(static_cast<float>(i), static_cast<float>((i * 7) % 5), 0.5f, -0.25f);
    AnimationCurve curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    curve.SetPreInfinity(wrap);
    curve.SetPostInfinity(wrap);
    return curve;
}

std::vector<float> SampleTimes(bool jumping, float span)
{
    std::vector<float> times(kSamples);
    for (int i = 0; i < kSamples; ++i)
        times[i] = jumping ? static_cast<float>((i * 7919) % kSamples) / kSamples * span : static_cast<float>(i) / kSamples * span;
    return times;
}

// Arguments: cached (1) or not (0), jumping times (1) or small steps (0), wrap mode.
void BM_AnimationCurveEvaluate(benchmark::State& state)
{
    const bool cached = state.range(0) != 0;
    const bool jumping = state.range(1) != 0;
    const CurveWrapMode wrap = static_cast<CurveWrapMode>(state.range(2));
    AnimationCurve curve = MakeCurve(wrap);
    // Repeat runs over three copies of the curve.
    const std::vector<float> times = SampleTimes(jumping, wrap == CurveWrapMode::Repeat ? 3.0f * (kKeyCount - 1) : kKeyCount - 1.0f);
    for (auto _ : state)
    {
        float sum = 0.0f;
        if (cached)
        {
            for (float t : times)
                sum += curve.Evaluate(t);
        }
        else
        {
            for (float t : times)
                sum += curve.EvaluateWithoutCache(t);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kSamples));
}
BENCHMARK(BM_AnimationCurveEvaluate)
    ->ArgNames({"cached", "jumping", "wrap"})
    ->Args({1, 0, 2})->Args({0, 0, 2})
    ->Args({1, 1, 2})->Args({0, 1, 2})
    ->Args({1, 0, 1})->Args({0, 0, 1});

void BM_AnimationCurveEvaluateClamp(benchmark::State& state)
{
    AnimationCurve curve = MakeCurve(CurveWrapMode::Clamp);
    const std::vector<float> times = SampleTimes(false, kKeyCount + 10.0f);
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (float t : times)
            sum += curve.EvaluateClamp(t - 5.0f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kSamples));
}
BENCHMARK(BM_AnimationCurveEvaluateClamp);
}
