// Evaluating a particle curve of two keys for 100,000 particles, each with its own age and random
// value: through the two-segment form the module loops use, against the keyed curve's own
// evaluation of the same keys in the same run. The form is to be at least 3x faster;
// "allocations" counts the engine allocations per pass: 0 for both.
#include "Modules/Particles/MinMaxCurve.h"
#include "Modules/Particles/Rand.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr size_t kParticles = 100000;

int64_t s_Allocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

struct Particles
{
    std::vector<float> ages;
    std::vector<uint32_t> seeds;
    std::vector<float> out;

    Particles() : ages(kParticles), seeds(kParticles), out(kParticles)
    {
        Rand rand(5);
        for (size_t i = 0; i < kParticles; ++i)
        {
            ages[i] = rand.GetFloat();
            seeds[i] = rand.Get();
        }
    }
};

MinMaxCurve TwoKeyCurve()
{
    MinMaxCurve curve;
    curve.minMaxState = MinMaxCurveMode::TwoCurves;
    curve.scalar = 2.0f;
    const Keyframe upper[2] = {Keyframe(0.0f, 1.0f, 0.0f, 3.0f), Keyframe(1.0f, 0.25f, -1.0f, 0.0f)};
    const Keyframe lower[2] = {Keyframe(0.0f, 0.5f, 0.0f, 1.0f), Keyframe(1.0f, 0.0f, 0.0f, 0.0f)};
    curve.maxCurve.Assign(upper, upper + 2);
    curve.minCurve.Assign(lower, lower + 2);
    return curve;
}

constexpr uint32_t kModuleConstant = 0x13371337;

void BM_MinMaxCurveTwoSegmentForm(benchmark::State& state)
{
    Particles particles;
    MinMaxCurve curve = TwoKeyCurve();
    if (!curve.BuildOptimizedCurves())
        state.SkipWithError("the curve does not fit the two-segment form");
    s_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
    {
        curve.EvaluateParticles(particles.ages.data(), particles.seeds.data(), kModuleConstant, particles.out.data(),
                                kParticles);
        benchmark::DoNotOptimize(particles.out.data());
    }
    SetAllocationObserver(nullptr);
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(s_Allocations),
                                                       benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kParticles));
}
BENCHMARK(BM_MinMaxCurveTwoSegmentForm);

void BM_MinMaxCurveKeyedCurveEvaluate(benchmark::State& state)
{
    Particles particles;
    MinMaxCurve curve = TwoKeyCurve();
    s_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
    {
        for (size_t i = 0; i < kParticles; ++i)
        {
            const float r = Rand::ToFloat(FirstRandOfSeed(particles.seeds[i] + kModuleConstant));
            const float t = particles.ages[i];
            const float upper = curve.maxCurve.Evaluate(t) * curve.scalar;
            const float lower = curve.minCurve.Evaluate(t) * curve.scalar;
            particles.out[i] = r * upper + (1.0f - r) * lower;
        }
        benchmark::DoNotOptimize(particles.out.data());
    }
    SetAllocationObserver(nullptr);
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(s_Allocations),
                                                       benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kParticles));
}
BENCHMARK(BM_MinMaxCurveKeyedCurveEvaluate);
} // namespace
