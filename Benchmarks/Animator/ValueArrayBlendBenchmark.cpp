// ValueArrayBlend of four inputs over 200 positions, rotations and floats against a plain scalar
// loop of the same sums in the same run (the target: blend_vs_plain at least 1 / 1.5), with the
// allocations the blend makes counted (the target: none).
#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/Kinetra/ValueArray.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace
{
constexpr uint32_t kValuesPerType = 200;
constexpr uint32_t kInputs = 4;
uint64_t s_BlendAllocations = 0;

void CountBlendAllocation(size_t, MemoryLabel)
{
    ++s_BlendAllocations;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same sums written out over plain arrays: positions and floats weighted, rotations summed
// on the side of the running sum and normalised.
struct PlainInputs
{
    std::vector<kinetra::float4> positions[kInputs];
    std::vector<kinetra::float4> rotations[kInputs];
    std::vector<float> floats[kInputs];
};

void PlainBlend(const PlainInputs& in, const float* weights, kinetra::float4* positions, kinetra::float4* rotations,
                float* floats)
{
    for (uint32_t i = 0; i < kValuesPerType; ++i)
    {
        kinetra::float4 p{};
        for (uint32_t j = 0; j < kInputs; ++j)
        {
            const kinetra::float4& v = in.positions[j][i];
            p = {p.x + weights[j] * v.x, p.y + weights[j] * v.y, p.z + weights[j] * v.z, p.w + weights[j] * v.w};
        }
        positions[i] = p;
    }
    for (uint32_t i = 0; i < kValuesPerType; ++i)
    {
        kinetra::float4 a{};
        for (uint32_t j = 0; j < kInputs; ++j)
        {
            const kinetra::float4& q = in.rotations[j][i];
            const float w = a.x * q.x + a.y * q.y + a.z * q.z + a.w * q.w >= 0.0f ? weights[j] : -weights[j];
            a = {a.x + w * q.x, a.y + w * q.y, a.z + w * q.z, a.w + w * q.w};
        }
        const float inverse = 1.0f / std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z + a.w * a.w);
        rotations[i] = {a.x * inverse, a.y * inverse, a.z * inverse, a.w * inverse};
    }
    for (uint32_t i = 0; i < kValuesPerType; ++i)
    {
        float f = 0.0f;
        for (uint32_t j = 0; j < kInputs; ++j)
            f += weights[j] * in.floats[j][i];
        floats[i] = f;
    }
}

void BM_ValueArrayBlendAgainstPlainLoop(benchmark::State& state)
{
    using namespace kinetra;
    memory::ChainedAllocator allocator;
    ValueArrayConstant* constant = CreateValueArrayConstant(kPositionType, 3 * kValuesPerType, allocator);
    for (uint32_t i = 0; i < 3 * kValuesPerType; ++i)
    {
        ValueConstant& entry = constant->m_ValueArray[i];
        entry.m_Type = i < kValuesPerType ? kPositionType : i < 2 * kValuesPerType ? kQuaternionType : kFloatType;
        entry.m_Index = i % kValuesPerType;
    }
    ValueArray* inputs[kInputs];
    PlainInputs plain;
    for (uint32_t j = 0; j < kInputs; ++j)
    {
        inputs[j] = CreateValueArray(*constant, allocator);
        for (uint32_t i = 0; i < kValuesPerType; ++i)
        {
            const float angle = 0.01f * static_cast<float>(i + 37 * j);
            inputs[j]->m_PositionValues[i] = {float(i), float(j), 1.0f, 0.0f};
            inputs[j]->m_QuaternionValues[i] = {0.0f, std::sin(angle), 0.0f, std::cos(angle)};
            inputs[j]->m_FloatValues[i] = 0.5f * float(i + j);
        }
        plain.positions[j].assign(inputs[j]->m_PositionValues.Get(), inputs[j]->m_PositionValues.Get() + kValuesPerType);
        plain.rotations[j].assign(inputs[j]->m_QuaternionValues.Get(),
                                  inputs[j]->m_QuaternionValues.Get() + kValuesPerType);
        plain.floats[j].assign(inputs[j]->m_FloatValues.Get(), inputs[j]->m_FloatValues.Get() + kValuesPerType);
    }
    ValueArray* output = CreateValueArray(*constant, allocator);
    ValueArrayMask* mask = CreateValueArrayMask(*constant, allocator);
    SetValueArrayMask(*mask, true);
    const float weights[kInputs] = {0.1f, 0.2f, 0.3f, 0.4f};
    std::vector<float4> plainPositions(kValuesPerType), plainRotations(kValuesPerType);
    std::vector<float> plainFloats(kValuesPerType);

    double blendSeconds = 0.0;
    double plainSeconds = 0.0;
    s_BlendAllocations = 0;
    for (auto _ : state)
    {
        SetAllocationObserver(&CountBlendAllocation);
        auto start = std::chrono::steady_clock::now();
        ValueArrayBlend(nullptr, *output, inputs, weights, kInputs, *mask);
        benchmark::ClobberMemory();
        blendSeconds += Seconds(start);
        SetAllocationObserver(nullptr);

        start = std::chrono::steady_clock::now();
        PlainBlend(plain, weights, plainPositions.data(), plainRotations.data(), plainFloats.data());
        benchmark::DoNotOptimize(plainPositions.data());
        benchmark::DoNotOptimize(plainRotations.data());
        benchmark::DoNotOptimize(plainFloats.data());
        benchmark::ClobberMemory();
        plainSeconds += Seconds(start);
    }
    state.counters["blend_us"] = blendSeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["plain_us"] = plainSeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["blend_vs_plain"] = plainSeconds / blendSeconds;
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_BlendAllocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ValueArrayBlendAgainstPlainLoop);
} // namespace
