// Clip sampling against the plainest form of the same work, each pair in the same run:
// 200 streamed curves sampled forward at 60 steps per second against evaluating the same cubic
// segments from a flat array (the target: streamed_vs_flat at least 1 / 1.5), and 200 dense
// curves against two reads and a lerp per curve (the target: dense_vs_plain at least 1 / 1.2),
// with the allocations sampling makes counted (the target: none).
#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/Kinetra/ClipSampling.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Tools/KinetraBuilder/ClipBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr uint32_t kCurves = 200;
constexpr float kKeysPerSecond = 30.0f;
constexpr float kSeconds = 10.0f;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kSteps = static_cast<int>(kSeconds * 60.0f);
uint64_t s_SamplingAllocations = 0;

void CountSamplingAllocation(size_t, MemoryLabel)
{
    ++s_SamplingAllocations;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

float CurveValue(uint32_t curve, float t)
{
    return std::sin(t * (1.0f + 0.01f * static_cast<float>(curve)));
}

// The same segments as the key stream holds, per curve in time order: start time, c0 ... c3.
struct FlatSegments
{
    uint32_t perCurve = 0;
    std::vector<float> values;
};

FlatSegments Flatten(const std::vector<uint32_t>& words, uint32_t curveCount)
{
    std::vector<std::vector<float>> perCurve(curveCount);
    size_t position = 0;
    while (position + 2 <= words.size())
    {
        float time;
        int32_t count;
        std::memcpy(&time, &words[position], 4);
        std::memcpy(&count, &words[position + 1], 4);
        position += 2;
        for (int32_t k = 0; k < count; ++k, position += 5)
        {
            int32_t curve;
            std::memcpy(&curve, &words[position], 4);
            float segment[5] = {time};
            std::memcpy(segment + 1, &words[position + 1], 16);
            perCurve[curve].insert(perCurve[curve].end(), segment, segment + 5);
        }
    }
    FlatSegments flat;
    flat.perCurve = static_cast<uint32_t>(perCurve[0].size() / 5);
    for (const std::vector<float>& segments : perCurve)
        flat.values.insert(flat.values.end(), segments.begin(), segments.end());
    return flat;
}

void BM_StreamedSamplingAgainstFlatSegments(benchmark::State& state)
{
    using namespace kinetra;
    builder::ClipDescription description;
    for (uint32_t c = 0; c < kCurves; ++c)
    {
        std::vector<builder::HermiteKey> keys;
        for (int k = 0; k <= static_cast<int>(kSeconds * kKeysPerSecond); ++k)
        {
            const float t = static_cast<float>(k) / kKeysPerSecond;
            keys.push_back({t, CurveValue(c, t), 1.0f, 1.0f});
        }
        description.streamedCurves.push_back(keys);
    }
    memory::ChainedAllocator allocator;
    ClipMuscleConstant* constant = builder::BuildClipMuscleConstant(description, allocator);
    const Clip& clip = *constant->m_Clip.Get();
    ClipMemory* memory = CreateClipMemory(clip, kCurves, allocator);
    ClipOutput* output = CreateClipOutput(kCurves, allocator);
    const FlatSegments flat = Flatten(builder::BuildStreamedKeys(description.streamedCurves), kCurves);
    std::vector<float> plainOutput(kCurves);

    double streamedSeconds = 0.0;
    double flatSeconds = 0.0;
    s_SamplingAllocations = 0;
    for (auto _ : state)
    {
        SetAllocationObserver(&CountSamplingAllocation);
        auto start = std::chrono::steady_clock::now();
        for (int step = 0; step < kSteps; ++step)
        {
            EvaluateClip(clip, static_cast<float>(step) * kStep, *memory, *output);
            benchmark::ClobberMemory();
        }
        streamedSeconds += Seconds(start);
        SetAllocationObserver(nullptr);

        start = std::chrono::steady_clock::now();
        for (int step = 0; step < kSteps; ++step)
        {
            const float t = static_cast<float>(step) * kStep;
            const uint32_t segment = std::min(static_cast<uint32_t>(t * kKeysPerSecond), flat.perCurve - 1);
            for (uint32_t c = 0; c < kCurves; ++c)
            {
                const float* s = &flat.values[(static_cast<size_t>(c) * flat.perCurve + segment) * 5];
                const float d = t - s[0];
                plainOutput[c] = ((s[1] * d + s[2]) * d + s[3]) * d + s[4];
            }
            benchmark::DoNotOptimize(plainOutput.data());
            benchmark::ClobberMemory();
        }
        flatSeconds += Seconds(start);
    }
    state.counters["streamed_us_per_step"] = streamedSeconds / static_cast<double>(state.iterations() * kSteps) * 1e6;
    state.counters["flat_us_per_step"] = flatSeconds / static_cast<double>(state.iterations() * kSteps) * 1e6;
    state.counters["streamed_vs_flat"] = flatSeconds / streamedSeconds;
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_SamplingAllocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StreamedSamplingAgainstFlatSegments);

void BM_DenseSamplingAgainstTwoReadsAndALerp(benchmark::State& state)
{
    using namespace kinetra;
    constexpr int kFrames = 300;
    builder::ClipDescription description;
    for (uint32_t c = 0; c < kCurves; ++c)
    {
        std::vector<float> samples;
        for (int f = 0; f < kFrames; ++f)
            samples.push_back(CurveValue(c, static_cast<float>(f) / 30.0f));
        description.denseCurves.push_back(samples);
    }
    description.denseSampleRate = 30.0f;
    memory::ChainedAllocator allocator;
    ClipMuscleConstant* constant = builder::BuildClipMuscleConstant(description, allocator);
    const Clip& clip = *constant->m_Clip.Get();
    ClipMemory* memory = CreateClipMemory(clip, kCurves, allocator);
    ClipOutput* output = CreateClipOutput(kCurves, allocator);
    const float* samples = clip.m_DenseClip.m_SampleArray.Get();
    std::vector<float> plainOutput(kCurves);

    double denseSeconds = 0.0;
    double plainSeconds = 0.0;
    s_SamplingAllocations = 0;
    for (auto _ : state)
    {
        SetAllocationObserver(&CountSamplingAllocation);
        auto start = std::chrono::steady_clock::now();
        for (int step = 0; step < kSteps; ++step)
        {
            EvaluateClip(clip, static_cast<float>(step) * kStep, *memory, *output);
            benchmark::ClobberMemory();
        }
        denseSeconds += Seconds(start);
        SetAllocationObserver(nullptr);

        start = std::chrono::steady_clock::now();
        for (int step = 0; step < kSteps; ++step)
        {
            const float u = static_cast<float>(step) * kStep * 30.0f;
            const int a = std::min(static_cast<int>(u), kFrames - 1);
            const int b = std::min(a + 1, kFrames - 1);
            const float f = u - static_cast<float>(a);
            const float* va = samples + static_cast<size_t>(a) * kCurves;
            const float* vb = samples + static_cast<size_t>(b) * kCurves;
            for (uint32_t c = 0; c < kCurves; ++c)
                plainOutput[c] = va[c] + f * (vb[c] - va[c]);
            benchmark::DoNotOptimize(plainOutput.data());
            benchmark::ClobberMemory();
        }
        plainSeconds += Seconds(start);
    }
    state.counters["dense_us_per_step"] = denseSeconds / static_cast<double>(state.iterations() * kSteps) * 1e6;
    state.counters["plain_us_per_step"] = plainSeconds / static_cast<double>(state.iterations() * kSteps) * 1e6;
    state.counters["dense_vs_plain"] = plainSeconds / denseSeconds;
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_SamplingAllocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DenseSamplingAgainstTwoReadsAndALerp);
} // namespace
